#pragma once
// Canvases: the roots of widget trees, with the draw order between trees; canvas groups for fading and input.
//
// Draw and hit order: canvases of the screen-space overlay mode are on top of everything, above camera and
// world canvases; among canvases of one kind a higher sort order is on top, and at equal order the one found
// later in the object tree. A nested canvas with override sorting is its own layer with its own sort order;
// without it, it belongs to its parent's layer. Inside one layer later siblings draw over earlier ones.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/RectTransform.h"

namespace Engine {

class Camera;
namespace UI {
class Graphic;
}

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    using RequiredComponents = Requires<RectTransform>;

    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);
    // The camera of the camera mode (and for mapping a world canvas to the screen); without one a camera-mode
    // canvas behaves as an overlay.
    Ref<Camera> WorldCamera() const { return _worldCamera; }
    void SetWorldCamera(Ref<Camera> camera);
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d);

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value);

    // Canvas units to screen pixels (set directly or by a CanvasScaler).
    float ScaleFactor() const;
    void SetScaleFactor(float f);

    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // The canvas whose sort order this one draws with: itself when root or overriding, else its parent's.
    Canvas& SortingCanvas();
    // The effective render mode of the root (camera mode without a camera counts as overlay).
    RenderMode EffectiveRenderMode();
    Camera* EffectiveCamera();
    RectTransform& GetRectTransform() const;

    // Screen point of a world point on this canvas, and back (on the canvas plane).
    Vector2 WorldToScreen(Vector3 world);
    Vector3 ScreenToWorld(Vector2 screen);

    // Brings the layout up to date: the rectangles marked changed since the last update get their plain local
    // positions, the marked layout groups run (parents first), and root canvases follow the screen and their
    // camera. Does nothing when nothing changed.
    static void ForceUpdateCanvases();
    // Every live canvas (in no particular order).
    static const std::vector<Canvas*>& AllCanvases();

    // Every active and enabled canvas layer (root canvases and overriding nested ones), bottom first. The list
    // is kept until the tree next changes.
    static const std::vector<Canvas*>& LayersInDrawOrder();
    // The graphics of this layer in draw order (bottom first), nested non-overriding canvases included; kept
    // until the tree next changes.
    const std::vector<UI::Graphic*>& GraphicsInDrawOrder();
    // The graphics of this layer that may take a pointer, in draw order, each with the screen box outside which
    // it cannot be hit (a pixel beyond an engine image's or label's bounds; everywhere for other graphics); kept
    // until the tree or the geometry next changes.
    struct HitCandidate {
        UI::Graphic* graphic;
        float x0, y0, x1, y1;
        bool MayHit(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    };
    const std::vector<HitCandidate>& HitCandidates();
    // True when every hit candidate is an engine image or label, whose hits depend on the tree and the geometry
    // only (valid after HitCandidates()).
    bool HitsFollowTheTree() const { return _hitsFollowTheTree; }

private:
    // A setting that changes the canvas's size or place changed.
    void SettingChanged();

    std::uint64_t _graphicsStructure = 0;  // when _graphics was gathered
    std::vector<UI::Graphic*> _graphics;
    std::uint64_t _hitsGeometry = 0;  // when _hits was gathered
    std::vector<HitCandidate> _hits;
    bool _hitsFollowTheTree = true;
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1;
};

// Scales a root canvas to the screen against a reference resolution: the scale is the geometric blend of the
// width ratio and the height ratio (match 0 = width only, 1 = height only).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode Mode() const { return _mode; }
    void SetMode(ScaleMode mode);
    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 r);
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m);
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float f);
    // The scale for the current screen size.
    float ComputeScale() const;

private:
    void SettingChanged();
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _reference{1080, 1920};
    float _match = 0;
    float _scaleFactor = 1;
};

// Alpha and input switches for a subtree. Nested groups multiply their alpha and AND their switches, up to and
// including a group that ignores its parents.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = Mathf::Clamp01(a); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v);
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v);

    // The combined values for an object (1 / true when no group applies). Disabled groups do not count.
    static float AlphaFor(const GameObject& go);
    static bool InteractableFor(const GameObject& go);
    static bool BlocksRaycastsFor(const GameObject& go);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine
