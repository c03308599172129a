/*
 * Connects the download model to its view and controls the screen's sleep setting. StartUp hides
 * the view and binds the subscriptions once, after which Setup prepares the plan and Download runs
 * it. During a run two paths refresh the view: Download itself for the first and last frames, and
 * the per-frame subscription in between. The subscriptions are tied to this component with AddTo.
 */
#include "app/title/download/DownloadScenePresenter.h"

#include "app/common/ext/Utils.h"
#include "platform/engine/Screen.h"
#include "platform/rx/Timers.h"
#include "platform/tasks/Awaitables.h"

void DownloadScenePresenter::Initialize() { StartUp().Forget(); }

Tasks::Task<void> DownloadScenePresenter::StartUp() {
    _downloadSceneView->Initialize(CreateDownloadSceneViewParameter(0.0f, false));
    // Both end events do the same: they undo the NeverSleep that Download sets. A run fires one of
    // the two, so the setting is restored after success and failure alike.
    _downloadSceneModel->SuccessEndAsObservable()
        .Subscribe([] { Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting); })
        .AddTo(this);
    _downloadSceneModel->FailedEndAsObservable()
        .Subscribe([] { Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting); })
        .AddTo(this);
    Rx::EveryUpdate()
        .Where([this](const Rx::Unit&) { return _downloadSceneModel && _downloadSceneModel->IsDownload() && !_isError; })
        .Subscribe([this] {
            // The rate is fetched before the parameter is built, because GetProgressRate also
            // refreshes the NumberDownloaded that the parameter copies.
            const float rate = _downloadSceneModel->GetProgressRate();
            _downloadSceneView->Refresh(CreateDownloadSceneViewParameter(rate, true));
        })
        .AddTo(this);
    // Only changes pass, and the state at start-up counts as the first one. The sequence online,
    // offline, offline, online, offline therefore cancels twice, and starting offline cancels at
    // once.
    Rx::EveryUpdate()
        .Select([](const Rx::Unit&) { return Utils::IsNetworkConnection(); })
        .StartWith(Utils::IsNetworkConnection())
        .DistinctUntilChanged()
        .Where([](const bool& connected) { return !connected; })
        .Subscribe([this](const bool&) {
            if (_downloadSceneModel) _downloadSceneModel->CancelTask();
        })
        .AddTo(this);
    SetIsInitialized(true);
    co_return;
}

Tasks::Task<void> DownloadScenePresenter::Setup(std::vector<std::string> labels) {
    // The component may be destroyed while the model works; without this check the refresh below
    // would use a dead object.
    Engine::Ref<DownloadScenePresenter> self(this);
    co_await _downloadSceneModel->Setup(std::move(labels));
    if (!self) co_return;
    _downloadSceneView->Refresh(CreateDownloadSceneViewParameter(0.0f, false));
}

Tasks::Task<void> DownloadScenePresenter::Download() {
    Engine::Ref<DownloadScenePresenter> self(this);
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    // Set before the run starts, since the end events that restore the system setting come from
    // within StartDownload.
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    _downloadSceneView->Refresh(CreateDownloadSceneViewParameter(0.0f, true));
    // Gives the overlay a frame on screen before the work begins; the token ends this wait if the
    // component is destroyed.
    co_await Tasks::NextFrame(token);
    co_await _downloadSceneModel->StartDownload();
    if (!self) co_return;
    _downloadSceneView->Refresh(CreateDownloadSceneViewParameter(1.0f, true));
    co_await Tasks::NextFrame(token);
    _downloadSceneView->Refresh(CreateDownloadSceneViewParameter(1.0f, false));
}

std::shared_ptr<DownloadSceneViewParameter> DownloadScenePresenter::CreateDownloadSceneViewParameter(float rate,
                                                                                                     bool isActive) const {
    auto param = std::make_shared<DownloadSceneViewParameter>();
    param->Rate = rate;
    param->IsActive = isActive;
    // The counts come from the model at this moment, or are 0 without a model.
    param->NumberDownloaded = _downloadSceneModel ? _downloadSceneModel->NumberDownloaded() : 0;
    param->NumberTotal = _downloadSceneModel ? _downloadSceneModel->NumberTotal() : 0;
    return param;
}
