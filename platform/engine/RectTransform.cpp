/*
 * Computes UI rectangles from anchors, pivot, anchored position and size delta, and copies the
 * resulting positions into the plain transform. The setters store a layout value and end in
 * Changed, which announces the new geometry, syncs the subtree and marks the parent's layout
 * groups. Rectangle queries recompute through the parent chain and keep their result until the
 * geometry counter moves. World and screen queries run SyncAncestors first, since they read the
 * plain transform. An element carrying a root canvas in a screen-space mode takes its layout from
 * the screen instead.
 */
#include "platform/engine/RectTransform.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

namespace Engine {

namespace detail {
namespace {
// A depth count rather than a flag, so the end of a nested scope does not end the outer one.
int placing = 0;
}
bool LayoutPlacing() { return placing > 0; }
LayoutPlacingScope::LayoutPlacingScope() { ++placing; }
LayoutPlacingScope::~LayoutPlacingScope() { --placing; }
}  // namespace detail

namespace {
const RectTransform* ParentRect(const RectTransform& rt) { return RectTransform::Of(rt.Parent()); }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

RectTransform& RectTransform::Require(Transform& t) {
    if (!t.IsRect()) throw std::bad_cast();
    return static_cast<RectTransform&>(t);
}

void RectTransform::SetAnchorMin(Vector2 v) { _anchorMin = v; Changed(); }
void RectTransform::SetAnchorMax(Vector2 v) { _anchorMax = v; Changed(); }
// Both anchors are stored before the one Changed call, so the subtree is never synced with a
// half-updated pair.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
    Changed();
}
void RectTransform::SetPivot(Vector2 v) { _pivot = v; Changed(); }
void RectTransform::SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; Changed(); }
void RectTransform::SetSizeDelta(Vector2 v) { _sizeDelta = v; Changed(); }

// With pivot 0.25, size delta 100 and anchored position 10 this gives 10 - 25 = -15, and OffsetMax
// gives 10 + 75 = 85.
Vector2 RectTransform::OffsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
}
Vector2 RectTransform::OffsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x), _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
}
// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and position
// 0, going from -50 to -30 gives size 80 and position 10, so OffsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    _sizeDelta = _sizeDelta - offset;
    _anchoredPosition = _anchoredPosition + Vector2{offset.x * (1 - _pivot.x), offset.y * (1 - _pivot.y)};
    Changed();
}
// The mirror case: the position moves by the pivot's share of the growth, which leaves OffsetMin
// where it was.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    _sizeDelta = _sizeDelta + offset;
    _anchoredPosition = _anchoredPosition + Vector2{offset.x * _pivot.x, offset.y * _pivot.y};
    Changed();
}

// With a parent 200 wide and anchors 0.25 to 0.75, the anchors already supply 100, so a size of
// 150 stores a delta of 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 ps = ParentSize();
    if (axis == Axis::Horizontal) _sizeDelta.x = size - ps.x * (_anchorMax.x - _anchorMin.x);
    else _sizeDelta.y = size - ps.y * (_anchorMax.y - _anchorMin.y);
    Changed();
}

// Both anchors collapse onto the edge, so sizeDelta is the whole size on that axis. For the right
// edge, inset 10, size 100 and pivot 0.5 the position is -10 - 50 = -60, which puts the right side
// 10 inside the parent. The other axis is untouched.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    if (vertical) {
        _anchorMin.y = _anchorMax.y = anchor;
        _sizeDelta.y = size;
        _anchoredPosition.y = fromEnd ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
    } else {
        _anchorMin.x = _anchorMax.x = anchor;
        _sizeDelta.x = size;
        _anchoredPosition.x = fromEnd ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
    }
    Changed();
}

// Returns false, with the outputs untouched, unless this very object carries a root canvas in a
// screen-space mode; callers then use the anchor layout. For an overlay on a 1920x1080 screen with
// scale factor 2, the size is 960x540 and the scale 2.
bool RectTransform::RootCanvasLayout(Vector2& size, Vector3& position, float& scale) const {
    Canvas* canvas = GetGameObject().FindComponent<Canvas>([](const Canvas&) { return true; });
    if (!canvas || !canvas->IsRootCanvas()) return false;
    const RenderMode mode = canvas->EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return false;
    const float sf = canvas->ScaleFactor();
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    size = screen / sf;
    Vector3 world;
    if (mode == RenderMode::ScreenSpaceOverlay) {
        world = {_pivot.x * screen.x, _pivot.y * screen.y, 0};
        scale = sf;
    } else {
        // Pixel offsets from the screen centre become world units through the camera's world size
        // per pixel, so a pivot of 0.5 lands on the camera's own x and y.
        Camera* cam = canvas->EffectiveCamera();
        const float wpp = cam->WorldPerPixel();
        const Vector3 cp = cam->GetTransform().Position();
        world = {cp.x + (_pivot.x - 0.5f) * screen.x * wpp, cp.y + (_pivot.y - 0.5f) * screen.y * wpp,
                 cp.z + canvas->PlaneDistance()};
        scale = sf * wpp;
    }
    // The target is in world terms, but the caller stores local values, so the parent's transform
    // is taken out again. A parent scale of zero cannot be divided out and leaves the scale as it
    // is.
    if (Transform* parent = Parent()) {
        position = parent->InverseTransformPoint(world);
        const float ps = parent->LossyScale().x;
        if (ps != 0) scale /= ps;
    } else {
        position = world;
    }
    return true;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* p = ParentRect(*this);
    if (!p) return {};
    const Rect r = p->GetRect();
    return {r.width, r.height};
}

Vector2 RectTransform::ParentMin() const {
    const RectTransform* p = ParentRect(*this);
    if (!p) return {};
    const Rect r = p->GetRect();
    return {r.x, r.y};
}

// The pivot is the origin of the rectangle: size 100 with pivot 0.25 starts at x = -25. ParentSize
// asks the parent's GetRect, so a stale chain is recomputed upwards.
Rect RectTransform::ComputeRect() const {
    Vector2 size;
    Vector3 pos;
    float scale = 1;
    if (!RootCanvasLayout(size, pos, scale)) {
        const Vector2 ps = ParentSize();
        size = {ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x, ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    }
    _rect = Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    _rectGeometry = detail::Changes::geometry;
    return _rect;
}

Rect RectTransform::RectInParent() const {
    const Rect r = GetRect();
    const Vector3 p = LayoutLocalPosition();
    return Rect{p.x + r.x, p.y + r.y, r.width, r.height};
}

// ParentMin is needed because local positions count from the parent's pivot, not its corner. In a
// parent 200 wide with pivot 0.5, anchors at 0 and anchored position 30 give -100 + 0 + 30 = -70.
Vector3 RectTransform::LayoutLocalPosition() const {
    Vector2 size;
    Vector3 pos;
    float scale = 1;
    if (RootCanvasLayout(size, pos, scale)) return pos;
    const Vector2 ps = ParentSize();
    const Vector2 pm = ParentMin();
    const Vector2 ref = Lerp(_anchorMin, _anchorMax, _pivot);
    return {pm.x + ps.x * ref.x + _anchoredPosition.x, pm.y + ps.y * ref.y + _anchoredPosition.y, _z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    _z = p.z;
    // While this rectangle replaces the plain transform, the copied position is not a layout request.
    if (&GetGameObject().GetTransform() != this) {
        Transform::SetLocalPosition(p);
        return;
    }
    // The difference to the present layout position goes into the anchored position, which inverts
    // the layout rule without solving for the anchors.
    const Vector3 current = LayoutLocalPosition();
    _anchoredPosition = _anchoredPosition + Vector2{p.x - current.x, p.y - current.y};
    Changed();
}

// The geometry is announced before the sync, or the sync would read rectangles cached under the
// old layout values. A rectangle that is not its object's transform stops there.
void RectTransform::Changed() {
    detail::GeometryChanged();
    if (&GetGameObject().GetTransform() != this) return;
    SyncSubtree();
    // A group that places this element sees its new size (unless the group itself is placing it).
    if (GameObject* parent = GetGameObject().Parent(); parent && !detail::LayoutPlacing()) detail::MarkLayoutGroupOf(*parent);
}

void RectTransform::SyncAncestors() const {
    // Nothing moved since the last time everything up from here was brought in line.
    if (_ancestorsSynced == detail::Changes::geometry) return;
    std::vector<RectTransform*> chain;
    for (Transform* t = const_cast<RectTransform*>(this); t; t = t->Parent())
        if (auto* rt = RectTransform::Of(t)) chain.push_back(rt);
    // Outermost first: a canvas layout converts through its parent's world transform, which must
    // already be right.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        RectTransform& rt = **it;
        Vector2 size;
        Vector3 pos;
        float scale = 1;
        if (rt.RootCanvasLayout(size, pos, scale)) {
            // The base class setter is named explicitly; the override would turn the position back
            // into an anchored position and call Changed again.
            rt.Transform::SetLocalPosition(pos);
            rt.SetLocalScale({scale, scale, scale});
        } else {
            rt.Transform::SetLocalPosition(rt.LayoutLocalPosition());
        }
    }
    // Read after the loop, because the writes above can move the counter themselves.
    _ancestorsSynced = detail::Changes::geometry;
}

void RectTransform::SyncSelf() const {
    auto* self = const_cast<RectTransform*>(this);
    Vector2 size;
    Vector3 pos;
    float scale = 1;
    if (RootCanvasLayout(size, pos, scale)) {
        self->Transform::SetLocalPosition(pos);
        self->SetLocalScale({scale, scale, scale});
    } else {
        self->Transform::SetLocalPosition(LayoutLocalPosition());
    }
}

// Parents are synced before their children. The descent stops at a child with a plain transform,
// so rectangles below it are not reached.
void RectTransform::SyncTree() const {
    SyncSelf();
    for (GameObject* child : GetGameObject().Children())
        if (auto* rt = RectTransform::Of(&child->GetTransform())) rt->SyncTree();
}

void RectTransform::SyncSubtree() const {
    SyncSelf();
    detail::MarkLayoutGroupOf(GetGameObject());
    for (GameObject* child : GetGameObject().Children())
        if (auto* rt = RectTransform::Of(&child->GetTransform())) rt->SyncSubtree();
}

// Without the sync, TransformPoint would use local positions from before the last layout change.
Vector3 RectTransform::WorldPoint(Vector2 n) const {
    SyncAncestors();
    const Rect r = GetRect();
    return TransformPoint({r.x + n.x * r.width, r.y + n.y * r.height, 0});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    return {WorldPoint({0, 0}), WorldPoint({0, 1}), WorldPoint({1, 1}), WorldPoint({1, 0})};
}

// The nearest canvas up the tree decides, and its root is the answer. A null result is cached too,
// until the structure counter moves.
Canvas* RectTransform::RootCanvas() const {
    if (_rootCanvasStructure == detail::Changes::structure) return _rootCanvas;
    _rootCanvas = nullptr;
    for (const GameObject* go = &GetGameObject(); go && !_rootCanvas; go = go->Parent())
        if (Canvas* c = go->FindComponent<Canvas>([](const Canvas&) { return true; })) _rootCanvas = &c->RootCanvas();
    _rootCanvasStructure = detail::Changes::structure;
    return _rootCanvas;
}

// Taking the extremes of all four corners keeps the bounds right for a rotated element. Without a
// canvas, world x and y count as pixels.
Rect RectTransform::ComputeScreenRect() const {
    Canvas* canvas = RootCanvas();
    const auto corners = GetWorldCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& c : corners) {
        const Vector2 s = canvas ? canvas->WorldToScreen(c) : c.XY();
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    _screenRect = Rect{x0, y0, x1 - x0, y1 - y0};
    _screenRectGeometry = detail::Changes::geometry;
    return _screenRect;
}

// A canvas in any mode but overlay needs a camera for the mapping; without one, local is left
// unchanged.
bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Canvas* canvas = RootCanvas();
    if (canvas && canvas->EffectiveRenderMode() != RenderMode::ScreenSpaceOverlay && !canvas->EffectiveCamera())
        return false;
    SyncAncestors();
    const Vector3 world = canvas ? canvas->ScreenToWorld(screen) : Vector3(screen);
    local = InverseTransformPoint(world).XY();
    return true;
}

// Tested in local space, so rotation and scale are accounted for. The borders are inclusive: a
// point on an edge shared by two elements is in both.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocal(screen, local)) return false;
    const Rect r = GetRect();
    return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

}  // namespace Engine
