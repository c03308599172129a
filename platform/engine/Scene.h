#pragma once
// Scenes: builders registered by name that create root objects. Loads and unloads are asynchronous operations
// that advance over frames: an additive load moves its progress 0.3, 0.6, 0.9 over three frames, waits at 0.9
// while activation is held, and on the next frame builds the scene (the creation hooks of its components run
// then), reaching 1. An unload destroys the scene's objects on its first frame. Objects marked to survive scene
// changes live in a persistent scene that is not in the loaded-scene list.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/GameObject.h"

namespace Engine {

struct SceneData {
    int handle = 0;
    std::string name;
    bool loaded = false;
    bool unloading = false;
    bool persistent = false;
    std::vector<GameObject*> roots;
};

// A value naming one scene; it stays valid (IsLoaded false) after the scene is gone.
class Scene {
public:
    Scene() = default;
    explicit Scene(std::shared_ptr<SceneData> data) : _data(std::move(data)) {}
    bool IsValid() const { return _data != nullptr; }
    bool IsLoaded() const { return _data && _data->loaded; }
    const std::string& Name() const;
    int Handle() const { return _data ? _data->handle : 0; }
    int RootCount() const { return _data ? static_cast<int>(_data->roots.size()) : 0; }
    std::vector<Ref<GameObject>> GetRootGameObjects() const;
    const std::shared_ptr<SceneData>& Data() const { return _data; }
    friend bool operator==(const Scene& a, const Scene& b) { return a._data == b._data; }

private:
    std::shared_ptr<SceneData> _data;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    // Registers a scene by name. The builder creates the scene's root objects with GameObject::Create while the
    // scene is the active one; creation hooks run after the builder returns.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    static int SceneCount();  // loaded scenes, persistent scene excluded
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(const std::string& name);  // invalid when not loaded
    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    static Scene PersistentScene();

    // Asynchronous load; throws ArgumentException for an unregistered name.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Replaces every loaded scene with the named one, on the next frame.
    static void LoadScene(const std::string& name);
    // Null when the engine refuses: the scene is not loaded, already unloading, or the only loaded scene.
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);

    // Loads a scene at once, with no frames in between (the first scene of a run).
    static Scene LoadSceneImmediate(const std::string& name);

    static Sys::Event<Scene, LoadSceneMode>& SceneLoaded();
    static Sys::Event<Scene>& SceneUnloaded();
};

}  // namespace Engine
