/*
 * Edits single components of a transform's position, rotation and scale, and handles its children.
 * The component functions read the whole vector into _vector3, change it and write it back, so the
 * transform's setter runs once with a complete vector. They share _vector3 as scratch space and
 * overwrite it before use, so nothing carries over from one call to the next. The child functions
 * that destroy or copy several objects work from the list GetChildren returns.
 */
#include "app/common/TransformExtension.h"

#include "platform/engine/Resources.h"

void TransformExtension::SetPositionX(Engine::Transform& t, float x) {
    _vector3 = t.Position();
    _vector3.x = x;
    t.SetPosition(_vector3);
}
void TransformExtension::SetPositionY(Engine::Transform& t, float y) {
    _vector3 = t.Position();
    _vector3.y = y;
    t.SetPosition(_vector3);
}
void TransformExtension::SetPositionZ(Engine::Transform& t, float z) {
    _vector3 = t.Position();
    _vector3.z = z;
    t.SetPosition(_vector3);
}
// Adds on all three axes; pass 0 for an axis that should stay as it is.
void TransformExtension::AddPosition(Engine::Transform& t, float x, float y, float z) {
    _vector3 = t.Position() + Engine::Vector3{x, y, z};
    t.SetPosition(_vector3);
}

// The local variants work relative to the parent, so the same x gives another world position under
// a moved parent.
void TransformExtension::SetLocalPositionX(Engine::Transform& t, float x) {
    _vector3 = t.LocalPosition();
    _vector3.x = x;
    t.SetLocalPosition(_vector3);
}
void TransformExtension::SetLocalPositionY(Engine::Transform& t, float y) {
    _vector3 = t.LocalPosition();
    _vector3.y = y;
    t.SetLocalPosition(_vector3);
}
void TransformExtension::SetLocalPositionZ(Engine::Transform& t, float z) {
    _vector3 = t.LocalPosition();
    _vector3.z = z;
    t.SetLocalPosition(_vector3);
}
void TransformExtension::AddLocalPosition(Engine::Transform& t, float x, float y, float z) {
    _vector3 = t.LocalPosition() + Engine::Vector3{x, y, z};
    t.SetLocalPosition(_vector3);
}

void TransformExtension::SetLocalScaleX(Engine::Transform& t, float x) {
    _vector3 = t.LocalScale();
    _vector3.x = x;
    t.SetLocalScale(_vector3);
}
void TransformExtension::SetLocalScaleY(Engine::Transform& t, float y) {
    _vector3 = t.LocalScale();
    _vector3.y = y;
    t.SetLocalScale(_vector3);
}
void TransformExtension::SetLocalScaleZ(Engine::Transform& t, float z) {
    _vector3 = t.LocalScale();
    _vector3.z = z;
    t.SetLocalScale(_vector3);
}
// Adds to the scale and does not multiply: a scale of 1 with x = 0.5 becomes 1.5, and 2 becomes
// 2.5.
void TransformExtension::AddLocalScale(Engine::Transform& t, float x, float y, float z) {
    _vector3 = t.LocalScale() + Engine::Vector3{x, y, z};
    t.SetLocalScale(_vector3);
}

void TransformExtension::SetLocalEulerAnglesX(Engine::Transform& t, float x) {
    _vector3 = t.LocalEulerAngles();
    _vector3.x = x;
    t.SetLocalEulerAngles(_vector3);
}
void TransformExtension::SetLocalEulerAnglesY(Engine::Transform& t, float y) {
    _vector3 = t.LocalEulerAngles();
    _vector3.y = y;
    t.SetLocalEulerAngles(_vector3);
}
void TransformExtension::SetLocalEulerAnglesZ(Engine::Transform& t, float z) {
    _vector3 = t.LocalEulerAngles();
    _vector3.z = z;
    t.SetLocalEulerAngles(_vector3);
}
void TransformExtension::AddLocalEulerAngles(Engine::Transform& t, float x, float y, float z) {
    _vector3 = t.LocalEulerAngles() + Engine::Vector3{x, y, z};
    t.SetLocalEulerAngles(_vector3);
}

// Sets the world rotation; SetLocalEulerAnglesX is the counterpart relative to the parent.
void TransformExtension::SetEulerAnglesX(Engine::Transform& t, float x) {
    _vector3 = t.EulerAngles();
    _vector3.x = x;
    t.SetEulerAngles(_vector3);
}
void TransformExtension::SetEulerAnglesY(Engine::Transform& t, float y) {
    _vector3 = t.EulerAngles();
    _vector3.y = y;
    t.SetEulerAngles(_vector3);
}
void TransformExtension::SetEulerAnglesZ(Engine::Transform& t, float z) {
    _vector3 = t.EulerAngles();
    _vector3.z = z;
    t.SetEulerAngles(_vector3);
}
void TransformExtension::AddEulerAngles(Engine::Transform& t, float x, float y, float z) {
    _vector3 = t.EulerAngles() + Engine::Vector3{x, y, z};
    t.SetEulerAngles(_vector3);
}

// Scale goes to one, not zero, which would collapse the object.
void TransformExtension::Reset(Engine::Transform& t) {
    t.SetLocalPosition(Engine::Vector3::Zero());
    t.SetLocalEulerAngles(Engine::Vector3::Zero());
    t.SetLocalScale(Engine::Vector3::One());
}

void TransformExtension::SetParentAndReset(Engine::Transform& t, Engine::Transform* parent) {
    t.SetParent(parent);
    // Comes after the attachment, so the local values end at their defaults whatever SetParent
    // does to them.
    Reset(t);
}

// Searches depth first and returns the first match, or null. A child's whole subtree is searched
// before its next sibling, so a deep match under the first child wins over a direct second child
// of that name. The starting transform itself is not tested.
Engine::Transform* TransformExtension::FindChildRecursive(Engine::Transform& t, const std::string& name) {
    for (int i = 0; i < t.ChildCount(); ++i) {
        Engine::Transform& child = t.GetChild(i);
        if (child.Name() == name) return &child;
        if (Engine::Transform* found = FindChildRecursive(child, name)) return found;
    }
    return nullptr;
}

Engine::Transform& TransformExtension::GetRoot(Engine::Transform& t) { return t.GetGameObject().Root().GetTransform(); }

// Lists direct children only, in index order. The list is a snapshot that later changes to the
// hierarchy do not alter.
std::vector<Engine::Transform*> TransformExtension::GetChildren(Engine::Transform& t) {
    std::vector<Engine::Transform*> out;
    for (int i = 0; i < t.ChildCount(); ++i) out.push_back(&t.GetChild(i));
    return out;
}

void TransformExtension::RemoveChildren(Engine::Transform& t) {
    // Looping over the snapshot keeps the walk independent of when Destroy takes a child out of
    // the hierarchy.
    for (Engine::Transform* child : GetChildren(t)) Engine::Object::Destroy(&child->GetGameObject());
}

// The index goes straight to GetChild, so the caller must keep it below ChildCount.
void TransformExtension::RemoveChildAt(Engine::Transform& t, int index) {
    Engine::Object::Destroy(&t.GetChild(index).GetGameObject());
}

void TransformExtension::CopyChildren(Engine::Transform& from, Engine::Transform& to) {
    // The snapshot also bounds the loop when both transforms are the same: the new copies are not
    // copied again.
    for (Engine::Transform* child : GetChildren(from))
        Engine::Instantiate(Engine::Ref<Engine::GameObject>(&child->GetGameObject()), &to.GetGameObject());
}
