#include "app/program/DevStart.h"

#include <memory>

#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "app/common/ads/AdMobManager.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/Events.h"
#include "framework/MasterDataManager.h"
#include "framework/SceneBase.h"
#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"

namespace {

using DownloadResponse = Orvane::MasterDataManager::DownloadResponse;

Tasks::Task<std::shared_ptr<DownloadResponse>> DownloadThrough(std::shared_ptr<BasicAPI> api, std::string savePath) {
    Orvane::MasterDataManager::GetMasterDataDelegate hook = BasicAPI::MasterDataDownloadHook(*api);
    co_return co_await hook(std::move(savePath));
}

struct RunState {
    DevStart::Options options;
    std::size_t nextVisit = 0;
    int quietFrames = 0;
    bool signedInFirst = false;
    bool signedInAfterTitle = false;  // for the title visit shown now
    std::vector<bool> opened;
    Tasks::Task<bool> signIn;
};

bool SignInRunning(const RunState& state) { return state.signIn.IsValid() && !state.signIn.IsCompleted(); }

void StartSignIn(RunState& state) {
    state.signIn = DevStart::SignIn();
}

void RunFrame(RunState& state) {
    const bool ready = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized();
    state.quietFrames = ready ? state.quietFrames + 1 : 0;
    if (state.quietFrames < 2) return;
    const std::optional<SceneConst::Scene> current = SceneConst::FromName(Orvane::SceneBase::CurrentSceneName());
    if (!current) return;

    for (std::size_t i = 0; i < state.options.Opens.size(); ++i) {
        const DevStart::OpenRequest& open = state.options.Opens[i];
        if (state.opened[i] || open.Scene != *current) continue;
        state.opened[i] = true;
        if (AppSetup::Opener opener = AppSetup::FindOpener(open.Scene, open.Name)) opener();
    }

    if (state.nextVisit >= state.options.Visits.size() || SignInRunning(state)) return;
    if (!state.signedInFirst) {
        state.signedInFirst = true;
        StartSignIn(state);
        return;
    }
    if (*current == SceneConst::Scene::Title && state.nextVisit > 0 && !state.signedInAfterTitle) {
        auto title = Orvane::Events::GetReference<TitlePresenter>();
        if (title && !title->IsStartUpEnded()) return;
        state.signedInAfterTitle = true;
        StartSignIn(state);
        return;
    }
    auto manager = SceneManager::Instance();
    if (!manager) return;
    state.signedInAfterTitle = false;
    state.quietFrames = 0;
    manager->ChangeScene(state.options.Visits[state.nextVisit++], true);
}

}  // namespace

std::optional<DevStart::OpenRequest> DevStart::ParseOpen(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::optional<SceneConst::Scene> scene = SceneConst::FromName(text.substr(0, colon));
    const std::string name = text.substr(colon + 1);
    if (!scene || name.empty() || !AppSetup::FindOpener(*scene, name)) return std::nullopt;
    return OpenRequest{*scene, name};
}

void DevStart::Install(Options options) {
    if (options.Visits.empty() && options.Opens.empty()) return;
    auto state = std::make_shared<RunState>();
    state->opened.assign(options.Opens.size(), false);
    state->options = std::move(options);
    Engine::PlayerLoop::AddRunner(Engine::LoopTiming::AfterUpdate, [state] { RunFrame(*state); });
}

Tasks::Task<bool> DevStart::SignIn() {
    RuntimeData& store = RuntimeData::Instance();
    auto basic = std::make_shared<BasicAPI>();
    co_await MasterManager::Instance().InitializeLocalAsync();
    const auto [informed, code] = co_await basic->GetServerInfo(store.AppInfo.Platform(), store.AppInfo.AppVersion());
    if (!informed) {
        Sys::Debug::LogError("Sign-in of the --scenes start: no server information (" + std::to_string(code) + ")");
        co_return false;
    }
    Orvane::MasterDataManager::Instance().SetDownloadDelegate(
        [basic](std::string savePath) { return DownloadThrough(basic, std::move(savePath)); });
    const bool loaded = co_await MasterManager::Instance().InitializeAsync();
    if (!loaded) {
        Sys::Debug::LogError("Sign-in of the --scenes start: the master data could not be loaded");
        co_return false;
    }
    if (auto sound = SoundManager::Instance()) sound->InitializeSongCueSheet();
    LmrUtils::InitBattleConst();
    LmrUtils::InitLimitOverInfos();
    const bool session = co_await basic->MakeSession();
    if (!session) {
        Sys::Debug::LogError("Sign-in of the --scenes start: no session");
        co_return false;
    }
    LoginAPI login;
    if (!store.LocalSaveData.ExistsUser()) {
        const auto [signedUp, signUpCode] = co_await login.TitleSignIn();
        if (!signedUp) {
            Sys::Debug::LogError("Sign-in of the --scenes start: the sign-up failed (" + std::to_string(signUpCode) + ")");
            co_return false;
        }
    }
    const auto [loggedIn, loginCode] = co_await login.TitleLogin();
    if (!loggedIn) {
        Sys::Debug::LogError("Sign-in of the --scenes start: the login failed (" + std::to_string(loginCode) + ")");
        co_return false;
    }
    AdMobManager::Instance()->Initialize();
    Sys::Debug::Log("Sign-in of the --scenes start: signed in");
    co_return true;
}
