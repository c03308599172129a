#pragma once
// The UI event system: turns touches into pointer events on objects.
//
// Hit testing, topmost first: canvas layers from the top of the draw order down (overlay canvases above camera
// and world canvases), inside a layer graphics from the last drawn back; then 2D colliders through every camera
// (highest depth first). A graphic is hit only when active and enabled, a raycast target, not under a canvas
// group that blocks no raycasts, inside its rectangle and inside its masks. Colliders count when enabled and
// on a layer in the camera's culling mask.
//
// Delivery, per pointer (a handler is the nearest object up the parents from the hit that has an active and
// enabled component implementing the handler interface):
//   press:   exit/enter for the new object under the pointer (enter before down), then down; the pressed
//            object is the down handler (else the click handler); the drag handler is remembered.
//   held:    exit/enter as the pointer moves; once it has moved the drag threshold from the press point, begin
//            drag (a pressed object that is not the drag handler then gets its up and no click), then drag for
//            every move.
//   release: up to the pressed object, then click when the pointer is over the pressed object's click handler,
//            else drop on the object under it while dragging, then end drag, then exit.
// Selection: a press selects the nearest select handler up from the hit (or nothing); the previous selection
// gets deselect.

#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Engine {

class Canvas;
class Collider2D;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector3 worldPosition;
    Canvas* canvas = nullptr;        // a UI hit
    Collider2D* collider = nullptr;  // a world hit
};

// One pointer's state, updated in place while the pointer is down (a handler may keep it with
// shared_from_this() to read the position on later frames).
class PointerEventData : public std::enable_shared_from_this<PointerEventData> {
public:
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that got the down (the one pressed)
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

namespace ExecuteEvents {
// True when go has an active and enabled component implementing H.
template <class H>
bool Handles(GameObject* go) {
    if (!go || !go->IsAlive() || !go->ActiveInHierarchy()) return false;
    for (const auto& c : go->Components())
        if (detail::ComponentCast<H>(c.get()) && c->IsAlive() && c->IsActiveAndEnabled()) return true;
    return false;
}
// The active and enabled components of go implementing H.
template <class H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!Handles<H>(go)) return out;
    for (const auto& c : go->Components())
        if (auto* h = detail::ComponentCast<H>(c.get()); h && c->IsAlive() && c->IsActiveAndEnabled()) out.push_back(h);
    return out;
}
// The nearest object from go up its parents that handles H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* o = go; o; o = o->Parent())
        if (Handles<H>(o)) return o;
    return nullptr;
}
// Calls fn on every handler of H on go (those present before the first call); false when there was none.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
    if (!Handles<H>(go)) return false;
    // Gathered first: a handler may change the object's components. Most objects have one or two handlers.
    H* few[4];
    size_t count = 0;
    std::vector<H*> many;
    for (const auto& c : go->Components()) {
        auto* h = detail::ComponentCast<H>(c.get());
        if (!h || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        if (count < 4) few[count++] = h;
        else many.push_back(h);
    }
    for (size_t i = 0; i < count; ++i) fn(*few[i]);
    for (H* h : many) fn(*h);
    return true;
}
// Execute on the nearest handler up from go; returns it (or null).
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}
}  // namespace ExecuteEvents

class EventSystem : public Component {
public:
    // The most recently enabled event system that is still active, or null.
    static EventSystem* Current();

    int PixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(int px) { _dragThreshold = px < 0 ? 0 : px; }

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* go);

    // Every hit at a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screen);

    // One frame of pointer processing over Input's touches (called by the input runner).
    void Process();
    // True while a pointer is down.
    bool AnyPointerDown() const { return !_pointers.empty(); }

    // Forgets the current event system and pointer state (engine reset).
    static void ResetState();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEnterExit(PointerEventData& data, GameObject* target);
    void Press(PointerEventData& data, GameObject* hit);
    void Release(PointerEventData& data, GameObject* hit, bool cancelled);
    void Drag(PointerEventData& data);

    int _dragThreshold = 10;
    Ref<GameObject> _selected;
    std::map<int, std::shared_ptr<PointerEventData>> _pointers;
};

}  // namespace Engine
