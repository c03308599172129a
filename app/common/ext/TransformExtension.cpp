/*
 * Changes single components of a transform's position, scale and angles, and searches, clears or
 * copies its children. The component setters and adders pass a getter and setter pair of the
 * transform to SetAxis or Add, which read the whole vector, change it and write it back through
 * the shared _vector3. The child operations that destroy or clone in a loop work on a list taken
 * beforehand by GetChildren.
 */
#include "app/common/ext/TransformExtension.h"

#include "platform/engine/Resources.h"

// The getter and setter must belong to the same property, since the two components not named by
// axis are written back as they were read.
void TransformExtension::SetAxis(Engine::Transform& t, Getter get, Setter set, float Engine::Vector3::*axis,
                                 float value) {
    // _vector3 is overwritten at the start of each use, so nothing carries over from an earlier
    // call.
    _vector3 = (t.*get)();
    _vector3.*axis = value;
    (t.*set)(_vector3);
}

// Adds to all three components; pass 0 for an axis that should keep its value.
void TransformExtension::Add(Engine::Transform& t, Getter get, Setter set, Engine::Vector3 delta) {
    _vector3 = (t.*get)() + delta;
    (t.*set)(_vector3);
}

// World space, unlike SetLocalPositionX, which is relative to the parent.
void TransformExtension::SetPositionX(Engine::Transform& t, float x) {
    SetAxis(t, &Engine::Transform::Position, &Engine::Transform::SetPosition, &Engine::Vector3::x, x);
}
void TransformExtension::SetPositionY(Engine::Transform& t, float y) {
    SetAxis(t, &Engine::Transform::Position, &Engine::Transform::SetPosition, &Engine::Vector3::y, y);
}
void TransformExtension::SetPositionZ(Engine::Transform& t, float z) {
    SetAxis(t, &Engine::Transform::Position, &Engine::Transform::SetPosition, &Engine::Vector3::z, z);
}
void TransformExtension::AddPosition(Engine::Transform& t, float x, float y, float z) {
    Add(t, &Engine::Transform::Position, &Engine::Transform::SetPosition, {x, y, z});
}

void TransformExtension::SetLocalPositionX(Engine::Transform& t, float x) {
    SetAxis(t, &Engine::Transform::LocalPosition, &Engine::Transform::SetLocalPosition, &Engine::Vector3::x, x);
}
void TransformExtension::SetLocalPositionY(Engine::Transform& t, float y) {
    SetAxis(t, &Engine::Transform::LocalPosition, &Engine::Transform::SetLocalPosition, &Engine::Vector3::y, y);
}
void TransformExtension::SetLocalPositionZ(Engine::Transform& t, float z) {
    SetAxis(t, &Engine::Transform::LocalPosition, &Engine::Transform::SetLocalPosition, &Engine::Vector3::z, z);
}
void TransformExtension::AddLocalPosition(Engine::Transform& t, float x, float y, float z) {
    Add(t, &Engine::Transform::LocalPosition, &Engine::Transform::SetLocalPosition, {x, y, z});
}

void TransformExtension::SetLocalScaleX(Engine::Transform& t, float x) {
    SetAxis(t, &Engine::Transform::LocalScale, &Engine::Transform::SetLocalScale, &Engine::Vector3::x, x);
}
void TransformExtension::SetLocalScaleY(Engine::Transform& t, float y) {
    SetAxis(t, &Engine::Transform::LocalScale, &Engine::Transform::SetLocalScale, &Engine::Vector3::y, y);
}
void TransformExtension::SetLocalScaleZ(Engine::Transform& t, float z) {
    SetAxis(t, &Engine::Transform::LocalScale, &Engine::Transform::SetLocalScale, &Engine::Vector3::z, z);
}
// The amounts are added to the scale, not multiplied: 0.5 on a scale of 2 gives 2.5.
void TransformExtension::AddLocalScale(Engine::Transform& t, float x, float y, float z) {
    Add(t, &Engine::Transform::LocalScale, &Engine::Transform::SetLocalScale, {x, y, z});
}

// All three angles are set again: the other two are whatever the getter returns at this moment.
void TransformExtension::SetLocalEulerAnglesX(Engine::Transform& t, float x) {
    SetAxis(t, &Engine::Transform::LocalEulerAngles, &Engine::Transform::SetLocalEulerAngles, &Engine::Vector3::x, x);
}
void TransformExtension::SetLocalEulerAnglesY(Engine::Transform& t, float y) {
    SetAxis(t, &Engine::Transform::LocalEulerAngles, &Engine::Transform::SetLocalEulerAngles, &Engine::Vector3::y, y);
}
void TransformExtension::SetLocalEulerAnglesZ(Engine::Transform& t, float z) {
    SetAxis(t, &Engine::Transform::LocalEulerAngles, &Engine::Transform::SetLocalEulerAngles, &Engine::Vector3::z, z);
}
void TransformExtension::AddLocalEulerAngles(Engine::Transform& t, float x, float y, float z) {
    Add(t, &Engine::Transform::LocalEulerAngles, &Engine::Transform::SetLocalEulerAngles, {x, y, z});
}

void TransformExtension::SetEulerAnglesX(Engine::Transform& t, float x) {
    SetAxis(t, &Engine::Transform::EulerAngles, &Engine::Transform::SetEulerAngles, &Engine::Vector3::x, x);
}
void TransformExtension::SetEulerAnglesY(Engine::Transform& t, float y) {
    SetAxis(t, &Engine::Transform::EulerAngles, &Engine::Transform::SetEulerAngles, &Engine::Vector3::y, y);
}
void TransformExtension::SetEulerAnglesZ(Engine::Transform& t, float z) {
    SetAxis(t, &Engine::Transform::EulerAngles, &Engine::Transform::SetEulerAngles, &Engine::Vector3::z, z);
}
void TransformExtension::AddEulerAngles(Engine::Transform& t, float x, float y, float z) {
    Add(t, &Engine::Transform::EulerAngles, &Engine::Transform::SetEulerAngles, {x, y, z});
}

// Touches local values only, so the transform ends up at its parent's origin, with the parent's
// rotation and scale.
void TransformExtension::Reset(Engine::Transform& t) {
    t.SetLocalPosition(Engine::Vector3::Zero());
    t.SetLocalEulerAngles(Engine::Vector3::Zero());
    t.SetLocalScale(Engine::Vector3::One());
}

void TransformExtension::SetParentAndReset(Engine::Transform& t, Engine::Transform* parent) {
    // The parent is set first, so that the reset has the last word and its local values count from
    // the new parent.
    t.SetParent(parent);
    Reset(t);
}

// Searches depth first and returns the first match, or null. The starting transform itself is not
// tested. A child's whole subtree comes before its next sibling, so a deeper match under the first
// child wins over a second child of the same name.
Engine::Transform* TransformExtension::FindChildRecursive(Engine::Transform& t, const std::string& name) {
    for (int i = 0; i < t.ChildCount(); ++i) {
        Engine::Transform& child = t.GetChild(i);
        if (child.Name() == name) return &child;
        if (Engine::Transform* found = FindChildRecursive(child, name)) return found;
    }
    return nullptr;
}

Engine::Transform& TransformExtension::GetRoot(Engine::Transform& t) { return t.GetGameObject().Root().GetTransform(); }

// Direct children only, in index order. The list is a snapshot of non-owning pointers and does not
// follow later changes to the hierarchy.
std::vector<Engine::Transform*> TransformExtension::GetChildren(Engine::Transform& t) {
    std::vector<Engine::Transform*> out;
    for (int i = 0; i < t.ChildCount(); ++i) out.push_back(&t.GetChild(i));
    return out;
}

void TransformExtension::RemoveChildren(Engine::Transform& t) {
    // Looping over the snapshot keeps the walk independent of any change that destroying makes to
    // the child list.
    for (Engine::Transform* child : GetChildren(t)) Engine::Object::Destroy(&child->GetGameObject());
}

// The index goes to GetChild as it is; no range check is made here.
void TransformExtension::RemoveChildAt(Engine::Transform& t, int index) {
    Engine::Object::Destroy(&t.GetChild(index).GetGameObject());
}

void TransformExtension::CopyChildren(Engine::Transform& from, Engine::Transform& to) {
    // Because the list is taken before the first clone, passing the same transform as source and
    // target copies each original child once and does not go on to copy the copies.
    for (Engine::Transform* child : GetChildren(from))
        Engine::Instantiate(Engine::Ref<Engine::GameObject>(&child->GetGameObject()), &to.GetGameObject());
}
