#pragma once
// Stand-in for the title screen's download set-up and download, until the title's own start-up lands. When the
// scene is ready it runs, in order: the server information (skipped when it is already held, so that a session
// made earlier in the run survives), the sound preparation when the sound files need a download, the content
// catalog (AddressablesUtility::Reinitialize), the download parameters for DownloadConst's labels, the overlay's
// set-up and, when assets or sounds are needed, the overlay's download. A failing step is logged and ends it.

#include "app/api/BasicAPI.h"
#include "framework/PresenterBase.h"
#include "platform/tasks/Task.h"

class TitleDownloadStandIn final : public Orvane::PresenterBase {
public:
    void OnInitializedScene() override;
    // The whole sequence (the scene starts it once it is ready).
    Tasks::Task<void> Run();
    bool IsFinished() const { return _finished; }

protected:
    void Initialize() override { SetIsInitialized(true); }

private:
    BasicAPI _basicApi;
    bool _finished = false;
};
