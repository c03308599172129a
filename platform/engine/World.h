#pragma once
// The engine's own state: every object, every scene, the lifecycle queues. Internal to platform/engine.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace Engine {

class World {
public:
    static World& Get();

    // Object creation and ownership.
    GameObject* NewObject(std::string name, GameObject* parent, std::shared_ptr<SceneData> scene);
    void AttachRoot(GameObject& go, const std::shared_ptr<SceneData>& scene);
    void DetachRoot(GameObject& go);
    std::shared_ptr<SceneData> SceneOf(const GameObject& go) const;

    // Lifecycle.
    void OnComponentAttached(Component& c);
    void ActivateTree(GameObject& go);    // Awake/OnEnable for everything newly active below go
    void DeactivateTree(GameObject& go);  // OnDisable for everything that was enabled below go
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RequestDestroy(GameObject& go);
    void RequestDestroy(Component& c);
    void DestroyNow(GameObject& go);  // destruction hooks now (scene unloads, shutdown)
    void FlushDestroyed();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ForEachComponent(const std::function<void(Component&)>& fn);
    // Joins or leaves a per-frame pass (the component's wish is kept until it awakes).
    void SetReceivesHook(Component& c, bool late, bool receives);

    // Building: creation hooks wait until the outermost build ends.
    void BeginBuild() { ++_buildDepth; }
    void EndBuild(const std::vector<GameObject*>& roots);
    bool Building() const { return _buildDepth > 0; }

    // Scenes.
    std::shared_ptr<SceneData> NewScene(const std::string& name, bool persistent);
    void BuildScene(const std::shared_ptr<SceneData>& scene);
    void RemoveScene(const std::shared_ptr<SceneData>& scene);
    std::vector<std::shared_ptr<SceneData>> _scenes;  // loaded, in load order
    std::shared_ptr<SceneData> _persistent;
    std::shared_ptr<SceneData> _active;
    std::vector<GameObject*> _holding;  // roots made before any scene was loaded
    std::unordered_map<std::string, SceneManager::Builder> _sceneBuilders;

    void Reset();

private:
    World();
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void Awaken(Component& c);
    void QueueStart(Component& c);
    void CallHook(Component& c, void (Component::*hook)(), const char* name);
    void Collect(GameObject& go, std::vector<GameObject*>& out);
    void Destroy(GameObject& go, std::vector<std::unique_ptr<GameObject>>& graveyard);
    void DestroyComponent(Component& c);
    // The components of one per-frame pass, in awake order.
    struct Pass {
        struct Entry {
            std::uint64_t order;
            Component* component;
        };
        std::vector<Entry> entries;
        bool changed = false;  // entries moved since the running pass last looked
        void Insert(Component& c);
        void Remove(Component& c);
    };
    Pass& PassOf(bool late) { return late ? _latePass : _updatePass; }
    void JoinPasses(Component& c);
    void LeavePasses(Component& c);
    void RunPass(bool late);

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> _objects;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _behaviours;  // awakened components, in awake order
    Pass _updatePass, _latePass;               // awakened components that take Update / LateUpdate
    std::uint64_t _nextAwakeOrder = 1;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    int _buildDepth = 0;
    int _nextSceneHandle = 1;
    bool _behavioursDirty = false;

    friend class PlayerLoop;
};

}  // namespace Engine
