/*
 * Static helpers that change an engine transform in place, one property at a time. Setters of a
 * whole vector go straight to the transform's own setter, while the single-axis adders call the
 * three-axis adder of the same property with zero for the other two axes. The private helpers take
 * the property as a pair of member-function pointers, so one routine can serve position, scale and
 * angles alike. They share one static scratch vector, which ties the calls together even though
 * the class has no instances.
 */
#pragma once
// Transform helpers: setting or adding one axis (or all three) of the world position, local position, local
// scale and local Euler angles, and small hierarchy operations.

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

class TransformExtension {
public:
    // Replaces all three axes, so the old value is never read. Changing a single axis needs the
    // current value as well, to keep the other two.
    static void SetPosition(Engine::Transform& t, float x, float y, float z) { t.SetPosition({x, y, z}); }
    static void SetPositionX(Engine::Transform& t, float x);
    static void SetPositionY(Engine::Transform& t, float y);
    static void SetPositionZ(Engine::Transform& t, float z);
    // The base of the per-axis forms below: AddPositionX(t, 2) is AddPosition(t, 2, 0, 0). Zero is
    // the neutral argument for an axis that should stay as it is.
    static void AddPosition(Engine::Transform& t, float x, float y, float z);
    static void AddPositionX(Engine::Transform& t, float x) { AddPosition(t, x, 0, 0); }
    static void AddPositionY(Engine::Transform& t, float y) { AddPosition(t, 0, y, 0); }
    static void AddPositionZ(Engine::Transform& t, float z) { AddPosition(t, 0, 0, z); }

    static void SetLocalPosition(Engine::Transform& t, float x, float y, float z) { t.SetLocalPosition({x, y, z}); }
    static void SetLocalPositionX(Engine::Transform& t, float x);
    static void SetLocalPositionY(Engine::Transform& t, float y);
    static void SetLocalPositionZ(Engine::Transform& t, float z);
    static void AddLocalPosition(Engine::Transform& t, float x, float y, float z);
    static void AddLocalPositionX(Engine::Transform& t, float x) { AddLocalPosition(t, x, 0, 0); }
    static void AddLocalPositionY(Engine::Transform& t, float y) { AddLocalPosition(t, 0, y, 0); }
    static void AddLocalPositionZ(Engine::Transform& t, float z) { AddLocalPosition(t, 0, 0, z); }

    static void SetLocalScale(Engine::Transform& t, float x, float y, float z) { t.SetLocalScale({x, y, z}); }
    static void SetLocalScaleX(Engine::Transform& t, float x);
    static void SetLocalScaleY(Engine::Transform& t, float y);
    static void SetLocalScaleZ(Engine::Transform& t, float z);
    // The arguments are summands, not factors: adding 0.5 to a scale of 1 gives 1.5, and zero, not
    // one, leaves an axis unchanged.
    static void AddLocalScale(Engine::Transform& t, float x, float y, float z);
    static void AddLocalScaleX(Engine::Transform& t, float x) { AddLocalScale(t, x, 0, 0); }
    static void AddLocalScaleY(Engine::Transform& t, float y) { AddLocalScale(t, 0, y, 0); }
    static void AddLocalScaleZ(Engine::Transform& t, float z) { AddLocalScale(t, 0, 0, z); }

    static void SetEulerAngles(Engine::Transform& t, float x, float y, float z) { t.SetEulerAngles({x, y, z}); }
    static void SetEulerAnglesX(Engine::Transform& t, float x);
    static void SetEulerAnglesY(Engine::Transform& t, float y);
    static void SetEulerAnglesZ(Engine::Transform& t, float z);
    // Adds to the angles axis by axis, which in general is not the same as applying a second
    // rotation after the current one.
    static void AddEulerAngles(Engine::Transform& t, float x, float y, float z);
    static void AddEulerAnglesX(Engine::Transform& t, float x) { AddEulerAngles(t, x, 0, 0); }
    static void AddEulerAnglesY(Engine::Transform& t, float y) { AddEulerAngles(t, 0, y, 0); }
    static void AddEulerAnglesZ(Engine::Transform& t, float z) { AddEulerAngles(t, 0, 0, z); }

    static void SetLocalEulerAngles(Engine::Transform& t, float x, float y, float z) { t.SetLocalEulerAngles({x, y, z}); }
    static void SetLocalEulerAnglesX(Engine::Transform& t, float x);
    static void SetLocalEulerAnglesY(Engine::Transform& t, float y);
    static void SetLocalEulerAnglesZ(Engine::Transform& t, float z);
    static void AddLocalEulerAngles(Engine::Transform& t, float x, float y, float z);
    static void AddLocalEulerAnglesX(Engine::Transform& t, float x) { AddLocalEulerAngles(t, x, 0, 0); }
    static void AddLocalEulerAnglesY(Engine::Transform& t, float y) { AddLocalEulerAngles(t, 0, y, 0); }
    static void AddLocalEulerAnglesZ(Engine::Transform& t, float z) { AddLocalEulerAngles(t, 0, 0, z); }

    // Local position zero, rotation none, scale one.
    static void Reset(Engine::Transform& t);
    static void SetParentAndReset(Engine::Transform& t, Engine::Transform* parent);
    // A descendant by name, depth first; null when there is none.
    static Engine::Transform* FindChildRecursive(Engine::Transform& t, const std::string& name);
    // Returns a reference, so there is always a result and no null to test for, unlike
    // FindChildRecursive.
    static Engine::Transform& GetRoot(Engine::Transform& t);
    // The direct children in order.
    static std::vector<Engine::Transform*> GetChildren(Engine::Transform& t);
    static void RemoveChildren(Engine::Transform& t);
    // Out of range: IndexOutOfRangeException.
    static void RemoveChildAt(Engine::Transform& t, int index);
    // Copies of the direct children (made from templates) under another parent.
    static void CopyChildren(Engine::Transform& from, Engine::Transform& to);

private:
    using Getter = Engine::Vector3 (Engine::Transform::*)() const;
    using Setter = void (Engine::Transform::*)(Engine::Vector3);
    // Assembles the new value in _vector3: one axis replaced, or all three added to.
    static void SetAxis(Engine::Transform& t, Getter get, Setter set, float Engine::Vector3::*axis, float value);
    // get and set must name the same property; a mixed pair compiles, since the pointer types
    // match, but would write one property's value into another.
    static void Add(Engine::Transform& t, Getter get, Setter set, Engine::Vector3 delta);

    // Scratch space for the two helpers above, with no meaning between calls. Being static and
    // inline, it is one object for the whole program, so these helpers must not run on two threads
    // at once.
    static inline Engine::Vector3 _vector3{};
};
