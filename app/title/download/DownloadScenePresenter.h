#pragma once
// The download overlay's presenter. Set up with the labels once the content catalog is ready, then Download shows
// the overlay, runs the model's download and hides the overlay; while the run lasts the view follows the model
// every frame and the screen stays awake until one of the model's end events. Each change of the network to
// offline cancels the model's cancellation source.

#include <memory>
#include <string>
#include <vector>

#include "app/title/download/DownloadSceneModel.h"
#include "app/title/download/DownloadSceneView.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class DownloadScenePresenter final : public Orvane::PresenterBase {
public:
    // The model's plan, then the view refreshed hidden at rate 0.
    Tasks::Task<void> Setup(std::vector<std::string> labels);
    // Awake, shown at 0 for a frame, the run, shown at 1 for a frame, then hidden. Reports no outcome.
    Tasks::Task<void> Download();
    std::shared_ptr<DownloadSceneViewParameter> CreateDownloadSceneViewParameter(float rate, bool isActive) const;

    // Authored by the scene builder.
    Engine::Ref<DownloadSceneView> _downloadSceneView;
    Engine::Ref<DownloadSceneModel> _downloadSceneModel;
    bool _isError = false;  // stops the per-frame refresh; nothing here sets it

protected:
    // Starts the start-up: the view hidden, the events bound, then ready.
    void Initialize() override;

private:
    Tasks::Task<void> StartUp();
};
