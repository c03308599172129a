/*
 * Changes scenes and brings each one up in steps, as coroutines over the state that all roots
 * share through State(). ChangeScene raises isSceneChange and loads the target beside the current
 * scene. The target's own root then takes over in Start: it registers itself, unloads what was
 * left behind, loads its PreloadScenes and lowers the flag in InternalOnPreload. Last, it polls
 * the handlers on the event bus until they report ready and tells them the scene is initialised.
 * While the flag is up, further change requests are dropped.
 */
#include "framework/SceneBase.h"

#include <algorithm>

#include "framework/IInitializeNotification.h"
#include "framework/OrvaneFramework.h"
#include "platform/core/Debug.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

namespace Orvane {

using Tasks::CancellationToken;
using Tasks::Task;

// The first call builds the state and registers the reset handler, once. The handler empties the
// fields in place, so references obtained from State() stay valid across a reset.
SceneBase::Statics& SceneBase::State() {
    static Statics state;
    static const bool resetRegistered = [] {
        Engine::PlayerLoop::AddResetHandler([] {
            state.isSceneChange = false;
            state.currentSceneName.clear();
            state.prevSceneName.clear();
            state.sceneReferences.clear();
            state.onLoadScene.Clear();
            state.onUnloadScene.Clear();
        });
        return true;
    }();
    (void)resetRegistered;
    return state;
}

Sys::Event<>& SceneBase::OnLoadScene() { return State().onLoadScene; }
Sys::Event<>& SceneBase::OnUnloadScene() { return State().onUnloadScene; }

// During a change the answer is false without asking the handlers. With no handler on the bus it
// is true.
bool SceneBase::IsInitialized() {
    if (State().isSceneChange) return false;
    bool all = true;
    Events::Execute<IInitializeNotification>([&](IInitializeNotification& n) {
        if (!n.IsInitialized()) all = false;
    });
    return all;
}

// Empty while the current scene has no registered root. In a change from A to B the current name
// is B as soon as the load begins, so this finds nothing until B's root has registered.
Engine::Ref<SceneBase> SceneBase::ActiveScene() {
    auto& refs = State().sceneReferences;
    auto it = refs.find(State().currentSceneName);
    return it == refs.end() ? Engine::Ref<SceneBase>() : it->second;
}

Engine::Ref<SceneBase> SceneBase::GetSceneBaseByName(const std::string& sceneName) const {
    auto& refs = State().sceneReferences;
    auto it = refs.find(sceneName);
    return it == refs.end() ? Engine::Ref<SceneBase>() : it->second;
}

// A scene with no registered root, or whose root is gone, counts as one that may be unloaded.
bool SceneBase::IsDontDestroyScene(const std::string& sceneName) {
    auto& refs = State().sceneReferences;
    auto it = refs.find(sceneName);
    return it != refs.end() && it->second && it->second->_dontDestroy;
}

void SceneBase::AbandonChange() {
    // Called inside a catch block: the failed step is logged and the change is over, so later changes run.
    Sys::Debug::LogCurrentException();
    State().isSceneChange = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Start of a root

void SceneBase::Start() {
    // The base start hook is not called.
    std::function<Task<void>(CancellationToken)> body = [this](CancellationToken token) { return StartRoutine(token); };
    _startRoutine = Tasks::StartRoutine(*this, body);
}

// The root enters itself in sceneReferences before the first co_await, because LoadScenesAdditive,
// run by the root that asked for this scene, looks the name up one frame after the load.
Task<void> SceneBase::StartRoutine(CancellationToken token) {
    try {
        Statics& s = State();
        // The flag is raised as ChangeScene would have done it, so IsInitialized stays false and
        // change requests are ignored until InternalOnPreload lowers it.
        if (s.currentSceneName.empty()) {
            // The first scene of the run was loaded by the engine, not by a change.
            s.isSceneChange = true;
            s.currentSceneName = Engine::SceneManager::GetActiveScene().Name();
        }
        // The root's scene is the one whose list of root objects contains this object's topmost
        // ancestor.
        Engine::GameObject& top = GetGameObject().Root();
        for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i) {
            Engine::Scene scene = Engine::SceneManager::GetSceneAt(i);
            for (auto& root : scene.GetRootGameObjects()) {
                if (root.Get() == &top) {
                    _sceneName = scene.Name();
                    s.sceneReferences[_sceneName] = Engine::Ref<SceneBase>(this);
                }
            }
        }
        // The UI event system: this root brings one when the engine has none, and the root of the scene a change
        // goes to also when the current one lives in another scene that changes unload (it would go with the
        // scene this change leaves). The newest enabled one is current; one in this root's scene, the persistent
        // scene or a scene kept across changes serves on.
        Engine::EventSystem* events = Engine::EventSystem::Current();
        const std::string eventsScene = events ? events->GetGameObject().GetScene().Name() : std::string();
        const bool eventsStay = eventsScene == _sceneName || eventsScene == Engine::SceneManager::PersistentScene().Name() ||
                                IsDontDestroyScene(eventsScene);
        // For example, on a change from A to B with the event system in A and A not kept,
        // eventsStay is false and B's root adds its own before A is unloaded. A sub-scene's root,
        // whose name differs from the current one, adds one only when there is none.
        if (!events || (s.currentSceneName == _sceneName && !eventsStay)) GetGameObject().AddComponent<Engine::EventSystem>();
        // A sub-scene's root must skip this: it would judge by its own PreloadScenes and unload
        // its siblings.
        if (s.currentSceneName == _sceneName) co_await UnloadLeftoverScenes(token);
        std::vector<std::string> names;
        for (const SceneObject& scene : PreloadScenes) names.push_back(scene.SceneName());
        co_await LoadScenesAdditive(std::move(names), token);
        InternalOnPreload();
    } catch (const Sys::OperationCanceledException&) {
        throw;  // the root was destroyed: touch nothing of it
    } catch (...) {
        AbandonChange();
    }
}

// Unloads what neither the current scene nor its PreloadScenes nor a kept scene accounts for. With
// B current, Hud in its PreloadScenes, Map kept and A, B, Hud and Map loaded, only A goes. The
// names are gathered before the first unload starts, so the index loop does not run over a list
// that is changing.
Task<void> SceneBase::UnloadLeftoverScenes(CancellationToken token) {
    const Statics& s = State();
    std::vector<std::string> leftovers;
    for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i) {
        const std::string name = Engine::SceneManager::GetSceneAt(i).Name();
        if (name == s.currentSceneName) continue;
        const bool listed = std::any_of(PreloadScenes.begin(), PreloadScenes.end(),
                                        [&](const SceneObject& p) { return p.SceneName() == name; });
        if (listed || IsDontDestroyScene(name)) continue;
        leftovers.push_back(name);
    }
    std::vector<Engine::AsyncOperationPtr> operations;
    for (const auto& name : leftovers) operations.push_back(Engine::SceneManager::UnloadSceneAsync(name));
    co_await WaitUnloads(std::move(operations), token);
    // This comes after the unloads have finished, so that assets used only by those scenes count
    // as unused.
    Engine::AsyncOperationPtr unusedAssets = Engine::Resources::UnloadUnusedAssets();
    co_await Tasks::WaitFor(unusedAssets, token);
    // Memory is freed as the last reference goes: there is no collector to run here.
}

// The callers have started all the unloads already, so waiting for them one after another does not
// make them run in sequence. onUnloadScene is raised once per entry, a refused unload included.
Task<void> SceneBase::WaitUnloads(std::vector<Engine::AsyncOperationPtr> operations, CancellationToken token) {
    for (auto& operation : operations) {
        if (operation) {
            co_await Tasks::WaitFor(operation, token);
        } else {
            co_await Tasks::NextFrame(token);  // the engine refused this unload
        }
        State().onUnloadScene.Raise();
    }
}

// Empty names, repeats and scenes already loaded are not loaded again: from Hud, an empty name,
// Hud and an already loaded Map, only Hud is loaded. The wait for roots at the end still covers
// Map, since it goes through the full list.
Task<void> SceneBase::LoadScenesAdditive(std::vector<std::string> scenes, CancellationToken token) {
    if (scenes.empty()) co_return;
    std::vector<std::string> toLoad;
    for (const auto& name : scenes) {
        if (name.empty() || std::find(toLoad.begin(), toLoad.end(), name) != toLoad.end()) continue;
        if (Engine::SceneManager::GetSceneByName(name).IsValid()) continue;
        toLoad.push_back(name);
    }
    std::vector<Engine::AsyncOperationPtr> operations;
    for (const auto& name : toLoad) {
        auto operation = Engine::SceneManager::LoadSceneAsync(name, Engine::LoadSceneMode::Additive);
        operation->SetAllowSceneActivation(false);
        operations.push_back(std::move(operation));
    }
    // Hold every load at 0.9 until all of them got there, so the sub-scenes appear in one frame.
    for (auto& operation : operations) {
        // The reference stays good across the wait because operations, which owns the load, lives
        // in the coroutine frame.
        const Engine::AsyncOperation& held = *operation;
        std::function<bool()> atHold = [&held] { return held.Progress() >= 0.9f; };
        co_await Tasks::WaitUntil(atHold, token);
    }
    // Every load is released before the first wait. A held load does not complete, and releasing
    // them one by one between waits would spread the scenes over several frames.
    for (auto& operation : operations) operation->SetAllowSceneActivation(true);
    for (auto& operation : operations) {
        co_await Tasks::WaitFor(operation, token);
        State().onLoadScene.Raise();
    }
    // A scene is built before the frame's start hooks run: let the new roots start and register first.
    if (!operations.empty()) co_await Tasks::NextFrame(token);
    for (const auto& name : scenes) {
        auto& refs = State().sceneReferences;
        auto it = refs.find(name);
        if (it == refs.end() || !it->second) continue;
        // A copy of the reference is kept instead of the iterator, since OnDestroy may erase the
        // entry during the wait. A root destroyed meanwhile ends the wait through the first test.
        // A scene without a registered root is not waited for.
        Engine::Ref<SceneBase> root = it->second;
        std::function<bool()> loaded = [&root] { return !root || root->IsLoaded(); };
        co_await Tasks::WaitUntil(loaded, token);
    }
}

// With an empty list onComplete runs at once, inside this call; otherwise it runs from the routine
// once the scenes are loaded.
void SceneBase::AddScenes(std::vector<std::string> scenes, std::function<void()> onComplete) {
    if (scenes.empty()) {
        if (onComplete) onComplete();
        return;
    }
    std::function<Task<void>(CancellationToken)> body = [scenes = std::move(scenes),
                                                          onComplete = std::move(onComplete)](CancellationToken token) {
        return AddScenesBody(scenes, onComplete, token);
    };
    _addScenesRoutine = Tasks::StartRoutine(*this, body);
}

// The parameters are taken by value so that they live in the coroutine frame and do not depend on
// the lambda that passed them. If the load throws or is cancelled, onComplete is not called.
Task<void> SceneBase::AddScenesBody(std::vector<std::string> scenes, std::function<void()> onComplete,
                                    CancellationToken token) {
    co_await LoadScenesAdditive(std::move(scenes), token);
    if (onComplete) onComplete();
}

void SceneBase::InternalOnPreload() {
    _isLoaded = true;
    Statics& s = State();
    if (_sceneName == s.currentSceneName) {
        // Only the current scene's root ends the change. The flag must be down before the routine
        // below polls, because IsInitialized answers false while it is up and the poll would not
        // end.
        s.isSceneChange = false;
        Engine::SceneManager::SetActiveScene(GetGameObject().GetScene());
        std::function<Task<void>(CancellationToken)> body = [this](CancellationToken token) {
            return WaitForInitialization(token);
        };
        _initializationRoutine = Tasks::StartRoutine(*this, body);
    }
    OnPreload.Raise();
}

// Polls once per frame. A change that starts during the wait makes IsInitialized false and so
// holds the notice back; if that change is abandoned, the polling carries on as before.
Task<void> SceneBase::WaitForInitialization(CancellationToken token) {
    try {
        co_await Tasks::NextFrame(token);
        for (;;) {
            bool ready = false;
            try {
                // An error from a handler is logged and counts as not ready, so the next frame
                // asks again. The awaits stay outside this inner try, so a cancellation reaches
                // the outer handler; co_await is also not allowed inside a catch block.
                ready = IsInitialized();
            } catch (const std::exception& e) {
                Sys::Debug::LogException(e);
            }
            if (ready) break;
            co_await Tasks::NextFrame(token);
        }
        // This goes to the handlers on the bus, not just those of this scene, so a presenter in a
        // kept scene is told again after each later change.
        Events::Execute<IInitializeNotification>([](IInitializeNotification& n) { n.OnInitializedScene(); });
    } catch (const Sys::OperationCanceledException&) {
        Sys::Debug::LogWarning(
            "シーンの初期化完了前にシーンが破棄されました。\n"
            "PresenterBase継承クラスなどのIsInitializedが設定されていない可能性があります。");
        throw;
    } catch (const std::exception& e) {
        Sys::Debug::LogException(e);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Scene change

void SceneBase::ChangeScene(const std::string& toScene) {
    if (State().isSceneChange) return;
    ChangeScene(toScene, ChangeSceneOption::Unload);
}

// Requests made during a change are dropped, not queued. The flag goes up before the routine
// starts, so a second call in the same frame is already turned away.
void SceneBase::ChangeScene(const std::string& toScene, ChangeSceneOption option) {
    Statics& s = State();
    if (s.isSceneChange) return;
    s.isSceneChange = true;
    // The change outlives the scene that asked for it: its routines run on the framework object.
    Engine::Ref<OrvaneFramework> host = OrvaneFramework::Instance();
    std::function<Task<void>(CancellationToken)> body = [toScene, option](CancellationToken token) {
        return ChangeSceneRoutine(toScene, option, token);
    };
    Tasks::StartRoutine(*host, body);
}

// With Unload, the sub-scenes go before the target is loaded. From A with Hud loaded and Map kept,
// only Hud is unloaded here; A stays until the target's root runs UnloadLeftoverScenes. With
// another option, Hud is left for that step too.
Task<void> SceneBase::ChangeSceneRoutine(std::string toScene, ChangeSceneOption option, CancellationToken token) {
    try {
        if (option == ChangeSceneOption::Unload) {
            std::vector<std::string> others;
            for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i) {
                const std::string name = Engine::SceneManager::GetSceneAt(i).Name();
                if (name != State().currentSceneName && !IsDontDestroyScene(name)) others.push_back(name);
            }
            std::vector<Engine::AsyncOperationPtr> operations;
            for (const auto& name : others) operations.push_back(Engine::SceneManager::UnloadSceneAsync(name));
            co_await WaitUnloads(std::move(operations), token);
        }
        co_await LoadSceneRoutine(std::move(toScene), token);
    } catch (const Sys::OperationCanceledException&) {
        throw;
    } catch (...) {
        AbandonChange();
    }
}

Task<void> SceneBase::LoadSceneRoutine(std::string toScene, CancellationToken token) {
    Statics& s = State();
    Sys::Debug::Log("ChangeScene " + toScene);
    s.prevSceneName = s.currentSceneName;
    // A reload keeps the current name and leaves the flag up; the reloaded scene's root lowers it.
    // onLoadScene is not raised on this path.
    if (toScene == s.currentSceneName) {
        Engine::SceneManager::LoadScene(toScene);
        co_return;
    }
    const std::string before = s.currentSceneName;
    // The name is switched before the load, since the new root may start before the wait below
    // returns. If it still saw the old name, it would take itself for a sub-scene, leaving the old
    // scene loaded and the flag up.
    s.currentSceneName = toScene;
    try {
        Engine::AsyncOperationPtr operation = Engine::SceneManager::LoadSceneAsync(toScene, Engine::LoadSceneMode::Additive);
        co_await Tasks::WaitFor(operation, token);
    } catch (const Sys::OperationCanceledException&) {
        throw;
    } catch (...) {
        s.currentSceneName = before;  // the old scene is still the one shown
        throw;
    }
    s.onLoadScene.Raise();
}

// ---------------------------------------------------------------------------------------------------------------

void SceneBase::OnDestroy() {
    ComponentBase::OnDestroy();
    auto& refs = State().sceneReferences;
    // The entry is found by pointer, not by name: when a scene is reloaded, the new root may
    // already hold the entry under the same name, and the old root must not remove it.
    for (auto it = refs.begin(); it != refs.end(); ++it) {
        if (it->second.Get() == this) {
            it->second.Reset();
            refs.erase(it);
            break;
        }
    }
    OnPreload.Clear();
}

}  // namespace Orvane
