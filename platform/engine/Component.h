#pragma once
// Components and their lifecycle hooks.
//
// Hook order for a component on an object that is active in the hierarchy:
//   Awake (inside AddComponent / Instantiate / scene activation) -> OnEnable -> Start (once, in the Start phase
//   of the first frame in which it is active and enabled, before its first Update) -> Update / LateUpdate every
//   frame -> OnDisable -> OnDestroy (at the end of the frame of the destroy request).
// A component on an inactive object gets Awake and OnEnable when the object first becomes active in the
// hierarchy. An exception thrown by a hook is logged and the engine goes on.
//
// Per-frame hooks cost nothing for a component that has no Update (LateUpdate) of its own: the engine notices
// at the first call and leaves it out of that pass from then on (which is why the base hooks cannot be called
// from a subclass: there is nothing in them). A component whose hook has nothing to do for a while can leave
// the pass with SetReceivesUpdate(false) and come back with SetReceivesUpdate(true); the order of the pass (the
// order in which components awoke) stays as it was.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeId.h"

namespace Engine {

class GameObject;
class Transform;
class Component;

namespace detail {
// The component as a T (a component class or an interface it implements), or null.
template <class T>
T* ComponentCast(Component* c);
// True when the component's dynamic class is T itself (not a subclass).
template <class T>
bool IsExactly(const Component& c);
// True once Object::Destroy was asked for the component (look-ups no longer find it).
inline bool DestroyRequested(const Component& c);
}  // namespace detail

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
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Joins or leaves the Update (LateUpdate) pass; a component starts in both.
    void SetReceivesUpdate(bool receives);
    void SetReceivesLateUpdate(bool receives);
    bool ReceivesUpdate() const { return _receivesUpdate; }
    bool ReceivesLateUpdate() const { return _receivesLateUpdate; }

private:
    virtual void Update() { _baseHookRan = true; }
    virtual void LateUpdate() { _baseHookRan = true; }

    friend class World;
    friend class GameObject;
    friend class PlayerLoop;
    template <class T>
    friend T* detail::ComponentCast(Component* c);
    template <class T>
    friend bool detail::IsExactly(const Component& c);
    friend bool detail::DestroyRequested(const Component& c);
    GameObject* _gameObject = nullptr;
    detail::ComponentClass* _class = nullptr;  // the record of the dynamic class, set when attached
    bool _enabled = true;
    bool _awakeCalled = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyRequested = false;
    bool _receivesUpdate = true;
    bool _receivesLateUpdate = true;
    bool _inUpdatePass = false;
    bool _inLateUpdatePass = false;
    bool _baseHookRan = false;
    std::uint64_t _awakeOrder = 0;
};

namespace detail {
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        ComponentClass* k = c->_class;
        const int id = TypeId<T>();
        if (k) {
            const std::ptrdiff_t offset = k->OffsetOf(id);
            if (offset == ComponentClass::kNotA) return nullptr;
            if (offset != ComponentClass::kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
        }
        T* t = dynamic_cast<T*>(c);
        // Learned only from a live object: one being destroyed may already answer as one of its bases.
        if (k && c->IsAlive())
            k->Learn(id, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : ComponentClass::kNotA);
        return t;
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}
template <class T>
bool IsExactly(const Component& c) {
    return c._class && c._class->Id() == TypeId<T>();
}
inline bool DestroyRequested(const Component& c) { return c._destroyRequested; }
}  // namespace detail

}  // namespace Engine
