#pragma once
// The scene root: one per scene, on the scene's top object. Together the roots run the scene model:
// - one scene is current; it loads its PreloadScenes additively as sub-scenes (activation held until all are
//   at 0.9, so they appear together) and waits for their own preloads;
// - ChangeScene unloads what the next scene does not need, loads the next scene additively, and the next
//   scene's root, once started, unloads every scene it does not list (the old one included) unless its root is
//   marked _dontDestroy, frees unused assets and preloads its sub-scenes;
// - when the current root's preloads are done the change is over; from the next frame on the root waits until
//   every IInitializeNotification on the event bus is ready and then tells each of them once.
// A change requested while one runs is dropped. A change whose step fails is logged and abandoned, and the
// change flag is cleared so that later changes still run. The routines of a change run on the framework object.
// Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/ComponentBase.h"
#include "framework/Events.h"
#include "framework/SceneObject.h"
#include "platform/core/Event.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tasks/Task.h"

namespace Orvane {

class IInitializeNotification;

enum class ChangeSceneOption { Unload = 0, Reuse = 1 };

class SceneBase : public ComponentBase {
public:
    // Raised after each additive scene load and after each unload step.
    static Sys::Event<>& OnLoadScene();
    static Sys::Event<>& OnUnloadScene();

    static const std::string& CurrentSceneName() { return State().currentSceneName; }
    static const std::string& PrevSceneName() { return State().prevSceneName; }
    static bool IsSceneChanging() { return State().isSceneChange; }
    // False during a change; otherwise true when every live IInitializeNotification on the bus is ready.
    static bool IsInitialized();
    static Engine::Ref<SceneBase> ActiveScene();
    template <class T>
    static void ExecuteEvents(const std::function<void(T&)>& functor) {
        EventsOf<T>::Execute(functor);
    }
    template <class T>
    static Engine::Ref<T> GetReference() {
        return EventsOf<T>::GetReference();
    }
    static void AddEventHandler(const void* /*handler*/) {}
    static void RemoveEventHandler(const void* /*handler*/) {}

    bool IsLoaded() const { return _isLoaded; }
    Engine::Ref<SceneBase> GetSceneBaseByName(const std::string& sceneName) const;
    const std::string& SceneName() const { return _sceneName; }

    // Starts a change with the Unload option unless one is in progress.
    virtual void ChangeScene(const std::string& toScene);
    void ChangeScene(const std::string& toScene, ChangeSceneOption option);
    // Loads scenes additively on this root (as the preload does), then calls onComplete.
    void AddScenes(std::vector<std::string> scenes, std::function<void()> onComplete);

    // Authored on the root by its scene builder.
    bool _dontDestroy = false;
    std::vector<SceneObject> PreloadScenes;
    Sys::Event<> OnPreload;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Statics {
        bool isSceneChange = false;
        std::string currentSceneName;
        std::string prevSceneName;
        std::map<std::string, Engine::Ref<SceneBase>> sceneReferences;
        Sys::Event<> onLoadScene;
        Sys::Event<> onUnloadScene;
    };
    static Statics& State();

    Tasks::Task<void> StartRoutine(Tasks::CancellationToken token);
    Tasks::Task<void> UnloadLeftoverScenes(Tasks::CancellationToken token);
    static Tasks::Task<void> LoadScenesAdditive(std::vector<std::string> scenes, Tasks::CancellationToken token);
    static Tasks::Task<void> ChangeSceneRoutine(std::string toScene, ChangeSceneOption option,
                                                Tasks::CancellationToken token);
    static Tasks::Task<void> LoadSceneRoutine(std::string toScene, Tasks::CancellationToken token);
    static Tasks::Task<void> WaitUnloads(std::vector<Engine::AsyncOperationPtr> operations,
                                         Tasks::CancellationToken token);
    Tasks::Task<void> WaitForInitialization(Tasks::CancellationToken token);
    static Tasks::Task<void> AddScenesBody(std::vector<std::string> scenes, std::function<void()> onComplete,
                                           Tasks::CancellationToken token);
    static bool IsDontDestroyScene(const std::string& sceneName);
    static void AbandonChange();
    void InternalOnPreload();

    std::string _sceneName;
    bool _isLoaded = false;
    Tasks::Routine _startRoutine;
    Tasks::Routine _initializationRoutine;
    Tasks::Routine _addScenesRoutine;
};

}  // namespace Orvane
