/*
 * Computes sprite bounds and quad texture coordinates, and finds the 2D colliders under a world
 * point. For a point query, Physics2D filters and orders the colliders, the base collider converts
 * the point to local space, and the shape tests it around its own centre.
 */
#include "platform/engine/SpriteRenderer.h"

#include <algorithm>

#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics2D.h"

namespace Engine {

Vector2 SpriteRenderer::LocalSize() const {
    if (!_sprite) return {};
    // SetPixelsPerUnit keeps the divisor above zero. A 200 x 100 sprite at 100 pixels per unit
    // measures 2 x 1.
    return _sprite->Size() / _sprite->PixelsPerUnit();
}

Rect SpriteRenderer::WorldBounds() const {
    const Vector2 size = LocalSize();
    const Vector3 scale = GetTransform().LossyScale();
    const Vector3 p = GetTransform().Position();
    // A negative scale mirrors the sprite, so the absolute value keeps width and height from going
    // negative.
    const float w = size.x * std::abs(scale.x), h = size.y * std::abs(scale.y);
    return Rect{p.x - w / 2, p.y - h / 2, w, h};
}

Vector3 MeshQuad::Vertex(int index) const {
    if (index < 0 || index > 3) throw Sys::IndexOutOfRangeException("A quad has four vertices");
    return _vertices[static_cast<size_t>(index)];
}

void MeshQuad::SetVertex(int index, Vector3 v) {
    if (index < 0 || index > 3) throw Sys::IndexOutOfRangeException("A quad has four vertices");
    _vertices[static_cast<size_t>(index)] = v;
}

std::array<Vector2, 4> MeshQuad::TextureCoordinates() const {
    const Vector2 base[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    std::array<Vector2, 4> out;
    // Scale applies before offset: scale 0.5 with offset 0.25 maps 0..1 to 0.25..0.75.
    for (size_t k = 0; k < 4; ++k) out[k] = {base[k].x * _scale.x + _offset.x, base[k].y * _scale.y + _offset.y};
    return out;
}

bool Collider2D::OverlapPoint(Vector2 world) const {
    const Vector3 local = GetTransform().InverseTransformPoint(Vector3(world.x, world.y, GetTransform().Position().z));
    // The offset is subtracted in local space, so it turns and scales with the transform.
    return ContainsLocal(local.XY() - _offset);
}

bool BoxCollider2D::ContainsLocal(Vector2 p) const {
    return std::abs(p.x) <= _size.x / 2 && std::abs(p.y) <= _size.y / 2;
}

// Comparing squares avoids a square root; a point exactly on the rim counts as inside.
bool CircleCollider2D::ContainsLocal(Vector2 p) const { return p.SqrMagnitude() <= _radius * _radius; }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 world) {
    std::vector<Collider2D*> hits;
    for (auto& c : FindObjectsOfType<Collider2D>())
        if (c->IsActiveAndEnabled() && c->OverlapPoint(world)) hits.push_back(c.Get());
    std::reverse(hits.begin(), hits.end());  // later in the tree first at equal depth
    // Smaller z comes first. The sort must be stable, or it could undo the reversal among equal
    // depths.
    std::stable_sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vector2 world) {
    auto hits = OverlapPointAll(world);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace Engine
