/*
 * Turns the frame's touches into pointer, drag, drop and selection events on game objects. Process
 * brings the canvases up to date, finds what lies under each touch and, by its phase, runs the
 * press, drag or release step. Those steps share one PointerEventData per finger, kept from the
 * first touch to the release, which carries the press target, drag target and hovered objects
 * across frames. Handlers run in the middle of these steps and may destroy objects or switch the
 * system off, so references are read again after calls.
 */
#include "platform/engine/EventSystem.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Find.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/UiGraphics.h"

namespace Engine {

namespace {
// Kept in the order of enabling, which Current relies on.
std::vector<Ref<EventSystem>>& EnabledSystems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}
}  // namespace

EventSystem* EventSystem::Current() {
    auto& list = EnabledSystems();
    // Dead references go first, so the loop below can dereference every entry.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<EventSystem>& e) { return !e; }), list.end());
    // The latest enabled system wins: with A enabled before B, B answers until it is disabled,
    // then A.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) return it->Get();
    return nullptr;
}

void EventSystem::OnEnable() {
    Input::EnsureRunner();
    EnabledSystems().push_back(Ref<EventSystem>(this));
}

void EventSystem::OnDisable() {
    auto& list = EnabledSystems();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<EventSystem>& e) { return !e || e.Get() == this; }),
               list.end());
    // Held pointers are forgotten without up, exit or end-drag events.
    _pointers.clear();
}

void EventSystem::ResetState() { EnabledSystems().clear(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (_selected.Get() == go) return;
    GameObject* old = _selected.Get();
    // Stored before either handler runs, so OnDeselect already sees the new selection.
    _selected = Ref<GameObject>(go);
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

namespace {
// The last answer of RaycastAll, kept for a finger held still while nothing changes (when the answer depends on
// the tree and the geometry only: engine images and labels, no cameras and so no colliders).
struct RaycastMemo {
    bool valid = false;
    Vector2 point;
    std::uint64_t geometry = 0;
    std::vector<RaycastResult> results;
};
RaycastMemo& Memo() {
    static RaycastMemo memo;
    return memo;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
    RaycastMemo& memo = Memo();
    // One counter is enough, because a structure change advances the geometry counter too.
    if (memo.valid && memo.point == screen && memo.geometry == detail::Changes::geometry) return memo.results;
    std::vector<RaycastResult> out;
    bool followsTheTree = true;
    const std::vector<Canvas*>& layers = Canvas::LayersInDrawOrder();
    // Layers and their candidates are listed bottom first; walking both backwards puts the topmost
    // graphic at the front of the result, where Process takes its hit.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Canvas* canvas = *it;
        const std::vector<Canvas::HitCandidate>& candidates = canvas->HitCandidates();
        followsTheTree = followsTheTree && canvas->HitsFollowTheTree();
        for (auto h = candidates.rbegin(); h != candidates.rend(); ++h) {
            if (!h->MayHit(screen)) continue;  // the graphic's own test decides inside the box
            UI::Graphic* g = h->graphic;
            if (!g->Raycast(screen)) continue;
            RaycastResult r;
            r.gameObject = Ref<GameObject>(&g->GetGameObject());
            r.worldPosition = canvas->ScreenToWorld(screen);
            r.canvas = canvas;
            out.push_back(r);
        }
    }
    // Colliders are appended after the graphics, so one becomes the front result only when no
    // graphic was hit.
    auto cameras = Camera::AllCameras();
    std::vector<Collider2D*> seen;
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Vector3 world = (*it)->ScreenToWorldPoint({screen.x, screen.y, 0});
        for (Collider2D* c : Physics2D::OverlapPointAll(world.XY())) {
            if (!(*it)->Sees(c->GetGameObject())) continue;
            // A collider seen by several cameras is listed once, with the position from the first
            // camera visited.
            if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            RaycastResult r;
            r.gameObject = Ref<GameObject>(&c->GetGameObject());
            r.worldPosition = {world.x, world.y, c->GetTransform().Position().z};
            r.collider = c;
            out.push_back(r);
        }
    }
    // A single camera rules out reuse, even if no collider was under the point: a later call must
    // query the physics again.
    memo.valid = followsTheTree && cameras.empty();
    if (memo.valid) {
        memo.point = screen;
        memo.geometry = detail::Changes::geometry;
        memo.results = out;
    } else {
        memo.results.clear();
    }
    return out;
}

// Moves the hover from the object last entered to the target, sending exits from the inside out
// and then enters for the objects newly covered. A null target ends the hover altogether.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* target) {
    GameObject* current = data.pointerEnter.Get();
    // With one side missing there is no shared ancestor to keep, so everything in the hovered list
    // exits. If the old object was destroyed, its surviving ancestors exit here and may be entered
    // again below.
    if (!target || !current) {
        // Iterates over a copy, so a handler that changes the list cannot upset the loop.
        for (auto& h : std::vector<Ref<GameObject>>(data.hovered))
            if (h) ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
        data.pointerEnter.Reset();
        if (!target) return;
    }
    if (data.pointerEnter.Get() == target) return;
    // The nearest object that both chains share stays hovered.
    GameObject* common = nullptr;
    // For example, moving from A/B/C to A/D finds A: C and B exit, D enters, and A hears nothing.
    // Without a shared object both chains are walked up to their roots.
    for (GameObject* a = data.pointerEnter.Get(); a && !common; a = a->Parent())
        for (GameObject* b = target; b; b = b->Parent())
            if (a == b) {
                common = a;
                break;
            }
    for (GameObject* a = data.pointerEnter.Get(); a && a != common; a = a->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(a, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        std::erase_if(data.hovered, [a](const Ref<GameObject>& h) { return !h || h.Get() == a; });
    }
    data.pointerEnter = Ref<GameObject>(target);
    // The chain is collected before any handler runs, so reparenting inside OnPointerEnter does
    // not change which objects are entered.
    std::vector<GameObject*> entering;
    for (GameObject* b = target; b && b != common; b = b->Parent()) entering.push_back(b);
    for (GameObject* b : entering) {
        if (!b->IsAlive()) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(b, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(b);
    }
}

// Starts a gesture: records where it began, updates hover and selection, and fixes the press and
// drag targets that Drag and Release will use.
void EventSystem::Press(PointerEventData& data, GameObject* hit) {
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.eligibleForClick = true;
    data.dragging = false;
    data.delta = {};
    HandleEnterExit(data, hit);

    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // A null selectable clears the selection, so pressing something that cannot be selected
    // deselects the old object.
    SetSelectedGameObject(selectable);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // When nothing took the down event, the click handler counts as pressed; otherwise Release
    // would have nothing to match and no click could follow.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    data.pointerPress = Ref<GameObject>(pressed);
    data.rawPointerPress = Ref<GameObject>(hit);
    // The drag target is chosen at the press and stays the same wherever the finger goes.
    data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(hit));
}

void EventSystem::Drag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        // Distance is measured from the press point, not per frame, so slow movement adds up. With
        // a threshold of 10, a distance of 9 waits and exactly 10 starts the drag.
        const float moved = (data.position - data.pressPosition).Magnitude();
        if (data.useDragThreshold && moved < static_cast<float>(_dragThreshold)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // When another object takes the drag, such as a list around a pressed button, the pressed
        // one gets its up event now and loses the click. If both are the same object, the press
        // stays.
        if (data.pointerPress && data.pointerPress.Get() != drag) {
            GameObject* pressed = data.pointerPress.Get();
            ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
        // OnBeginDrag or OnPointerUp may have destroyed or cleared the drag target.
        if (!data.pointerDrag) return;
    }
    // A finger resting in mid-drag sends no OnDrag, though the drag goes on.
    if (data.delta.SqrMagnitude() > 0)
        ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Ends a gesture in a fixed order: up, then click or drop, then end of drag, then exits. A
// cancelled touch skips click and drop but still gets the others, so handlers can undo their
// pressed or dragging state.
void EventSystem::Release(PointerEventData& data, GameObject* hit, bool cancelled) {
    GameObject* pressed = data.pointerPress.Get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Read again because OnPointerUp may have destroyed the pressed object.
    pressed = data.pointerPress.Get();
    // A click needs the release to resolve to the same handler as the press: sliding off a button
    // before lifting gives none. A drop is tried only when there was no click.
    if (!cancelled && pressed && pressed == clickHandler && data.eligibleForClick) {
        ++data.clickCount;
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (!cancelled && data.dragging && data.pointerDrag) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    if (data.dragging && data.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.pointerDrag.Reset();
    // A lifted finger hovers over nothing, so every object still hovered gets its exit.
    HandleEnterExit(data, nullptr);
}

void EventSystem::Process() {
    // Must come before the raycasts, which would otherwise test against outdated rectangles.
    Canvas::ForceUpdateCanvases();
    // With no touches but pointers left over, the pass goes on so that the clean-up at the end can
    // drop them.
    if (Input::Touches().empty() && _pointers.empty()) return;
    // A copy: handlers may inject input or reset it. Up to four touches are copied without an allocation.
    const std::vector<Touch>& live = Input::Touches();
    std::array<Touch, 4> few;
    std::vector<Touch> many;
    std::span<const Touch> touches;
    if (live.size() <= few.size()) {
        std::copy(live.begin(), live.end(), few.begin());
        touches = std::span<const Touch>(few.data(), live.size());
    } else {
        many = live;
        touches = many;
    }
    for (const Touch& t : touches) {
        // Handlers may switch the event system off (which clears the table): the local handle keeps it alive.
        std::shared_ptr<PointerEventData>& slot = _pointers[t.fingerId];
        // Created when a finger is first seen and reused until its touch ends, which lets Drag
        // compare with the position stored by Press.
        if (!slot) slot = std::make_shared<PointerEventData>();
        const std::shared_ptr<PointerEventData> held = slot;
        PointerEventData& data = *held;
        data.pointerId = t.fingerId;
        data.position = t.position;
        data.delta = t.deltaPosition;
        data.used = false;
        auto hits = RaycastAll(t.position);
        // Over empty space the result is a default one and the hit is null, which the steps below
        // accept.
        data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();
        switch (t.phase) {
            case TouchPhase::Began:
                Press(data, hit);
                break;
            case TouchPhase::Moved:
            // A still finger is processed too, since objects may move, appear or vanish beneath it
            // and change the hover.
            case TouchPhase::Stationary:
                HandleEnterExit(data, hit);
                Drag(data);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Release(data, hit, t.phase == TouchPhase::Canceled);
                break;
        }
        // The remaining touches of this frame are left unhandled.
        if (!IsAlive() || !IsActiveAndEnabled()) return;  // a handler switched the event system off
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) _pointers.erase(t.fingerId);
    }
    // Pointers that vanished without a release (input reset) are dropped.
    std::erase_if(_pointers, [&](const auto& entry) {
        // For example, with entries for fingers 0 and 1 and only finger 1 among the touches, entry
        // 0 is removed without any event.
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
    });
}

}  // namespace Engine
