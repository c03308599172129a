/*
 * Decides which canvas governs an object, converts points for its render mode, and brings marked
 * layout up to date. Setters raise change counters and, where size or place is affected, queue
 * work in one shared LayoutState; ForceUpdateCanvases drains it in rounds. Draw order is cached
 * against the structure counter and hit candidates against the geometry counter, each rebuilt on
 * the next request after a change. Scale, render mode and camera are taken from the root canvas,
 * so a nested canvas's own values for these have no effect while an enabled canvas stands above
 * it.
 */
#include "platform/engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/engine/Camera.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/UiLayout.h"

namespace Engine {

namespace {
// Null when the object has no canvas or only disabled ones, so the walks up the tree pass over a
// disabled canvas as if it were absent.
Canvas* EnabledCanvasOn(const GameObject& go) {
    return go.FindComponent<Canvas>([](const Canvas& c) { return c.Enabled(); });
}

// What the canvas update works on: every live canvas, the rectangles and layout groups marked since the last
// update, and what the last update saw of the screen and of the geometry.
struct LayoutState {
    std::vector<Canvas*> canvases;
    std::vector<Ref<RectTransform>> rects;
    std::vector<Ref<UI::LayoutGroup>> groups;
    // No real screen has size -1, so the first update counts as a resize and marks the live
    // canvases.
    int width = -1, height = -1;
    std::uint64_t geometry = 0;
    std::uint64_t layersStructure = 0;
    std::vector<Canvas*> layers;
};
LayoutState& Layout() {
    static LayoutState state;
    return state;
}

// A root object has depth 0 and its child 1; sorting groups by this number runs parents before
// children.
int Depth(const GameObject& go) {
    int d = 0;
    for (const GameObject* p = go.Parent(); p; p = p->Parent()) ++d;
    return d;
}

bool Live(const Component& c) { return c.IsAlive() && !detail::DestroyRequested(c); }
}  // namespace

namespace detail {

// The flag keeps a rectangle from being queued twice. The parent's layout groups are told even
// when the rectangle was already queued or the object has none, since a changed child can move its
// siblings.
void MarkLayout(GameObject& go) {
    if (auto* rt = RectTransform::Of(&go.GetTransform()); rt && !rt->_syncQueued) {
        rt->_syncQueued = true;
        Layout().rects.emplace_back(rt);
    }
    if (GameObject* parent = go.Parent()) MarkLayoutGroupOf(*parent);
}

void QueueLayoutGroup(UI::LayoutGroup& group) { Layout().groups.emplace_back(&group); }

void MarkLayoutGroupOf(GameObject& go) {
    go.FindComponent<UI::LayoutGroup>([](UI::LayoutGroup& g) {
        g.SetDirty();
        // Answering false keeps the search going, so each layout group on the object is marked and
        // not just the first.
        return false;
    });
}

}  // namespace detail

// The list holds plain pointers; the constructor and destructor add and remove the entry so that
// none outlives its canvas.
Canvas::Canvas() { Layout().canvases.push_back(this); }

Canvas::~Canvas() { std::erase(Layout().canvases, this); }

const std::vector<Canvas*>& Canvas::AllCanvases() { return Layout().canvases; }

void Canvas::SettingChanged() {
    detail::StructureChanged();
    detail::MarkLayout(GetGameObject());
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    SettingChanged();
}
void Canvas::SetWorldCamera(Ref<Camera> camera) {
    _worldCamera = std::move(camera);
    SettingChanged();
}
void Canvas::SetPlaneDistance(float d) {
    _planeDistance = d;
    SettingChanged();
}
void Canvas::SetScaleFactor(float f) {
    _scaleFactor = f > 0 ? f : 1;
    SettingChanged();
}
void Canvas::SetSortingOrder(int order) {
    _sortingOrder = order;
    // Sorting changes only the draw order, so no rectangle is marked for layout here.
    detail::StructureChanged();
}
void Canvas::SetOverrideSorting(bool value) {
    _overrideSorting = value;
    detail::StructureChanged();
}

RectTransform& Canvas::GetRectTransform() const { return RectTransform::Require(GetTransform()); }

bool Canvas::IsRootCanvas() const {
    for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
        if (EnabledCanvasOn(*p)) return false;
    return true;
}

// Each enabled canvas found further up replaces the previous one, so the topmost wins; with none
// above, the canvas is its own root.
Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
        if (Canvas* c = EnabledCanvasOn(*p)) root = c;
    return *root;
}

// Finds the canvas whose layer this one is drawn in. In a chain of root, plain A, overriding B and
// plain C, C answers B while A answers the root; plain canvases in between are passed over.
Canvas& Canvas::SortingCanvas() {
    if (_overrideSorting) return *this;
    for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
        if (Canvas* c = EnabledCanvasOn(*p); c && (c->_overrideSorting || c->IsRootCanvas())) return *c;
    return *this;
}

float Canvas::ScaleFactor() const {
    // This goes at most one step deep, because the canvas that RootCanvas returns has no enabled
    // canvas above it.
    if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas().ScaleFactor();
    // An enabled scaler on the root takes precedence over the canvas's own factor.
    if (auto scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) return scaler->ComputeScale();
    return _scaleFactor;
}

RenderMode Canvas::EffectiveRenderMode() {
    Canvas& root = RootCanvas();
    // Camera mode without a camera has nothing to project through, so it behaves as an overlay.
    if (root._renderMode == RenderMode::ScreenSpaceCamera && !root._worldCamera) return RenderMode::ScreenSpaceOverlay;
    return root._renderMode;
}

// An assigned camera is returned in any mode. Only world space falls back to the main camera, so
// callers must expect null.
Camera* Canvas::EffectiveCamera() {
    Canvas& root = RootCanvas();
    if (root._worldCamera) return root._worldCamera.Get();
    if (root._renderMode == RenderMode::WorldSpace) return Camera::Main();
    return nullptr;
}

Vector2 Canvas::WorldToScreen(Vector3 world) {
    // In an overlay, world units are screen pixels, so the point passes through unchanged; the
    // same is done when no camera is found.
    if (EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return world.XY();
    Camera* cam = EffectiveCamera();
    return cam ? cam->WorldToScreenPoint(world).XY() : world.XY();
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) {
    if (EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return Vector3(screen);
    Camera* cam = EffectiveCamera();
    if (!cam) return Vector3(screen);
    const float planeZ = RootCanvas().GetTransform().Position().z;
    // ScreenToWorldPoint adds the camera's z to the given z, so the difference lands the point on
    // the canvas plane: plane 100 and camera -10 pass 110, and -10 + 110 is 100.
    return cam->ScreenToWorldPoint({screen.x, screen.y, planeZ - cam->GetTransform().Position().z});
}

void Canvas::ForceUpdateCanvases() {
    LayoutState& state = Layout();
    const int width = Screen::Width(), height = Screen::Height();
    const bool resized = width != state.width || height != state.height;
    if (!resized && state.geometry == detail::Changes::geometry && state.rects.empty() && state.groups.empty()) return;
    state.width = width;
    state.height = height;
    if (resized) {
        for (Canvas* c : state.canvases)
            if (Live(*c)) detail::MarkLayout(c->GetGameObject());
    }
    // Rounds: marked subtrees are brought in line (which marks the groups in them), then the marked groups run,
    // parents first, so that a group sees its children's sizes as they will be; a group that resizes a child
    // marks the child's own groups for the next round.
    for (int round = 0; round < 64 && (!state.rects.empty() || !state.groups.empty()); ++round) {
        // Taking the queue out first lets marks made during this round collect for the next one.
        // If groups keep resizing each other, the loop stops after 64 rounds and the rest stays
        // queued for the next update.
        std::vector<Ref<RectTransform>> rects = std::move(state.rects);
        state.rects.clear();
        std::vector<RectTransform*> tops;  // marked rectangles without a marked ancestor
        for (auto& ref : rects) {
            RectTransform* rt = ref.Get();
            if (!rt || !rt->_syncQueued) continue;
            // A marked ancestor brings its whole subtree in line, so syncing this rectangle too
            // would repeat the work. The walk continues past unmarked ancestors, as the marked one
            // may be higher up.
            bool covered = false;
            for (Transform* p = rt->Parent(); p && !covered; p = p->Parent())
                if (auto* prt = RectTransform::Of(p); prt && prt->_syncQueued) covered = true;
            if (!covered) tops.push_back(rt);
        }
        // The flags are cleared only after the tops are chosen, because that choice reads the
        // ancestors' flags, and before the sync, so that a rectangle marked during it can be
        // queued again.
        for (auto& ref : rects)
            if (RectTransform* rt = ref.Get()) rt->_syncQueued = false;
        for (RectTransform* rt : tops) rt->SyncSubtree();

        std::vector<Ref<UI::LayoutGroup>> groups = std::move(state.groups);
        state.groups.clear();
        std::erase_if(groups, [](const Ref<UI::LayoutGroup>& g) { return !g || !g->_layoutDirty; });
        std::vector<std::pair<int, UI::LayoutGroup*>> order;
        for (auto& g : groups) order.emplace_back(Depth(g->GetGameObject()), g.Get());
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [depth, g] : order) {
            Ref<UI::LayoutGroup> alive(g);
            if (!alive || !g->_layoutDirty) continue;
            // Cleared before the layout runs, so a mark made while it runs is kept for the next
            // round. It also makes a group that was queued twice run once.
            g->_layoutDirty = false;
            if (!detail::DestroyRequested(*g) && g->IsActiveAndEnabled()) g->ApplyLayout();
        }
    }
    // A root canvas follows the screen, its camera and its parent: its own place is checked after any change.
    if (state.geometry != detail::Changes::geometry) {
        for (Canvas* c : state.canvases)
            if (Live(*c) && c->GetGameObject().ActiveInHierarchy() && c->IsRootCanvas()) c->GetRectTransform().SyncSelf();
    }
    // The counter is read again at the end so that geometry changes made by this update itself do
    // not cause another full pass on the next call.
    state.geometry = detail::Changes::geometry;
}

const std::vector<Canvas*>& Canvas::LayersInDrawOrder() {
    LayoutState& state = Layout();
    if (state.layersStructure == detail::Changes::structure) return state.layers;
    struct Entry {
        Canvas* canvas;
        int rank;
        int order;
        size_t index;
    };
    std::vector<Entry> entries;
    size_t index = 0;
    for (auto& ref : FindObjectsOfType<Canvas>()) {
        Canvas* c = ref.Get();
        if (!c->IsActiveAndEnabled()) continue;
        // A nested canvas without its own sorting is drawn within the canvas around it, so it is
        // no layer of its own.
        if (!c->IsRootCanvas() && !c->_overrideSorting) continue;
        // Overlays come after all other canvases whatever their sorting order: an overlay of order
        // 0 follows a camera canvas of order 5.
        const int rank = c->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        entries.push_back({c, rank, c->_sortingOrder, index++});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });
    state.layers.clear();
    for (auto& e : entries) state.layers.push_back(e.canvas);
    state.layersStructure = detail::Changes::structure;
    return state.layers;
}

const std::vector<UI::Graphic*>& Canvas::GraphicsInDrawOrder() {
    if (_graphicsStructure == detail::Changes::structure) return _graphics;
    std::vector<UI::Graphic*> out;
    // Walks parents before children and siblings in order: A with children B and C, where B holds
    // D, gives A, B, D, C. ActiveSelf is enough for each object because the walk starts only if
    // the canvas object is active in the hierarchy and stops at an inactive one.
    std::function<void(GameObject&)> visit = [&](GameObject& go) {
        if (!go.ActiveSelf()) return;
        // The canvas's own object is exempt, or a canvas that overrides sorting would end its own
        // walk at once.
        if (&go != &GetGameObject()) {
            if (Canvas* c = EnabledCanvasOn(go); c && c->_overrideSorting) return;  // its own layer
        }
        go.FindComponent<UI::Graphic>([&](UI::Graphic& g) {
            if (g.Enabled()) out.push_back(&g);
            return false;
        });
        for (GameObject* child : go.Children()) visit(*child);
    };
    if (GetGameObject().ActiveInHierarchy()) visit(GetGameObject());
    _graphics = std::move(out);
    _graphicsStructure = detail::Changes::structure;
    return _graphics;
}

void CanvasScaler::SettingChanged() {
    detail::StructureChanged();
    detail::MarkLayout(GetGameObject());
}
void CanvasScaler::SetMode(ScaleMode mode) {
    _mode = mode;
    SettingChanged();
}
void CanvasScaler::SetReferenceResolution(Vector2 r) {
    _reference = r;
    SettingChanged();
}
void CanvasScaler::SetMatchWidthOrHeight(float m) {
    // At 0 the scale follows the width alone, at 1 the height alone.
    _match = Mathf::Clamp01(m);
    SettingChanged();
}
void CanvasScaler::SetScaleFactor(float f) {
    _scaleFactor = f > 0 ? f : 1;
    SettingChanged();
}

const std::vector<Canvas::HitCandidate>& Canvas::HitCandidates() {
    if (_hitsGeometry == detail::Changes::geometry) return _hits;
    _hits.clear();
    _hitsFollowTheTree = true;
    for (UI::Graphic* g : GraphicsInDrawOrder()) {
        // A subclass may hit outside its rectangle: it is always asked.
        const bool engineClass = detail::IsExactly<UI::Image>(*g) || detail::IsExactly<UI::Text>(*g);
        // One graphic of another class clears the flag for the whole canvas.
        if (!engineClass) _hitsFollowTheTree = false;
        if (engineClass && !g->RaycastTarget()) continue;
        constexpr float kInf = std::numeric_limits<float>::infinity();
        // Infinite bounds contain every point, so the graphic's own test decides unless a usable
        // rectangle replaces them below.
        HitCandidate candidate{g, -kInf, -kInf, kInf, kInf};
        if (const RectTransform* rt = RectTransform::Of(&g->GetTransform()); engineClass && rt) {
            // Bounds without an area (a zero scale) decide nothing: the graphic's own test does.
            const Rect b = rt->ScreenRect();
            // Widens the box on each side so that a point on the edge still reaches the graphic's
            // exact test: x 10 with width 20 becomes 9 to 31.
            constexpr float kSlack = 1;
            if (b.width > 0 && b.height > 0)
                candidate = {g, b.x - kSlack, b.y - kSlack, b.x + b.width + kSlack, b.y + b.height + kSlack};
        }
        _hits.push_back(candidate);
    }
    _hitsGeometry = detail::Changes::geometry;
    return _hits;
}

float CanvasScaler::ComputeScale() const {
    if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    if (_reference.x <= 0 || _reference.y <= 0 || Screen::Width() <= 0 || Screen::Height() <= 0) return 1;
    const float logW = std::log2(static_cast<float>(Screen::Width()) / _reference.x);
    const float logH = std::log2(static_cast<float>(Screen::Height()) / _reference.y);
    // Blending logarithms makes doubling and halving cancel out. A screen of 2000 by 500 against a
    // reference of 1000 by 1000 gives logs 1 and -1; a match of 0.5 blends them to 0, so the scale
    // is 1, where a plain average would give 1.25.
    return std::exp2(logW + (logH - logW) * _match);
}

void CanvasGroup::SetInteractable(bool v) {
    _interactable = v;
    detail::StructureChanged();
}
void CanvasGroup::SetBlocksRaycasts(bool v) {
    _blocksRaycasts = v;
    detail::StructureChanged();
}
void CanvasGroup::SetIgnoreParentGroups(bool v) {
    _ignoreParentGroups = v;
    detail::StructureChanged();
}

// Multiplies the alphas of enabled groups from the object upwards: 0.5 inside 0.5 gives 0.25.
// Without a group the result is 1.
float CanvasGroup::AlphaFor(const GameObject& go) {
    float alpha = 1;
    for (const GameObject* o = &go; o; o = o->Parent()) {
        bool last = false;
        o->FindComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (!g.Enabled()) return false;
            alpha *= g._alpha;
            // The assignment ends both the search on this object and the walk up, after the
            // group's own alpha has been counted.
            return last = g._ignoreParentGroups;
        });
        if (last) return alpha;
    }
    return alpha;
}

namespace {
// The first enabled group up from the object that decides (answers false) or ignores its parents; true when none.
template <class F>
bool AllGroupsAllow(const GameObject& go, F allows) {
    for (const GameObject* o = &go; o; o = o->Parent()) {
        bool done = false, answer = true;
        o->FindComponent<CanvasGroup>([&](const CanvasGroup& g) {
            if (!g.Enabled()) return false;
            if (!allows(g)) {
                answer = false;
                return done = true;
            }
            // Reached only when the group allows, so a group that ignores its parents settles the
            // answer as true and a refusing group above it is not asked.
            return done = g.IgnoreParentGroups();
        });
        if (done) return answer;
    }
    return true;
}
}  // namespace

bool CanvasGroup::InteractableFor(const GameObject& go) {
    return AllGroupsAllow(go, [](const CanvasGroup& g) { return g._interactable; });
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& go) {
    return AllGroupsAllow(go, [](const CanvasGroup& g) { return g._blocksRaycasts; });
}

}  // namespace Engine
