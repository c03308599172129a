#pragma once
// Position, rotation and scale of an object relative to its parent. Rotation is kept as Euler angles in degrees;
// world values compose the parents' z rotation, scale and position (the 2D game rotates about z only).

#include "platform/engine/Changes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class Transform : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vector3 p) { Assign(_localPosition, p); }
    Vector3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 e) { Assign(_localEuler, e); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { Assign(_localScale, s); }

    Vector3 Position() const;  // world position
    void SetPosition(Vector3 world);
    float WorldRotationZ() const;  // degrees
    // World Euler angles: the parents' rotations are composed about z only, so x and y are the local ones.
    Vector3 EulerAngles() const { return {_localEuler.x, _localEuler.y, WorldRotationZ()}; }
    void SetEulerAngles(Vector3 world);
    Vector3 LossyScale() const;

    // Parent-space point of this transform's local point, and the reverse.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = false);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A descendant by name or by a "a/b/c" path of names; null when there is none.
    Transform* Find(std::string_view path) const;

    // True for a rectangle (RectTransform).
    bool IsRect() const { return _isRect; }

protected:
    bool _isRect = false;

private:
    static void Assign(Vector3& field, Vector3 value) {
        if (field == value) return;
        field = value;
        detail::GeometryChanged();
    }

    Vector3 _localPosition{};
    Vector3 _localEuler{};
    Vector3 _localScale = Vector3::One();
};

}  // namespace Engine
