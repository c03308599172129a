#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle.
//
// Layout rule: the anchors (0..1 fractions of the parent rectangle) give a reference area inside the parent;
// the element's size is that area's size plus sizeDelta, and its pivot sits at the point of the reference area
// chosen by the pivot fractions, moved by anchoredPosition. Equivalently offsetMin/offsetMax are the distances of
// the element's lower-left and upper-right corners from the lower-left and upper-right anchor points.
// A root canvas in a screen-space mode takes the screen's size divided by the canvas scale factor.
// Geometry is computed from the layout values on every query, so a resized parent is seen at once; the plain
// transform's local position is kept in step for code that reads it (world positions, tweens).

#include <array>
#include <cstdint>

#include "platform/engine/Transform.h"

namespace Engine {

class Canvas;
class GameObject;

namespace detail {
// Changes that the rectangle setters do not see (the tree, active and enabled states, components): the object's
// rectangle and subtree are brought in line, and the layout groups in it and on its parent run, at the next
// canvas update.
void MarkLayout(GameObject& go);
// The layout groups on the object run at the next canvas update (its children changed).
void MarkLayoutGroupOf(GameObject& go);
// True while a layout group places its children (their changes do not mark the group again).
bool LayoutPlacing();
struct LayoutPlacingScope {
    LayoutPlacingScope();
    ~LayoutPlacingScope();
    LayoutPlacingScope(const LayoutPlacingScope&) = delete;
    LayoutPlacingScope& operator=(const LayoutPlacingScope&) = delete;
};
}  // namespace detail

class RectTransform : public Transform {
public:
    RectTransform() { _isRect = true; }
    // The transform as a rectangle, or null (a flag test, not a dynamic cast).
    static RectTransform* Of(Transform* t) { return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr; }
    static const RectTransform* Of(const Transform* t) {
        return t && t->IsRect() ? static_cast<const RectTransform*>(t) : nullptr;
    }
    // The transform as a rectangle; std::bad_cast when it is a plain transform.
    static RectTransform& Require(Transform& t);

    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Moving the pivot keeps the anchored position, so the rectangle moves (as in the editor's raw mode).
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis from the current anchors (sizeDelta absorbs the anchors' share).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, inset from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in this element's own space: its origin is the pivot. Kept until the geometry next changes.
    Rect GetRect() const {
        if (_rectGeometry == detail::Changes::geometry) return _rect;
        return ComputeRect();
    }
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    // The rectangle in the parent's space (the parent's pivot is the origin; scale and rotation not applied).
    Rect RectInParent() const;
    // The local position the layout gives (the plain transform's local position after a sync).
    Vector3 LayoutLocalPosition() const;

    // World position of the point at normalized coordinates (0,0 lower left .. 1,1 upper right) of the rectangle.
    Vector3 WorldPoint(Vector2 normalized) const;
    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the rectangle in screen pixels (origin lower left); kept until the geometry
    // next changes.
    Rect ScreenRect() const {
        if (_screenRectGeometry == detail::Changes::geometry) return _screenRect;
        return ComputeScreenRect();
    }
    // A screen point in this rectangle's own space; false when the point cannot be mapped (no camera).
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Setting the local position sets the anchored position (and z).
    void SetLocalPosition(Vector3 p) override;

    // The root canvas this element is drawn on, or null.
    Canvas* RootCanvas() const;
    // Brings the plain local positions of this element and its ancestors in line with the layout.
    void SyncAncestors() const;
    // The same for this element and its whole subtree.
    void SyncTree() const;

private:
    friend class Canvas;
    friend void detail::MarkLayout(GameObject& go);
    // SyncTree that also marks the layout groups of the subtree (their rectangles may have changed size).
    void SyncSubtree() const;
    void SyncSelf() const;
    Rect ComputeRect() const;
    Rect ComputeScreenRect() const;
    Vector2 ParentSize() const;
    Vector2 ParentMin() const;
    bool RootCanvasLayout(Vector2& size, Vector3& position, float& scale) const;
    void Changed();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};
    float _z = 0;
    bool _syncQueued = false;  // waiting for the next canvas update
    mutable std::uint64_t _rectGeometry = 0;  // when _rect was computed
    mutable Rect _rect;
    mutable std::uint64_t _screenRectGeometry = 0;  // when _screenRect was computed
    mutable Rect _screenRect;
    mutable std::uint64_t _ancestorsSynced = 0;  // the geometry after this element's last SyncAncestors
    mutable std::uint64_t _rootCanvasStructure = 0;  // when _rootCanvas was looked up
    mutable Canvas* _rootCanvas = nullptr;
};

}  // namespace Engine
