/*
 * Implements the object tree, its transforms, and the world that owns the objects and drives their
 * life cycle. The world keeps game objects by unique pointer in _objects, while parent, child and
 * root lists hold plain pointers. Activation runs Awake and OnEnable and queues Start; RunStarts,
 * RunUpdates and RunLateUpdates call the later hooks, the last two from lists sorted by awake
 * order. Object::Destroy only marks and queues, and FlushDestroyed does the teardown. Hooks may
 * change the tree while it is being walked, so many loops go by index and check handles and states
 * again after each call.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"

namespace Engine {

// ---------------------------------------------------------------------------------------------------------------
// Object

namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

// The life record is shared, so another holder can still read alive after the object's own memory
// is gone.
Object::Object() : _life(std::make_shared<ObjectLife>()), _instanceId(NextInstanceId()) {}
Object::~Object() { _life->alive = false; }

// Ends the object's life while its memory still exists; teardown calls this before the storage is
// released.
void Object::MarkDead() { _life->alive = false; }

// Only queues the request, so the object stays alive until World::FlushDestroyed. Null and dead
// objects are ignored.
void Object::Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        World::Get().RequestDestroy(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        World::Get().RequestDestroy(*c);
    }
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->GetGameObject();
    }
    if (!go) return;
    if (go->Parent()) {
        Sys::Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    World& w = World::Get();
    // Detaching must come first: it finds the old root list through _scene, which AttachRoot
    // overwrites.
    w.DetachRoot(*go);
    w.AttachRoot(*go, w._persistent);
}

// ---------------------------------------------------------------------------------------------------------------
// Component

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Ref<GameObject> Component::GameObjectRef() const { return Ref<GameObject>(_gameObject); }
const std::string& Component::Name() const { return _gameObject->Name(); }
void Component::SetName(std::string name) { _gameObject->SetName(std::move(name)); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // The flag changes before the world is told, so OnEnable and OnDisable already see the new
    // value.
    _enabled = enabled;
    detail::StructureChanged();
    detail::MarkLayout(*_gameObject);
    if (enabled) {
        World::Get().EnableComponent(*this);
    } else {
        World::Get().DisableComponent(*this);
    }
}

void Component::SetReceivesUpdate(bool receives) { World::Get().SetReceivesHook(*this, false, receives); }
void Component::SetReceivesLateUpdate(bool receives) { World::Get().SetReceivesHook(*this, true, receives); }

// An enabled component on an active object still reports false until it has been awakened, for
// example while its scene is being built.
bool Component::IsActiveAndEnabled() const { return _enabled && _awakeCalled && _gameObject->ActiveInHierarchy(); }

// ---------------------------------------------------------------------------------------------------------------
// GameObject

Ref<GameObject> GameObject::Create(std::string name, GameObject* parent) {
    // Without a parent the object becomes a root of the active scene, or goes to the holding list
    // while no scene is active.
    return Ref<GameObject>(World::Get().NewObject(std::move(name), parent, nullptr));
}

GameObject::~GameObject() = default;

// Walks up to the root on each call, so there is no cached state to update when an ancestor is
// switched or replaced.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* go = this; go; go = go->_parent)
        if (!go->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // The state in the hierarchy is compared before and after the change. Under an inactive parent
    // both are false, so only the flag changes and no hook runs.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    detail::StructureChanged();
    detail::MarkLayout(*this);
    const bool now = ActiveInHierarchy();
    if (!was && now && !World::Get().Building()) World::Get().ActivateTree(*this);
    if (was && !now) World::Get().DeactivateTree(*this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Starting at the new parent itself also rejects parent == this. The check comes before any
    // change, so a throw leaves the tree as it was.
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) throw Sys::InvalidOperationException("An object cannot become a child of its own descendant.");
    // Read before relinking, because the result depends on the old chain of parents.
    Vector3 world = _transform->Position();
    const bool was = ActiveInHierarchy();
    World& w = World::Get();
    // The scene has to be fetched now: it is found through the old root, and DetachRoot clears it.
    // AttachRoot needs it below if the object becomes a root.
    std::shared_ptr<SceneData> scene = w.SceneOf(*this);
    GameObject* oldParent = _parent;
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        w.DetachRoot(*this);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    } else {
        w.AttachRoot(*this, scene);
    }
    detail::StructureChanged();
    // The old parent can no longer be reached from this object, so its group is marked separately.
    if (oldParent) detail::MarkLayoutGroupOf(*oldParent);
    detail::MarkLayout(*this);
    if (worldPositionStays) _transform->SetPosition(world);
    const bool now = ActiveInHierarchy();
    if (!was && now && !w.Building()) w.ActivateTree(*this);
    if (was && !now) w.DeactivateTree(*this);
}

int GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : World::Get().SceneOf(*this)->roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : World::Get().SceneOf(*this)->roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The range is taken after the removal, so the list size means the last place: in a list of 4,
    // index 9 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    detail::StructureChanged();
    if (_parent) detail::MarkLayoutGroupOf(*_parent);
}

GameObject& GameObject::Root() {
    GameObject* go = this;
    while (go->_parent) go = go->_parent;
    return *go;
}

// Resolves one path segment at a time among direct children, so "A/B" looks for A and then for B
// below it. The first child with a matching name wins; if it has no B, a second A is not tried.
// Children waiting for destruction are skipped, and an empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : current->_children) {
            if (!child->_destroyRequested && child->Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

Scene GameObject::GetScene() const { return Scene(World::Get().SceneOf(*this)); }

// Takes ownership; the returned pointer is a plain one into _components. A transform returns early
// and does not go through OnComponentAttached, so it is not awakened at this point.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_class = &detail::ClassOf(typeid(*raw));
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        // A more specific transform (a rectangle) replaces the plain one and keeps its local values.
        if (_transform) {
            // The values must be copied before the loop below, where the assignment frees the old
            // transform.
            t->SetLocalPosition(_transform->LocalPosition());
            t->SetLocalEulerAngles(_transform->LocalEulerAngles());
            t->SetLocalScale(_transform->LocalScale());
            for (auto& c : _components) {
                if (c.get() == _transform) {
                    c->MarkDead();
                    c = std::move(component);
                    break;
                }
            }
        } else {
            // The first transform goes to the front of the list, ahead of components attached
            // earlier.
            _components.insert(_components.begin(), std::move(component));
        }
        _transform = t;
        detail::StructureChanged();
        detail::MarkLayout(*this);
        return raw;
    }
    _components.push_back(std::move(component));
    detail::StructureChanged();
    detail::MarkLayout(*this);
    // Called last because Awake and OnEnable may run inside it, and they need the component
    // already linked to its object.
    World::Get().OnComponentAttached(*raw);
    return raw;
}

// Visits an object before its children. Without includeInactive, an object that is switched off
// hides its whole subtree. The child count is read again at each step, so children that fn appends
// are visited too.
void GameObject::ForEachInHierarchy(const std::function<void(GameObject&)>& fn, bool includeInactive) {
    if (!includeInactive && !_activeSelf) return;
    fn(*this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->ForEachInHierarchy(fn, includeInactive);
}

// ---------------------------------------------------------------------------------------------------------------
// Transform

namespace {
// Cosine and sine of a z rotation in degrees (exactly 1 and 0 for none, without the library calls).
void CosSin(float degrees, float& c, float& s) {
    if (degrees == 0) {
        c = 1;
        s = 0;
        return;
    }
    const float rad = degrees * Mathf::PI / 180.0f;
    c = std::cos(rad);
    s = std::sin(rad);
}
// Applies scale, then the z rotation, then the position. With position (10, 0), scale 2 and 90
// degrees, the point (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10, 2).
Vector3 ToParentSpace(const Transform& t, Vector3 v) {
    float c, s;
    CosSin(t.LocalEulerAngles().z, c, s);
    const Vector3 sc = t.LocalScale();
    const Vector3 scaled{v.x * sc.x, v.y * sc.y, v.z * sc.z};
    const Vector3 p = t.LocalPosition();
    return {p.x + scaled.x * c - scaled.y * s, p.y + scaled.x * s + scaled.y * c, p.z + scaled.z};
}
// Undoes ToParentSpace in reverse order: position, rotation, scale. For the same transform (10, 2)
// becomes (0, 2), then (2, 0), then (1, 0). An axis with scale 0 cannot be undone and yields 0
// instead of a division by zero.
Vector3 FromParentSpace(const Transform& t, Vector3 v) {
    float c, s;
    CosSin(t.LocalEulerAngles().z, c, s);
    const Vector3 p = t.LocalPosition();
    const Vector3 d{v.x - p.x, v.y - p.y, v.z - p.z};
    const Vector3 r{d.x * c + d.y * s, -d.x * s + d.y * c, d.z};
    const Vector3 sc = t.LocalScale();
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(r.x, sc.x), div(r.y, sc.y), div(r.z, sc.z)};
}
}  // namespace

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 w = ToParentSpace(*this, local);
    for (Transform* a = Parent(); a; a = a->Parent()) w = ToParentSpace(*a, w);
    return w;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // From the root down: the parent's point first.
    const Transform* parent = Parent();
    return FromParentSpace(*this, parent ? parent->InverseTransformPoint(world) : world);
}

// The local position is already in the parent's space, so the walk starts at the parent and the
// transform's own rotation and scale play no part.
Vector3 Transform::Position() const {
    Vector3 w = _localPosition;
    for (Transform* a = Parent(); a; a = a->Parent()) w = ToParentSpace(*a, w);
    return w;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// Adds up the z angles along the chain without wrapping them: 270 under a parent at 180 gives 450.
float Transform::WorldRotationZ() const {
    float z = _localEuler.z;
    for (Transform* a = Parent(); a; a = a->Parent()) z += a->_localEuler.z;
    return z;
}

// Only z is made relative to the parents; x and y are stored as given.
void Transform::SetEulerAngles(Vector3 world) {
    Transform* p = Parent();
    SetLocalEulerAngles({world.x, world.y, world.z - (p ? p->WorldRotationZ() : 0.0f)});
}

// Multiplies axis by axis and ignores rotations between the levels, so an x scale of 2 under an x
// scale of 3 gives 6 even when the parent is turned.
Vector3 Transform::LossyScale() const {
    Vector3 s = _localScale;
    for (Transform* a = Parent(); a; a = a->Parent()) s = {s.x * a->_localScale.x, s.y * a->_localScale.y, s.z * a->_localScale.z};
    return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetGameObject().SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject().Children().size()); }

Transform& Transform::GetChild(int index) const {
    const auto& children = GetGameObject().Children();
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw Sys::IndexOutOfRangeException("Transform child out of bounds");
    return children[static_cast<size_t>(index)]->GetTransform();
}

int Transform::GetSiblingIndex() const { return GetGameObject().SiblingIndex(); }
void Transform::SetSiblingIndex(int index) { GetGameObject().SetSiblingIndex(index); }
// Relies on SetSiblingIndex clamping the large index to the last place.
void Transform::SetAsLastSibling() { GetGameObject().SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { GetGameObject().SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* go = GetGameObject().FindChild(path);
    return go ? &go->GetTransform() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// World

World& World::Get() {
    static World world;
    return world;
}

World::World() { _persistent = NewScene("DontDestroyOnLoad", true); }

// A persistent scene counts as loaded from the start; any other becomes loaded in BuildScene,
// which also enters it in _scenes.
std::shared_ptr<SceneData> World::NewScene(const std::string& name, bool persistent) {
    auto scene = std::make_shared<SceneData>();
    scene->handle = _nextSceneHandle++;
    scene->name = name;
    scene->persistent = persistent;
    scene->loaded = persistent;
    return scene;
}

GameObject* World::NewObject(std::string name, GameObject* parent, std::shared_ptr<SceneData> scene) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->_name = std::move(name);
    _objects.emplace(go, std::move(owned));
    // Attached before the object joins a parent or a root list, so code that reaches it through
    // the tree finds a transform.
    go->AttachComponent(std::make_unique<Transform>());
    if (parent) {
        go->_parent = parent;
        parent->_children.push_back(go);
        detail::StructureChanged();
        detail::MarkLayoutGroupOf(*parent);
    } else {
        AttachRoot(*go, scene ? scene : _active);
    }
    return go;
}

// A null scene sends the root to the holding list, from which BuildScene moves it into the first
// scene.
void World::AttachRoot(GameObject& go, const std::shared_ptr<SceneData>& scene) {
    detail::StructureChanged();
    go._scene = scene;
    if (scene) {
        scene->roots.push_back(&go);
    } else {
        _holding.push_back(&go);
    }
}

void World::DetachRoot(GameObject& go) {
    detail::StructureChanged();
    auto& list = go._scene ? go._scene->roots : _holding;
    list.erase(std::remove(list.begin(), list.end(), &go), list.end());
    go._scene.reset();
}

// Only roots carry a scene pointer, so a child is answered through its root. The result is null
// for a tree in the holding list.
std::shared_ptr<SceneData> World::SceneOf(const GameObject& go) const {
    const GameObject* root = &go;
    while (root->_parent) root = root->_parent;
    return root->_scene;
}

// Exceptions end here as log entries, so one failing hook does not keep the remaining components
// from getting theirs.
void World::CallHook(Component& c, void (Component::*hook)(), const char* name) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        Sys::Debug::LogException(e, &c);
    } catch (...) {
        Sys::Debug::LogError(std::string("Unknown exception in ") + name);
    }
}

// During a build, or under an inactive object, nothing runs yet; Activate awakens the component
// later.
void World::OnComponentAttached(Component& c) {
    if (!Building() && c.GetGameObject().ActiveInHierarchy()) Awaken(c);
}

// Runs Awake once in a component's life, then OnEnable if it is enabled and active. The flag is
// set before the hook so that an activation started from inside Awake does not awaken it again.
void World::Awaken(Component& c) {
    c._awakeCalled = true;
    c._awakeOrder = _nextAwakeOrder++;
    detail::StructureChanged();
    _behaviours.emplace_back(&c);
    // The passes are sorted by _awakeOrder, so the order must be assigned before the component
    // joins them.
    JoinPasses(c);
    Ref<Component> ref(&c);
    CallHook(c, &Component::Awake, "Awake");
    if (!ref || c._destroyRequested) return;
    // Awake may have switched the component off, or off and on again. In the second case
    // EnableComponent has already run OnEnable, and _enabledCalled prevents a second call.
    if (c._enabled && c.GetGameObject().ActiveInHierarchy() && !c._enabledCalled) {
        c._enabledCalled = true;
        CallHook(c, &Component::OnEnable, "OnEnable");
        if (ref) QueueStart(c);
    }
}

// _startQueued prevents a second entry while one is waiting, and _started keeps a component that
// is enabled again from getting another Start.
void World::QueueStart(Component& c) {
    if (c._started || c._startQueued) return;
    c._startQueued = true;
    _startQueue.emplace_back(&c);
}

void World::EnableComponent(Component& c) {
    if (!c._awakeCalled || !c.GetGameObject().ActiveInHierarchy() || c._enabledCalled) return;
    c._enabledCalled = true;
    Ref<Component> ref(&c);
    CallHook(c, &Component::OnEnable, "OnEnable");
    if (ref) QueueStart(c);
}

// _enabledCalled pairs the hooks, so OnDisable runs only after an OnEnable. It is cleared first,
// so disabling again from within the hook does nothing.
void World::DisableComponent(Component& c) {
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    CallHook(c, &Component::OnDisable, "OnDisable");
}

void World::ActivateTree(GameObject& go) { Activate(go); }

// Handles an object's components before its children, so parents awaken first. Any hook may
// destroy or deactivate the object, hence the check before each step; ref is tested first because
// go must not be touched once it is dead.
void World::Activate(GameObject& go) {
    Ref<GameObject> ref(&go);
    for (size_t i = 0; i < go._components.size(); ++i) {
        if (!ref || !go.ActiveInHierarchy()) return;
        Component& c = *go._components[i];
        if (c._destroyRequested) continue;
        if (!c._awakeCalled) {
            Awaken(c);
        } else {
            EnableComponent(c);
        }
    }
    for (size_t i = 0; i < go._children.size(); ++i) {
        if (!ref || !go.ActiveInHierarchy()) return;
        GameObject* child = go._children[i];
        if (child->_activeSelf) Activate(*child);
    }
}

void World::DeactivateTree(GameObject& go) { Deactivate(go); }

void World::Deactivate(GameObject& go) {
    for (size_t i = 0; i < go._components.size(); ++i) DisableComponent(*go._components[i]);
    // A child that is switched off itself is skipped, because its subtree was already inactive.
    for (size_t i = 0; i < go._children.size(); ++i)
        if (go._children[i]->_activeSelf) Deactivate(*go._children[i]);
}

void World::EndBuild(const std::vector<GameObject*>& roots) {
    if (--_buildDepth > 0) return;
    for (GameObject* root : roots) {
        Ref<GameObject> ref(root);
        if (ref && root->ActiveInHierarchy()) Activate(*root);
    }
}

void World::RequestDestroy(GameObject& go) {
    if (go._destroyRequested) return;
    // The mark makes repeated requests harmless and hides the object from FindChild at once. The
    // components are not marked here, so their hooks go on until the flush.
    go._destroyRequested = true;
    detail::StructureChanged();
    _destroyObjects.emplace_back(&go);
}

void World::RequestDestroy(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        Sys::Debug::LogError("Destroying a transform is not permitted; destroy the game object instead.");
        return;
    }
    if (c._destroyRequested) return;
    c._destroyRequested = true;
    detail::StructureChanged();
    detail::MarkLayout(c.GetGameObject());
    _destroyComponents.emplace_back(&c);
}

void World::Collect(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (GameObject* child : go._children) Collect(*child, out);
}

// Tears down a whole tree in stages: OnDisable, then OnDestroy for awakened components, then
// marking dead with the Destroyed events, and finally unlinking. The storage moves into the
// caller's graveyard, so pointers into the tree stay valid until the caller clears it.
void World::Destroy(GameObject& go, std::vector<std::unique_ptr<GameObject>>& graveyard) {
    if (!go.IsAlive()) return;
    std::vector<GameObject*> tree;
    Collect(go, tree);
    for (GameObject* g : tree) g->_destroyRequested = true;
    if (go.ActiveInHierarchy()) Deactivate(go);
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->_components.size(); ++i)
            if (g->_components[i]->_awakeCalled) CallHook(*g->_components[i], &Component::OnDestroy, "OnDestroy");
    // A separate loop, so that each OnDestroy in the tree runs while the other objects and
    // components are still alive.
    for (GameObject* g : tree) {
        for (auto& c : g->_components) {
            LeavePasses(*c);
            c->MarkDead();
            c->Destroyed().Raise();
        }
        g->MarkDead();
        g->Destroyed().Raise();
    }
    // Only the top object is unlinked from outside; the links inside the tree go away with the
    // objects.
    if (go._parent) {
        auto& siblings = go._parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &go), siblings.end());
        detail::MarkLayoutGroupOf(*go._parent);
        go._parent = nullptr;
    } else {
        DetachRoot(go);
    }
    detail::StructureChanged();
    for (GameObject* g : tree) {
        auto it = _objects.find(g);
        if (it != _objects.end()) {
            graveyard.push_back(std::move(it->second));
            _objects.erase(it);
        }
    }
    _behavioursDirty = true;
}

void World::DestroyComponent(Component& c) {
    if (!c.IsAlive()) return;
    GameObject& go = c.GetGameObject();
    DisableComponent(c);
    if (c._awakeCalled) CallHook(c, &Component::OnDestroy, "OnDestroy");
    LeavePasses(c);
    c.MarkDead();
    c.Destroyed().Raise();
    // Holds the component's memory until the function returns. Its place is searched only now,
    // since the hooks above may have changed the list.
    std::unique_ptr<Component> owned;
    for (auto it = go._components.begin(); it != go._components.end(); ++it) {
        if (it->get() == &c) {
            owned = std::move(*it);
            go._components.erase(it);
            break;
        }
    }
    detail::StructureChanged();
    detail::MarkLayout(go);
    _behavioursDirty = true;
}

void World::DestroyNow(GameObject& go) {
    std::vector<std::unique_ptr<GameObject>> graveyard;
    Destroy(go, graveyard);
}

void World::FlushDestroyed() {
    std::vector<std::unique_ptr<GameObject>> graveyard;
    // Hooks and Destroyed handlers can request more destruction. Each round therefore moves the
    // queues out before walking them, and the loop ends when both stay empty. An entry already
    // torn down with its parent resolves to null and is skipped.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponent(*c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects)
            if (GameObject* go = ref.Get()) Destroy(*go, graveyard);
    }
    graveyard.clear();
    // Dead entries are swept once after the whole batch instead of once for each destroyed
    // component.
    if (_behavioursDirty) {
        _behaviours.erase(std::remove_if(_behaviours.begin(), _behaviours.end(), [](const Ref<Component>& r) { return !r; }),
                          _behaviours.end());
        _behavioursDirty = false;
    }
}

// The queue may grow while it runs: a component enabled by another's Start is appended and gets
// its own Start in the same call.
void World::RunStarts() {
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i].Get();
        if (!c) continue;
        // Cleared before the checks, so a component that is disabled now can be queued again when
        // it is next enabled.
        c->_startQueued = false;
        if (c->_started || c->_destroyRequested || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        CallHook(*c, &Component::Start, "Start");
    }
    _startQueue.clear();
}

// Keeps the entries sorted by awake order, so a component that rejoins gets its old place back:
// with 3 and 9 in the list, 7 goes between them. The changed flag tells a running pass that its
// index may be stale.
void World::Pass::Insert(Component& c) {
    auto it = std::lower_bound(entries.begin(), entries.end(), c._awakeOrder,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    entries.insert(it, Entry{c._awakeOrder, &c});
    changed = true;
}

void World::Pass::Remove(Component& c) {
    auto it = std::lower_bound(entries.begin(), entries.end(), c._awakeOrder,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    // When the order is absent the search stops at the next higher entry, so the component is
    // compared before erasing.
    if (it != entries.end() && it->component == &c) entries.erase(it);
    changed = true;
}

void World::JoinPasses(Component& c) {
    if (c._receivesUpdate && !c._inUpdatePass) {
        _updatePass.Insert(c);
        c._inUpdatePass = true;
    }
    if (c._receivesLateUpdate && !c._inLateUpdatePass) {
        _latePass.Insert(c);
        c._inLateUpdatePass = true;
    }
}

void World::LeavePasses(Component& c) {
    if (c._inUpdatePass) _updatePass.Remove(c);
    if (c._inLateUpdatePass) _latePass.Remove(c);
    c._inUpdatePass = c._inLateUpdatePass = false;
}

// The wish is recorded even before Awake, and JoinPasses reads it later. Once the component is
// awake the pass entry follows at once; a dead component is not entered again.
void World::SetReceivesHook(Component& c, bool late, bool receives) {
    bool& wish = late ? c._receivesLateUpdate : c._receivesUpdate;
    bool& in = late ? c._inLateUpdatePass : c._inUpdatePass;
    wish = receives;
    if (!c._awakeCalled || !c.IsAlive() || in == receives) return;
    if (receives) PassOf(late).Insert(c);
    else PassOf(late).Remove(c);
    in = receives;
}

void World::RunPass(bool late) {
    Pass& pass = PassOf(late);
    // Gives the index of the first entry with a higher order. Say the orders are 2, 5, 9 and the
    // hook of 5 removes 2: the old index 2 would now miss 9, while after(5) gives 1, where 9
    // stands.
    auto after = [&pass](std::uint64_t order) {
        return static_cast<size_t>(std::upper_bound(pass.entries.begin(), pass.entries.end(), order,
                                                    [](std::uint64_t o, const Pass::Entry& e) { return o < e.order; }) -
                                   pass.entries.begin());
    };
    // Components that awake during the pass wait for the next frame; the pass goes on in awake order even when
    // hooks make components join or leave it.
    const std::uint64_t limit = _nextAwakeOrder;
    std::uint64_t last = 0;
    size_t i = 0;
    pass.changed = false;
    for (;;) {
        if (pass.changed) {
            i = after(last);
            pass.changed = false;
        }
        if (i >= pass.entries.size()) break;
        const Pass::Entry entry = pass.entries[i++];
        // The entries are sorted, so the rest are at or above the limit too.
        if (entry.order >= limit) break;
        last = entry.order;
        Component* c = entry.component;
        if (!c->_started || c->_destroyRequested || !c->IsActiveAndEnabled()) continue;
        c->_baseHookRan = false;
        CallHook(*c, late ? &Component::LateUpdate : &Component::Update, late ? "LateUpdate" : "Update");
        if (pass.changed) {
            // The hook changed the pass (it may even have destroyed the component): look the entry up again.
            const size_t at = after(last);
            // If the entry just run were still present, it would stand right before at. Otherwise
            // c may already be freed and must not be touched.
            if (at == 0 || pass.entries[at - 1].order != last) continue;
        }
        // The base hook ran: the class has no hook of its own for this pass.
        if (c->_baseHookRan) SetReceivesHook(*c, late, false);
    }
}

void World::RunUpdates() { RunPass(false); }

void World::RunLateUpdates() { RunPass(true); }

// The count is fixed at the start, so components that awaken during fn are not visited; the second
// bound covers a list that shrinks meanwhile.
void World::ForEachComponent(const std::function<void(Component&)>& fn) {
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count && i < _behaviours.size(); ++i)
        if (Component* c = _behaviours[i].Get()) fn(*c);
}

void World::BuildScene(const std::shared_ptr<SceneData>& scene) {
    scene->loaded = true;
    _scenes.push_back(scene);
    const bool first = !_active;
    // The first scene becomes the active one and takes over the roots created before any scene
    // existed.
    if (first) {
        _active = scene;
        for (GameObject* go : _holding) {
            go->_scene = scene;
            scene->roots.push_back(go);
        }
        _holding.clear();
        detail::StructureChanged();
    }
    auto previousActive = _active;
    // The scene is active while its builder runs, so roots created there without a scene land in
    // it. Afterwards the earlier active scene returns; for the first scene that is the scene
    // itself.
    _active = scene;
    BeginBuild();
    auto it = _sceneBuilders.find(scene->name);
    try {
        Scene value(scene);
        if (it != _sceneBuilders.end() && it->second) it->second(value);
    } catch (...) {
        _active = previousActive;
        // Lowers the build depth again without activating anything, so that a failed builder does
        // not block later activations.
        EndBuild({});
        throw;
    }
    _active = previousActive;
    // Copied because hooks run by the activation may add, remove or move roots.
    std::vector<GameObject*> roots = scene->roots;
    EndBuild(roots);
}

void World::RemoveScene(const std::shared_ptr<SceneData>& scene) {
    // Handles are collected first, because each destruction erases from scene->roots and its hooks
    // may destroy other roots.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : scene->roots) roots.emplace_back(go);
    for (auto& r : roots)
        if (GameObject* go = r.Get()) DestroyNow(*go);
    scene->loaded = false;
    scene->unloading = false;
    _scenes.erase(std::remove(_scenes.begin(), _scenes.end(), scene), _scenes.end());
    // The earliest scene still in the list takes over. With none left, new roots go to the holding
    // list.
    if (_active == scene) _active = _scenes.empty() ? nullptr : _scenes.front();
}

void World::Reset() {
    // Takes the list by value, since DestroyNow erases from the original while the loop runs.
    auto destroyAll = [this](std::vector<GameObject*> roots) {
        std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
        for (auto& r : refs)
            if (GameObject* go = r.Get()) DestroyNow(*go);
    };
    for (auto& scene : std::vector<std::shared_ptr<SceneData>>(_scenes)) destroyAll(scene->roots);
    destroyAll(_persistent->roots);
    destroyAll(_holding);
    // Handles requests queued by the hooks above, before the lists are cleared.
    FlushDestroyed();
    for (auto& scene : _scenes) scene->loaded = false;
    _scenes.clear();
    _active.reset();
    _holding.clear();
    _persistent = NewScene("DontDestroyOnLoad", true);
    _sceneBuilders.clear();
    _startQueue.clear();
    _behaviours.clear();
    _updatePass.entries.clear();
    _latePass.entries.clear();
    // A pass that is running during the reset looks up its position again, finds the list empty
    // and ends.
    _updatePass.changed = _latePass.changed = true;
    _destroyObjects.clear();
    _destroyComponents.clear();
    // Objects still owned here, such as those created by hooks during the teardown, are freed
    // without OnDisable or OnDestroy.
    _objects.clear();
    _buildDepth = 0;
    detail::StructureChanged();
}

}  // namespace Engine
