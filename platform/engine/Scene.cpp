/*
 * Starts, advances and finishes scene loads and unloads against the shared World, which holds the
 * scene list, the active scene and the registered builders. A load request checks the name,
 * creates the scene data at once and queues an operation; the objects come later, when that
 * operation calls Build. Build clears the old scenes if asked, builds the new one, settles which
 * scene is active and then tells listeners. An immediate load goes through the same Build without
 * the queue.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Find.h"
#include "platform/engine/World.h"

namespace Engine {

namespace detail {
void QueueOperation(AsyncOperationPtr op);

// Collects handles to the roots before calling fn, so fn may create or destroy objects without
// disturbing the lists being walked. A root that an earlier call destroyed no longer resolves and
// is skipped; one created during the walk is not visited.
void ForEachRoot(const std::function<void(GameObject&)>& fn) {
    World& w = World::Get();
    std::vector<Ref<GameObject>> roots;
    for (auto& scene : w._scenes)
        for (GameObject* go : scene->roots) roots.emplace_back(go);
    for (GameObject* go : w._persistent->roots) roots.emplace_back(go);
    for (GameObject* go : w._holding) roots.emplace_back(go);
    for (auto& r : roots)
        if (GameObject* go = r.Get()) fn(*go);
}
}  // namespace detail

namespace {

// A function-local static is built on first use, so code running during static initialisation can
// already subscribe.
Sys::Event<Scene, LoadSceneMode>& LoadedEvent() {
    static Sys::Event<Scene, LoadSceneMode> e;
    return e;
}
Sys::Event<Scene>& UnloadedEvent() {
    static Sys::Event<Scene> e;
    return e;
}

void UnloadAll() {
    World& w = World::Get();
    // Loops over a copy, because removal changes the scene list. The copied pointers also keep
    // each scene's data alive for the event raised after its removal.
    for (auto& scene : std::vector<std::shared_ptr<SceneData>>(w._scenes)) {
        w.RemoveScene(scene);
        UnloadedEvent().Raise(Scene(scene));
    }
}

void Build(const std::shared_ptr<SceneData>& scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        UnloadAll();
    }
    World& w = World::Get();
    // Decided after the unload but before the builder runs, so nothing the builder does can alter
    // the choice. An additive load becomes active only if no scene is active at this point.
    const bool becomesActive = mode == LoadSceneMode::Single || !w._active;
    w.BuildScene(scene);
    if (becomesActive) w._active = scene;
    LoadedEvent().Raise(Scene(scene), mode);
}

class LoadOperation final : public AsyncOperation {
public:
    LoadOperation(std::shared_ptr<SceneData> scene, LoadSceneMode mode) : _scene(std::move(scene)), _mode(mode) {}
    bool Advance() override {
        // A finished operation reports true again without building the scene twice.
        if (_done) return true;
        if (_step < 3) {
            ++_step;
            _progress = _step == 3 ? 0.9f : static_cast<float>(_step) * 0.3f;
            return false;
        }
        // Tested only after the three counting steps, so holding activation does not stop progress
        // from reaching 0.9.
        if (!_allowActivation) return false;
        Build(_scene, _mode);
        // Set after Build, so listeners of the loaded event still read 0.9 from this operation.
        _progress = 1.0f;
        Finish();
        return true;
    }

private:
    std::shared_ptr<SceneData> _scene;
    LoadSceneMode _mode;
    int _step = 0;
};

class UnloadOperation final : public AsyncOperation {
public:
    explicit UnloadOperation(std::shared_ptr<SceneData> scene) : _scene(std::move(scene)) {}
    bool Advance() override {
        if (_done) return true;
        World::Get().RemoveScene(_scene);
        // The operation's own pointer lets listeners read the name of a scene that has already
        // left the list.
        UnloadedEvent().Raise(Scene(_scene));
        _progress = 1.0f;
        Finish();
        return true;
    }

private:
    std::shared_ptr<SceneData> _scene;
};

}  // namespace

const std::string& Scene::Name() const {
    // Static, so the returned reference stays valid for an empty Scene too.
    static const std::string empty;
    return _data ? _data->name : empty;
}

std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
    std::vector<Ref<GameObject>> out;
    if (_data)
        for (GameObject* go : _data->roots) out.emplace_back(go);
    return out;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    // Registering a name again replaces its earlier builder.
    World::Get()._sceneBuilders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) { return World::Get()._sceneBuilders.count(name) > 0; }

int SceneManager::SceneCount() { return static_cast<int>(World::Get()._scenes.size()); }

Scene SceneManager::GetSceneAt(int index) {
    auto& scenes = World::Get()._scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) throw Sys::ArgumentOutOfRangeException("scene index");
    return Scene(scenes[static_cast<size_t>(index)]);
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : World::Get()._scenes)
        if (s->name == name) return Scene(s);
    return Scene();
}

Scene SceneManager::GetActiveScene() { return Scene(World::Get()._active); }

bool SceneManager::SetActiveScene(const Scene& scene) {
    World& w = World::Get();
    // IsLoaded is false for an empty Scene, which keeps the null data from being dereferenced.
    if (!scene.IsLoaded() || scene.Data()->persistent) return false;
    w._active = scene.Data();
    return true;
}

Scene SceneManager::PersistentScene() { return Scene(World::Get()._persistent); }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) throw Sys::ArgumentException("Scene '" + name + "' is not registered.");
    auto op = std::make_shared<LoadOperation>(World::Get().NewScene(name, false), mode);
    detail::QueueOperation(op);
    return op;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) throw Sys::ArgumentException("Scene '" + name + "' is not registered.");
    auto scene = World::Get().NewScene(name, false);
    // The lambda holds the scene data until it runs.
    detail::QueueOperation(std::make_shared<FrameOperation>(1, [scene] { Build(scene, LoadSceneMode::Single); }));
}

Scene SceneManager::LoadSceneImmediate(const std::string& name) {
    if (!IsRegistered(name)) throw Sys::ArgumentException("Scene '" + name + "' is not registered.");
    auto scene = World::Get().NewScene(name, false);
    // Single makes the new scene active when nothing is loaded; otherwise Additive leaves the
    // loaded scenes in place.
    Build(scene, World::Get()._scenes.empty() ? LoadSceneMode::Single : LoadSceneMode::Additive);
    return Scene(scene);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    World& w = World::Get();
    auto it = std::find_if(w._scenes.begin(), w._scenes.end(),
                           [&](const std::shared_ptr<SceneData>& s) { return s->name == name && !s->unloading; });
    if (it == w._scenes.end()) return nullptr;
    // Scenes already marked as unloading do not count. With two loaded and one of them unloading,
    // live is 1 and the request is refused, so unload requests cannot empty the list between them.
    int live = 0;
    for (auto& s : w._scenes) live += s->unloading ? 0 : 1;
    if (live <= 1) return nullptr;
    (*it)->unloading = true;
    auto op = std::make_shared<UnloadOperation>(*it);
    detail::QueueOperation(op);
    return op;
}

Sys::Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return LoadedEvent(); }
Sys::Event<Scene>& SceneManager::SceneUnloaded() { return UnloadedEvent(); }

}  // namespace Engine
