#pragma once
// 2D colliders for pointer hits on world objects. A collider's shape sits in its object's local space (offset
// from the origin), so the transform's position, scale and z rotation apply.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Engine {

class Collider2D : public Component {
public:
    Vector2 Offset() const { return _offset; }
    void SetOffset(Vector2 o) { _offset = o; }
    // True when the world point lies inside the shape (whatever the enabled state).
    bool OverlapPoint(Vector2 world) const;

protected:
    virtual bool ContainsLocal(Vector2 local) const = 0;

private:
    Vector2 _offset{};
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 s) { _size = s; }

protected:
    bool ContainsLocal(Vector2 local) const override;

private:
    Vector2 _size{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }

protected:
    bool ContainsLocal(Vector2 local) const override;

private:
    float _radius = 0.5f;
};

class Physics2D {
public:
    // Active, enabled colliders containing the world point, nearest the camera first (lower z, then later in
    // the object tree).
    static std::vector<Collider2D*> OverlapPointAll(Vector2 world);
    static Collider2D* OverlapPoint(Vector2 world);
};

}  // namespace Engine
