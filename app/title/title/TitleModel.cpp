/*
 * Carries out the title's data work for the presenter: local tables and server information first,
 * then the pre-login, then the login or sign-up and the calls before the home scene. The order
 * counts, since PreLogin sets up services from the master data and makes the session last. Answers
 * go into RuntimeData, while the model itself keeps the identification key, the update flag and
 * one result code. Each call holds its wrapper in a local shared pointer, so destroying the model
 * during a wait does not free it.
 */
#include "app/title/title/TitleModel.h"

#include "app/ads/AdMobManager.h"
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
    // Awaiting the hook here, instead of returning its task, keeps this frame and its api pointer
    // until the download has ended.
    co_return co_await hook(std::move(savePath));
}

}  // namespace

Tasks::Task<bool> TitleModel::InitializeAsync() {
    Engine::Ref<TitleModel> self(this);
    const bool local = co_await MasterManager::Instance().InitializeLocalAsync();
    if (!self) co_return false;
    if (!local) co_return false;
    RuntimeData& store = RuntimeData::Instance();
    // Taken before the server call, so the screen can show the key even when the server does not
    // answer.
    if (store.LocalSaveData.ExistsUser()) IdentificationId = store.LocalSaveData.IdentificationId();
    const std::shared_ptr<BasicAPI> api = _basicApi;
    const auto [ok, code] = co_await api->GetServerInfo(store.AppInfo.Platform(), store.AppInfo.AppVersion());
    (void)code;
    if (!self || !ok) co_return false;
    // Only the value 1 asks for an update; 0 or 2 gives false.
    IsNeedUpdate = store.ServerInfo.ForcedUpdate == 1;
    co_return true;
}

Tasks::Task<bool> TitleModel::PreLogin() {
    Engine::Ref<TitleModel> self(this);
    RuntimeData& store = RuntimeData::Instance();
    const std::shared_ptr<BasicAPI> api = _basicApi;
    const auto [ok, code] = co_await api->GetServerInfo(store.AppInfo.Platform(), store.AppInfo.AppVersion());
    if (!self) co_return false;
    // Stored before the success test, because the presenter needs the code of a failed call to
    // recognise maintenance.
    _preLoginServerInfoCode = code;
    if (!ok) co_return false;

    // Has to be installed before InitializeAsync, which may download. The lambda shares the
    // wrapper and does not capture the model, so it stays usable after the scene has gone.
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
    // This and the next call depend on the master data loaded above, so they must stay behind the
    // loaded test.
    LmrUtils::InitBattleConst();
    LmrUtils::InitLimitOverInfos();
    // From here the session alone decides the answer; no member is touched after the wait, so self
    // needs no further test.
    const bool session = co_await api->MakeSession();
    co_return session;
}

// Each call keeps its wrapper alive in its own frame, so a scene change during the call frees nothing in use.
Tasks::Task<std::pair<bool, std::int32_t>> TitleModel::Login() {
    const std::shared_ptr<LoginAPI> api = _loginApi;
    co_return co_await api->TitleLogin();
}

Tasks::Task<std::pair<bool, std::int32_t>> TitleModel::SignIn() {
    const std::shared_ptr<LoginAPI> api = _loginApi;
    co_return co_await api->TitleSignIn();
}

Tasks::Task<bool> TitleModel::GetMissions() {
    const std::shared_ptr<MissionAPI> api = _missionApi;
    co_return co_await api->GetMissions();
}

Tasks::Task<bool> TitleModel::GetHomeInfo() {
    const std::shared_ptr<HomeAPI> api = _homeApi;
    co_return co_await api->GetHomeInfo();
}

Tasks::Task<bool> TitleModel::GetEventData() {
    const std::shared_ptr<EventAPI> api = _eventApi;
    const bool ok = co_await api->GetEventData();
    // After a failed call the buff rate keeps its former value; after a good one it is worked out
    // from the buffs in the store.
    if (ok) {
        RuntimeData& store = RuntimeData::Instance();
        store.UserEvent.CalcBuffRate(store.EventBuffs.Data());
    }
    co_return ok;
}

Tasks::Task<bool> TitleModel::GetStoryList() {
    const std::shared_ptr<StoryAPI> api = _storyApi;
    co_return co_await api->GetStoryList();
}
