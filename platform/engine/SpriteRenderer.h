#pragma once
// World-space drawing for cameras: sprites and textured quads. The window backend draws them through every
// camera, lower sorting order first, before the camera and overlay canvases.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace Engine {

class SpriteRenderer : public Component {
public:
    const SpritePtr& GetSprite() const { return _sprite; }
    void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    bool FlipX() const { return _flipX; }
    bool FlipY() const { return _flipY; }
    void SetFlip(bool x, bool y) {
        _flipX = x;
        _flipY = y;
    }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The sprite's size in world units (pixels / pixels per unit), before the transform's scale.
    Vector2 LocalSize() const;
    // The world-space bounds (centre on the transform, scale applied, rotation ignored).
    Rect WorldBounds() const;

private:
    SpritePtr _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
    int _sortingOrder = 0;
};

// The engine's four-vertex quad: local-space vertices in the order lower left, lower right, upper left, upper
// right (one unit wide around the origin by default), with texture coordinates (0,0), (1,0), (0,1), (1,1)
// under a texture offset and scale (a sprite's part of its texture, or a scrolling background).
class MeshQuad : public Component {
public:
    const std::array<Vector3, 4>& Vertices() const { return _vertices; }
    void SetVertices(const std::array<Vector3, 4>& v) { _vertices = v; }
    Vector3 Vertex(int index) const;
    void SetVertex(int index, Vector3 v);
    const SpritePtr& Texture() const { return _texture; }
    void SetTexture(SpritePtr texture) { _texture = std::move(texture); }
    Vector2 TextureOffset() const { return _offset; }
    void SetTextureOffset(Vector2 o) { _offset = o; }
    Vector2 TextureScale() const { return _scale; }
    void SetTextureScale(Vector2 s) { _scale = s; }
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    // The renderer switch (the component itself stays enabled).
    bool RendererEnabled() const { return _rendererEnabled; }
    void SetRendererEnabled(bool v) { _rendererEnabled = v; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Texture coordinates of the vertices (0..1 before offset and scale; v up).
    std::array<Vector2, 4> TextureCoordinates() const;

private:
    std::array<Vector3, 4> _vertices{Vector3{-0.5f, -0.5f, 0}, Vector3{0.5f, -0.5f, 0}, Vector3{-0.5f, 0.5f, 0},
                                     Vector3{0.5f, 0.5f, 0}};
    SpritePtr _texture;
    Vector2 _offset{};
    Vector2 _scale{1, 1};
    Color _color = Color::White();
    bool _rendererEnabled = true;
    int _sortingOrder = 0;
};

}  // namespace Engine
