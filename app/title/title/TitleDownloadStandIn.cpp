/*
 * Runs one download pass for the title scene as a single coroutine in which each stage prepares
 * the next. The server information names the host, the sound hash of that host tells whether sound
 * files are needed, and the content catalog is renewed before the overlay is set up. The flags in
 * DownloadSceneParameters then decide whether the overlay downloads. _finished turns true only at
 * the very end, so a run that stopped early leaves IsFinished false.
 */
#include "app/title/title/TitleDownloadStandIn.h"

#include <functional>

#include "app/common/scenes/SceneConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/title/download/DownloadConst.h"
#include "app/title/download/DownloadScenePresenter.h"
#include "app/title/download/DownloadSceneParameters.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/tasks/Awaitables.h"

namespace {

// Waits for a step and reads its fault (no co_await inside a try block: g++ 12). True when it ended without one.
Tasks::Task<bool> Succeeded(Tasks::Task<void> step, std::string what) {
    // The lambda holds its own copy of the task handle for the polling.
    std::function<bool()> ended = [step] { return step.IsCompleted(); };
    if (!step.IsCompleted()) co_await Tasks::WaitUntil(ended);
    try {
        // Called for its exception: a faulted or cancelled step throws here, and a cancelled one
        // gives false without a log line.
        step.GetResult();
    } catch (const Sys::OperationCanceledException&) {
        co_return false;
    } catch (const std::exception& e) {
        Sys::Debug::LogError(what + ": " + e.what());
        co_return false;
    }
    co_return true;
}

}  // namespace

void TitleDownloadStandIn::OnInitializedScene() { Run().Forget(); }

Tasks::Task<void> TitleDownloadStandIn::Run() {
    Engine::Ref<TitleDownloadStandIn> self(this);
    const Tasks::CancellationToken token = Tasks::GetCancellationTokenOnDestroy(*this);
    RuntimeData& store = RuntimeData::Instance();
    if (store.ServerInfo.AssetBundleHostname.IsNullOrEmpty()) {
        const auto [ok, code] = co_await _basicApi.GetServerInfo(store.AppInfo.Platform(), store.AppInfo.AppVersion());
        if (!self) co_return;
        if (!ok) {
            Sys::Debug::LogError("サーバー情報の取得に失敗しました: " + std::to_string(code));
            co_return;
        }
    }

    // The sound service reads the host's sound hash once the server information names the host.
    std::function<bool()> soundReady = [] {
        // The hash has to be known before the download question is asked; the other tests guard
        // the way to the resource manager.
        auto sound = SoundManager::Instance();
        return sound && sound->IsInitialize() && sound->ResourceManager && !SoundResourceManager::ServerHash().IsNull();
    };
    // The token ends this polling when the object is destroyed.
    co_await Tasks::WaitUntil(soundReady, token);
    auto sounds = SoundManager::Instance()->ResourceManager;
    // Asked once, before the preparation, and passed on to Setup unchanged.
    const bool needSound = sounds->IsNecessaryToDownload();
    // The preparation runs only when sound is needed, and its failure is a warning that does not
    // stop the run, unlike a catalog fault below.
    if (needSound && !co_await sounds->PrepareForDownload())
        Sys::Debug::LogWarning("■サウンドカタログの準備に失敗しました");
    if (!self) co_return;

    if (!co_await Succeeded(Orvane::AddressableAssets::AddressablesUtility::Reinitialize(), "コンテンツカタログの準備に失敗しました"))
        co_return;
    if (!self) co_return;
    const std::vector<std::string> labels = DownloadConst::DownloadLabels("");
    auto parameters = DownloadSceneParameters::Instance();
    parameters->Setup(needSound, labels, SceneConst::Scene::Home);
    auto overlay = Orvane::Events::GetReference<DownloadScenePresenter>();
    if (!overlay) {
        Sys::Debug::LogError("DownloadScenePresenter not found");
        co_return;
    }
    co_await overlay->Setup(labels);
    if (!self) co_return;
    // Read after the overlay's set-up; with neither flag set the run still counts as finished.
    if (parameters->IsNeedAssetBundle || parameters->IsNeedSound) {
        Sys::Debug::Log("ダウンロード開始");
        co_await overlay->Download();
        if (!self) co_return;
        Sys::Debug::Log("ダウンロード終了");
    }
    _finished = true;
}
