#include "platform/engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/Camera.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/UiLayout.h"

namespace Engine {

namespace {
Canvas* EnabledCanvasOn(const GameObject& go) {
    for (auto& c : go.GetComponents<Canvas>())
        if (c->Enabled()) return c.Get();
    return nullptr;
}
}  // namespace

RectTransform& Canvas::GetRectTransform() const { return RectTransform::Require(GetTransform()); }

bool Canvas::IsRootCanvas() const {
    for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
        if (EnabledCanvasOn(*p)) return false;
    return true;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
        if (Canvas* c = EnabledCanvasOn(*p)) root = c;
    return *root;
}

Canvas& Canvas::SortingCanvas() {
    if (_overrideSorting) return *this;
    for (GameObject* p = GetGameObject().Parent(); p; p = p->Parent())
        if (Canvas* c = EnabledCanvasOn(*p); c && (c->_overrideSorting || c->IsRootCanvas())) return *c;
    return *this;
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas().ScaleFactor();
    if (auto scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) return scaler->ComputeScale();
    return _scaleFactor;
}

RenderMode Canvas::EffectiveRenderMode() {
    Canvas& root = RootCanvas();
    if (root._renderMode == RenderMode::ScreenSpaceCamera && !root._worldCamera) return RenderMode::ScreenSpaceOverlay;
    return root._renderMode;
}

Camera* Canvas::EffectiveCamera() {
    Canvas& root = RootCanvas();
    if (root._worldCamera) return root._worldCamera.Get();
    if (root._renderMode == RenderMode::WorldSpace) return Camera::Main();
    return nullptr;
}

Vector2 Canvas::WorldToScreen(Vector3 world) {
    if (EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return world.XY();
    Camera* cam = EffectiveCamera();
    return cam ? cam->WorldToScreenPoint(world).XY() : world.XY();
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) {
    if (EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return Vector3(screen);
    Camera* cam = EffectiveCamera();
    if (!cam) return Vector3(screen);
    const float planeZ = RootCanvas().GetTransform().Position().z;
    return cam->ScreenToWorldPoint({screen.x, screen.y, planeZ - cam->GetTransform().Position().z});
}

void Canvas::ForceUpdateCanvases() {
    std::vector<Ref<UI::LayoutGroup>> groups = FindObjectsOfType<UI::LayoutGroup>();
    // Parents first, so a group sees its children's sizes as they will be.
    auto depth = [](const Ref<UI::LayoutGroup>& g) {
        int d = 0;
        for (GameObject* p = g->GetGameObject().Parent(); p; p = p->Parent()) ++d;
        return d;
    };
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) { return depth(a) < depth(b); });
    for (auto& g : groups)
        if (g && g->IsActiveAndEnabled()) g->ApplyLayout();
    for (auto& c : FindObjectsOfType<Canvas>())
        if (c->IsRootCanvas()) c->GetRectTransform().SyncTree();
}

std::vector<Canvas*> Canvas::LayersInDrawOrder() {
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
        if (!c->IsRootCanvas() && !c->_overrideSorting) continue;
        const int rank = c->EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        entries.push_back({c, rank, c->_sortingOrder, index++});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.order < b.order;
    });
    std::vector<Canvas*> out;
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

std::vector<UI::Graphic*> Canvas::GraphicsInDrawOrder() {
    std::vector<UI::Graphic*> out;
    std::function<void(GameObject&)> visit = [&](GameObject& go) {
        if (!go.ActiveSelf()) return;
        if (&go != &GetGameObject()) {
            if (Canvas* c = EnabledCanvasOn(go); c && c->_overrideSorting) return;  // its own layer
        }
        for (auto& g : go.GetComponents<UI::Graphic>())
            if (g->Enabled()) out.push_back(g.Get());
        for (GameObject* child : go.Children()) visit(*child);
    };
    if (GetGameObject().ActiveInHierarchy()) visit(GetGameObject());
    return out;
}

float CanvasScaler::ComputeScale() const {
    if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
    if (_reference.x <= 0 || _reference.y <= 0 || Screen::Width() <= 0 || Screen::Height() <= 0) return 1;
    const float logW = std::log2(static_cast<float>(Screen::Width()) / _reference.x);
    const float logH = std::log2(static_cast<float>(Screen::Height()) / _reference.y);
    return std::exp2(logW + (logH - logW) * _match);
}

float CanvasGroup::AlphaFor(const GameObject& go) {
    float alpha = 1;
    for (const GameObject* o = &go; o; o = o->Parent()) {
        for (auto& g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            alpha *= g->_alpha;
            if (g->_ignoreParentGroups) return alpha;
        }
    }
    return alpha;
}

bool CanvasGroup::InteractableFor(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->Parent()) {
        for (auto& g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->_interactable) return false;
            if (g->_ignoreParentGroups) return true;
        }
    }
    return true;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->Parent()) {
        for (auto& g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->_blocksRaycasts) return false;
            if (g->_ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace Engine
