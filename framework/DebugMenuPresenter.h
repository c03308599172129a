#pragma once
// The framework's frame-rate overlay, its presenter: once initialised it passes, every frame, the measured rate
// of the framework object's frame-rate meter (OrvaneFramework::FrameRate, its Current; 0 when the framework has
// no meter) to its view. The per-frame update ends with the presenter.

#include "framework/DebugMenuView.h"
#include "framework/PresenterBase.h"

namespace Orvane {

class DebugMenuPresenter : public PresenterBase {
public:
    // The rate the overlay shows: the framework's meter's Current, or 0 without a framework object or meter.
    static float CurrentFrameRate();

    // Authored by the overlay's builder.
    Engine::Ref<DebugMenuView> _view;

protected:
    void Initialize() override;
    void Update() override;

private:
    bool _isBound = false;
};

}  // namespace Orvane
