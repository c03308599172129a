/*
 * Puts a sprite on an engine quad whose four corners can be moved. The public setters run
 * Initialize first, so they work even before Start. SetVertices stores corners only; SetSprite
 * pushes texture, corners and visibility to the quad.
 */
#include "app/common/ui/MeshSprite.h"

#include "platform/engine/GameObject.h"

void MeshSprite::Start() {
    ComponentBase::Start();
    Initialize();
}

void MeshSprite::Initialize() {
    // _meshRen is also the done flag and is set last: when no quad is found it stays null and the
    // next call looks again.
    if (_meshRen) return;
    _meshFilter = GetComponent<Engine::MeshQuad>();
    if (!_meshFilter) return;
    _verticesBase = _meshFilter->Vertices();
    _verticesWork = {};
    _meshRen = _meshFilter;
}

void MeshSprite::SetSprite(Engine::SpritePtr spr, float itemScale) {
    Initialize();
    _spr = std::move(spr);
    _itemScale = itemScale;
    const float s = _slotScale * itemScale;
    GetTransform().SetLocalScale({s, s, s});
    if (!_meshRen) return;
    if (_spr) {
        // An engine sprite is its whole texture: its rectangle starts at 0 and covers the texture.
        _meshRen->SetTexture(_spr);
        _meshRen->SetTextureOffset({0, 0});
        _meshRen->SetTextureScale({1, 1});
    }
    // Corner order is bottom-left, bottom-right, top-left, top-right, as in SpriteToMesh.
    _verticesWork[0] = {_btmL.x, _btmL.y, 0};
    _verticesWork[1] = {_btmR.x, _btmR.y, 0};
    _verticesWork[2] = {_topL.x, _topL.y, 0};
    _verticesWork[3] = {_topR.x, _topR.y, 0};
    _meshFilter->SetVertices(_verticesWork);
    _meshRen->SetRendererEnabled(_spr != nullptr);
}

void MeshSprite::SetVertices(Engine::Vector2 topL, Engine::Vector2 topR, Engine::Vector2 btmL, Engine::Vector2 btmR) {
    Initialize();
    _topL = topL;
    _topR = topR;
    _btmL = btmL;
    _btmR = btmR;
}

void MeshSprite::SetSlotScale(float slotScale) {
    Initialize();
    _slotScale = slotScale;
    GetTransform().SetLocalScale({slotScale, slotScale, slotScale});
}

MeshSprite::Mesh MeshSprite::SpriteToMesh(const Engine::SpritePtr& sprite) {
    Mesh mesh;
    if (!sprite) return mesh;
    // Half sizes, so the quad is centred: 200 pixels at 100 per unit give w = 1, corners from -1
    // to 1.
    const float w = sprite->Width() / sprite->PixelsPerUnit() * 0.5f;
    const float h = sprite->Height() / sprite->PixelsPerUnit() * 0.5f;
    mesh.vertices = {{-w, -h, 0}, {w, -h, 0}, {-w, h, 0}, {w, h, 0}};
    mesh.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Both triangles share the edge 1-2 and wind the same way.
    mesh.triangles = {0, 2, 1, 2, 3, 1};
    return mesh;
}
