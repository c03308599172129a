#pragma once
// Components and their lifecycle hooks.
//
// Hook order for a component on an object that is active in the hierarchy:
//   Awake (inside AddComponent / Instantiate / scene activation) -> OnEnable -> Start (once, in the Start phase
//   of the first frame in which it is active and enabled, before its first Update) -> Update / LateUpdate every
//   frame -> OnDisable -> OnDestroy (at the end of the frame of the destroy request).
// A component on an inactive object gets Awake and OnEnable when the object first becomes active in the
// hierarchy. An exception thrown by a hook is logged and the engine goes on.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"

namespace Engine {

class GameObject;
class Transform;

// Lists components that the engine adds together with a component: `using RequiredComponents =
// Engine::Requires<FrameRate, AudioListener>;` inside the component class.
template <class... T>
struct Requires {};

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Ref<GameObject> GameObjectRef() const;

    const std::string& Name() const;
    void SetName(std::string name) override;

    // Behaviours can be switched off; a disabled component gets no per-frame hooks. Transforms are always enabled.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;
    friend class PlayerLoop;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awakeCalled = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyRequested = false;
};

}  // namespace Engine
