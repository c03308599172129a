#include "app/program/DevStart.h"

#include <algorithm>
#include <memory>

#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneManager.h"
#include "app/title/title/AskTermsDialogView.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "platform/core/Debug.h"
#include "platform/engine/Find.h"
#include "platform/engine/PlayerLoop.h"

namespace {

using Scene = SceneConst::Scene;

struct RunState {
    DevStart::Options options;
    std::size_t nextVisit = 0;
    int quietFrames = 0;
    // The player came in through the title's hand-over since the title's last start-up.
    bool signedIn = false;
    // The title's screen was tapped in the title shown now.
    bool tapped = false;
    std::vector<bool> opened;
};

// The open terms dialog, when the title asks a new player for the terms.
Engine::Ref<AskTermsDialogView> OpenTermsDialog() {
    for (auto& view : Engine::FindObjectsOfType<AskTermsDialogView>())
        if (view && view->IsOpen() && view->GetGameObject().ActiveInHierarchy()) return view;
    return {};
}

// The title's road in: the tap once its start-up has ended, then button A of the terms dialog when it opens.
// The hand-over's scene change ends it.
void SignInThroughTitle(RunState& state) {
    auto title = Orvane::Events::GetReference<TitlePresenter>();
    if (!title || !title->IsStartUpEnded()) return;
    if (!title->InitializedScene() || !title->CanLogin()) {
        Sys::Debug::LogError("--scenes: the title cannot log in (its start-up did not end well), so the scenes after it are not visited");
        state.nextVisit = state.options.Visits.size();
        return;
    }
    if (!state.tapped) {
        if (!title->_view || !title->_view->_btnScreen || title->_view->IsTapGuard()) return;
        state.tapped = true;
        title->_view->_btnScreen->Press();
        return;
    }
    if (auto terms = OpenTermsDialog())
        if (terms->_btnA) terms->_btnA->Press();
}

// Whether an opener not yet run waits for the scene shown now.
bool OpenerWaitsFor(const RunState& state, const std::optional<Scene>& current) {
    if (!current) return false;
    for (std::size_t i = 0; i < state.options.Opens.size(); ++i)
        if (!state.opened[i] && state.options.Opens[i].Scene == *current) return true;
    return false;
}

void RunFrame(RunState& state) {
    const bool visitsLeft = state.nextVisit < state.options.Visits.size();
    // Done: every visit made and every opener run.
    if (!visitsLeft && std::find(state.opened.begin(), state.opened.end(), false) == state.opened.end()) return;
    // The hand-over leaves the title while its change is under way: a player is in from then on.
    auto manager = SceneManager::Instance();
    if (state.tapped && manager && manager->CurrentScene() != Scene::Title && manager->PrevScene() == Scene::Title) {
        state.signedIn = true;
        state.tapped = false;
    }
    const std::optional<Scene> current = SceneConst::FromName(Orvane::SceneBase::CurrentSceneName());
    // Asking whether the scene is ready searches the event bus: only while this scene has something to do. A
    // scene with nothing to do is left through a change, which ends any count of ready frames anyway.
    if (!visitsLeft && !OpenerWaitsFor(state, current)) {
        state.quietFrames = 0;
        return;
    }
    const bool ready = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized();
    state.quietFrames = ready ? state.quietFrames + 1 : 0;
    if (state.quietFrames < 2 || !current) return;

    for (std::size_t i = 0; i < state.options.Opens.size(); ++i) {
        const DevStart::OpenRequest& open = state.options.Opens[i];
        if (state.opened[i] || open.Scene != *current) continue;
        state.opened[i] = true;
        if (AppSetup::Opener opener = AppSetup::FindOpener(open.Scene, open.Name)) opener();
    }

    if (state.nextVisit >= state.options.Visits.size() || !manager) return;
    // A title's start-up forgets the session: whoever signed in before must come in through it again.
    if (*current == Scene::Title && !state.tapped) state.signedIn = false;
    const Scene target = state.options.Visits[state.nextVisit];
    if (DevStart::NeedsPlayer(target) && !state.signedIn) {
        if (*current == Scene::Title) {
            SignInThroughTitle(state);
        } else {
            state.quietFrames = 0;
            manager->ChangeScene(Scene::Title, true);
        }
        return;
    }
    ++state.nextVisit;
    if (target == *current) return;  // the hand-over reached it
    state.quietFrames = 0;
    manager->ChangeScene(target, true);
}

}  // namespace

bool DevStart::NeedsPlayer(SceneConst::Scene scene) { return scene != Scene::Logo && scene != Scene::Title; }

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
