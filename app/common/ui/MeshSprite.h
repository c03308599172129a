#pragma once
// A sprite drawn on a deformable four-corner quad (the accessory slots of the dress-up screen). The corners set
// through SetVertices reach the quad at the next SetSprite; SetSprite(null, ...) hides the quad but still
// writes the corners. The object's scale is the slot scale times the item scale.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/ComponentBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/SpriteRenderer.h"

class MeshSprite : public Orvane::ComponentBase {
public:
    struct Mesh {
        std::vector<Engine::Vector3> vertices;
        std::vector<Engine::Vector2> uv;
        std::vector<int> triangles;
    };

    // Looks up the quad once (idempotent).
    void Initialize();
    void SetSprite(Engine::SpritePtr spr, float itemScale);
    void SetVertices(Engine::Vector2 topL, Engine::Vector2 topR, Engine::Vector2 btmL, Engine::Vector2 btmR);
    void SetSlotScale(float slotScale);
    void SetPlacementType(int placementType) {
        Initialize();
        _placementType = placementType;
    }
    // The sprite's own quad: its corners (z 0) in units, its UVs and two triangles.
    static Mesh SpriteToMesh(const Engine::SpritePtr& sprite);
    bool IsInitialized() const { return static_cast<bool>(_meshRen); }
    const Engine::SpritePtr& Sprite() const { return _spr; }

    // Authored by the scene builder.
    bool _isTuning = false;
    float _slotScale = 1;
    std::string _strOutput;

protected:
    void Start() override;

private:
    Engine::SpritePtr _spr;
    Engine::Vector2 _topL{-0.5f, 0.5f}, _topR{0.5f, 0.5f}, _btmL{-0.5f, -0.5f}, _btmR{0.5f, -0.5f};
    Engine::Ref<Engine::MeshQuad> _meshRen;  // the quad is both the mesh and its renderer
    Engine::Ref<Engine::MeshQuad> _meshFilter;
    std::array<Engine::Vector3, 4> _verticesWork{};
    std::array<Engine::Vector3, 4> _verticesBase{};
    int _placementType = 0;
    float _itemScale = 1;
};
