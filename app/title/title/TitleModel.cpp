#include "app/title/title/TitleModel.h"

#include "app/common/ads/AdMobManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "framework/MasterDataManager.h"
#include "platform/core/Debug.h"

namespace {

using DownloadResponse = Orvane::MasterDataManager::DownloadResponse;

// The master-data download through the model's wrapper; the frame keeps the wrapper alive until the call ends.
Tasks::Task<std::shared_ptr<DownloadResponse>> DownloadThrough(std::shared_ptr<BasicAPI> api, std::string savePath) {
    Orvane::MasterDataManager::GetMasterDataDelegate hook = BasicAPI::MasterDataDownloadHook(*api);
    co_return co_await hook(std::move(savePath));
}

}  // namespace

Tasks::Task<bool> TitleModel::InitializeAsync() {
    Engine::Ref<TitleModel> self(this);
    const bool local = co_await MasterManager::Instance().InitializeLocalAsync();
    if (!self) co_return false;
    if (!local) co_return false;
    RuntimeData& store = RuntimeData::Instance();
    if (store.LocalSaveData.ExistsUser()) IdentificationId = store.LocalSaveData.IdentificationId();
    const std::shared_ptr<BasicAPI> api = _basicApi;
    const auto [ok, code] = co_await api->GetServerInfo(store.AppInfo.Platform(), store.AppInfo.AppVersion());
    (void)code;
    if (!self || !ok) co_return false;
    IsNeedUpdate = store.ServerInfo.ForcedUpdate == 1;
    co_return true;
}

Tasks::Task<bool> TitleModel::PreLogin() {
    Engine::Ref<TitleModel> self(this);
    RuntimeData& store = RuntimeData::Instance();
    const std::shared_ptr<BasicAPI> api = _basicApi;
    const auto [ok, code] = co_await api->GetServerInfo(store.AppInfo.Platform(), store.AppInfo.AppVersion());
    if (!self) co_return false;
    _preLoginServerInfoCode = code;
    if (!ok) co_return false;

    Orvane::MasterDataManager::Instance().SetDownloadDelegate(
        [api](std::string savePath) { return DownloadThrough(api, std::move(savePath)); });
    const bool loaded = co_await MasterManager::Instance().InitializeAsync();
    if (!self) co_return false;
    if (!loaded) {
        Sys::Debug::LogError(
            "The master data could not be loaded: the ad service, the song cue sheets, the fever gauge levels and the "
            "limit-over table are not set up, and no session is made.");
        co_return false;
    }

    AdMobManager::Instance()->Initialize();
    if (auto sound = SoundManager::Instance()) sound->InitializeSongCueSheet();
    LmrUtils::InitBattleConst();
    LmrUtils::InitLimitOverInfos();
    const bool session = co_await api->MakeSession();
    co_return session;
}
