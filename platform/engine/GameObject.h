#pragma once
// Game objects: named nodes of the object tree that carry components. A new object goes to the active scene as
// a root, or under the given parent; before any scene is loaded it waits in a holding area and joins the first
// scene that loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Engine {

class Prefab;
struct SceneData;
class Scene;

namespace detail {
template <class T>
struct RequiredList {
    using type = Requires<>;
};
template <class T>
    requires requires { typename T::RequiredComponents; }
struct RequiredList<T> {
    using type = typename T::RequiredComponents;
};
}  // namespace detail

class GameObject final : public Object {
public:
    static Ref<GameObject> Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    Transform& GetTransform() const { return *_transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    GameObject* Parent() const { return _parent; }
    const std::vector<GameObject*>& Children() const { return _children; }
    // Re-parents this object. By default the local position, rotation and scale stay as they are.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject& Root();
    // A direct child by name, or a descendant by "a/b" path; null when there is none.
    GameObject* FindChild(std::string_view path) const;
    Scene GetScene() const;

    // The template this object was built from, when it was instantiated from one; cloning builds it again.
    const std::shared_ptr<const Prefab>& Origin() const { return _origin; }

    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args);
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    // Visits the components GetComponents<T> would list, in order, until fn returns true; returns that one (or
    // null). No list is made.
    template <class T, class F>
    T* FindComponent(F&& fn) const;
    // First match in this object and its descendants, depth first, the object itself first.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Calls fn on this object and every descendant, depth first, this object first. Inactive subtrees are skipped
    // unless includeInactive.
    void ForEachInHierarchy(const std::function<void(GameObject&)>& fn, bool includeInactive = true);

private:
    friend class World;
    friend class Transform;
    friend class Object;
    friend Ref<GameObject> Instantiate(const std::shared_ptr<const Prefab>& prefab, GameObject* parent);
    GameObject() = default;
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class... R>
    void AddRequired(Requires<R...>);

    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    std::shared_ptr<SceneData> _scene;  // roots only; children follow their root
    std::shared_ptr<const Prefab> _origin;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    int _layer = 0;
};

template <class... R>
void GameObject::AddRequired(Requires<R...>) {
    ((GetComponent<R>() ? void() : void(AddComponent<R>())), ...);
}

template <class T, class... Args>
Ref<T> GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    AddRequired(typename detail::RequiredList<T>::type{});
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return Ref<T>(raw);
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    for (const auto& c : _components)
        if (!c->_destroyRequested)
            if (T* t = detail::ComponentCast<T>(c.get())) return Ref<T>(t);
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> out;
    for (const auto& c : _components)
        if (!c->_destroyRequested)
            if (T* t = detail::ComponentCast<T>(c.get())) out.emplace_back(t);
    return out;
}

template <class T, class F>
T* GameObject::FindComponent(F&& fn) const {
    for (const auto& c : _components)
        if (!c->_destroyRequested)
            if (T* t = detail::ComponentCast<T>(c.get()); t && fn(*t)) return t;
    return nullptr;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return {};
    if (auto r = GetComponent<T>()) return r;
    for (GameObject* child : _children) {
        if (!includeInactive && !child->_activeSelf) continue;
        if (auto r = child->GetComponentInChildren<T>(includeInactive)) return r;
    }
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    const_cast<GameObject*>(this)->ForEachInHierarchy(
        [&](GameObject& go) {
            for (auto& r : go.GetComponents<T>()) out.push_back(r);
        },
        includeInactive);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->_parent)
        if (auto r = go->GetComponent<T>()) return r;
    return {};
}

template <class T>
Ref<T> Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace Engine
