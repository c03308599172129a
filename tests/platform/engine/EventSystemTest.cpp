/*
 * Injects touches and checks which handlers the event system calls, and in what order, for UI
 * images, buttons, scroll views and 2D colliders. The recording components append "name.event" to
 * one shared list, and the tests compare that whole list. Injected input waits in a queue until
 * the next frame, so the pattern is inject, Step, then compare. The screen is 800 by 600 with its
 * origin at the lower left, which puts things placed at the canvas centre around (400, 300).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Find.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Lives outside the fixture so that the components can reach it. SetUp empties it for each test,
// and a test that compares several taps separately has to clear it in between.
std::vector<std::string> events;

// Taking the drag interfaces as well makes its object a drag target, so any move past the
// threshold adds drag entries. Tests that care only about taps use the smaller component below to
// keep their expected lists short.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData& d) override {
        Log("down");
        lastPress = d.pressPosition;
    }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData& d) override {
        Log("click");
        // Read during the call, because the pointer lets go of the pressed object once the release
        // is over.
        pressedOnClick = d.pointerPress.Get();
    }
    void OnBeginDrag(PointerEventData&) override { Log("begin-drag"); }
    void OnDrag(PointerEventData& d) override {
        Log("drag");
        lastDelta = d.delta;
    }
    void OnEndDrag(PointerEventData&) override { Log("end-drag"); }
    Vector2 lastPress, lastDelta;
    GameObject* pressedOnClick = nullptr;

private:
    void Log(const char* what) { events.push_back(Name() + "." + what); }
};

// Only takes taps: down, up and click.
class Tapper : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { events.push_back(Name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back(Name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back(Name() + ".click"); }
};

using Strings = std::vector<std::string>;

class EventSystemTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        events.clear();
        EngineTest::SetUp();
        // One canvas unit is one pixel at this size, so a 100 by 100 box placed at (-200, 0) from
        // the centre covers x from 150 to 250 and y from 250 to 350.
        Screen::SetSize(800, 600);
        canvas = UI::MakeCanvas("Canvas");
    }
    template <class T = Recorder>
    Ref<T> Box(UI::Parent parent, const std::string& name, UI::Place place) {
        // The pointer hits graphics, not bare components, so the handler is put on the object of
        // an image that covers the wanted area.
        auto image = UI::MakeImage(parent, name, place);
        return image->GetGameObject().template AddComponent<T>();
    }
    // Queues both ends of the tap before any frame runs, then gives the event system two frames to
    // deliver them. The list is not cleared here.
    void Tap(Vector2 p) {
        Input::InjectPress(0, p);
        Input::InjectRelease(0, p);
        Step(2);
    }
    Ref<Canvas> canvas;
};

TEST_F(EventSystemTest, ATapDeliversEnterDownUpClickExitInOrder) {
    auto box = Box(canvas, "box", UI::Place::Center(100, 100));
    Input::InjectPress(0, {400, 300});
    Step();
    EXPECT_EQ(events, (Strings{"box.enter", "box.down"}));
    EXPECT_EQ(box->lastPress, Vector2(400, 300));
    // About 5.4 pixels from the press: too little to start a drag and still inside the box, so the
    // release counts as a click. The exit follows because a lifted finger is over nothing.
    Input::InjectRelease(0, {405, 302});
    Step();
    EXPECT_EQ(events, (Strings{"box.enter", "box.down", "box.up", "box.click", "box.exit"}));
    EXPECT_EQ(box->pressedOnClick, &box->GetGameObject());
}

TEST_F(EventSystemTest, ReleasingElsewhereSendsUpToThePressedObjectAndNoClick) {
    // The two boxes cover x from 150 to 250 and from 550 to 650. The move of 400 pixels leaves a
    // and enters b, and is also long enough to start a drag, which belongs to the box that was
    // pressed and not to the one now under the finger.
    Box(canvas, "a", UI::Place::Center(100, 100, -200, 0));
    Box(canvas, "b", UI::Place::Center(100, 100, 200, 0));
    Input::InjectPress(0, {200, 300});
    Step();
    Input::InjectMove(0, {600, 300});
    Step();
    Input::InjectRelease(0, {600, 300});
    Step();
    // The press began on a (which also drags); it ends over b: a gets up and its drag ends, nobody a click.
    EXPECT_EQ(events, (Strings{"a.enter", "a.down", "a.exit", "b.enter", "a.begin-drag", "a.drag", "a.up",
                               "a.end-drag", "b.exit"}));
}

TEST_F(EventSystemTest, HandlersAreFoundUpTheParentsFromTheHitGraphic) {
    auto outer = Box<Tapper>(canvas, "outer", UI::Place::Center(300, 300));
    // Lies over the middle of the outer box, so the tap at (400, 300) hits this image first and
    // the search for a handler has to climb to its parent.
    auto label = UI::MakeImage(outer, "icon", UI::Place::Center(50, 50));  // a plain image, no handler
    Tap({400, 300});
    EXPECT_EQ(events, (Strings{"outer.down", "outer.up", "outer.click"}));
}

// Each case stacks boxes over (400, 300) on a canvas of its own and names the one box that may
// receive the tap. Since whole lists are compared, an event reaching any other box fails the case
// as well.
TEST_F(EventSystemTest, TheTopmostTargetTakesThePointer) {
    struct Case {
        const char* name;
        std::function<void(Ref<Canvas>)> build;
        std::string expected;
    };
    auto self = this;
    const Case cases[] = {
        {"later sibling", [&](Ref<Canvas> c) {
             // Both boxes cover the same area, so only the order of creation under one parent
             // tells them apart: the later one lies on top.
             self->Box<Tapper>(c, "first", UI::Place::Center(100, 100));
             self->Box<Tapper>(c, "second", UI::Place::Center(100, 100));
         }, "second"},
        {"child over parent", [&](Ref<Canvas> c) {
             auto parent = self->Box<Tapper>(c, "parent", UI::Place::Center(200, 200));
             self->Box<Tapper>(parent, "child", UI::Place::Center(50, 50));
         }, "child"},
        {"higher canvas order", [&](Ref<Canvas> c) {
             c->SetSortingOrder(5);
             self->Box<Tapper>(c, "high", UI::Place::Center(100, 100));
             // This canvas is created after the other, yet its order of 1 loses to 5: sorting
             // order counts before age. It is not a child of the case's canvas, so the clean-up
             // has to find it by name.
             auto low = UI::MakeCanvas("Low", 1);
             self->Box<Tapper>(low, "low", UI::Place::Center(100, 100));
         }, "high"},
        {"raycast target off", [&](Ref<Canvas> c) {
             self->Box<Tapper>(c, "under", UI::Place::Center(100, 100));
             auto over = self->Box<Tapper>(c, "over", UI::Place::Center(100, 100));
             over->GetComponent<UI::Image>()->SetRaycastTarget(false);
         }, "under"},
        {"group blocks no raycasts", [&](Ref<Canvas> c) {
             self->Box<Tapper>(c, "under", UI::Place::Center(100, 100));
             auto panel = UI::MakeRect(c, "panel", UI::Place::Fill());
             // The switch sits on the panel while the box below it is still a raycast target
             // itself, so this shows that the group's setting reaches its descendants.
             panel->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             self->Box<Tapper>(panel, "over", UI::Place::Center(100, 100));
         }, "under"},
        {"inactive object", [&](Ref<Canvas> c) {
             self->Box<Tapper>(c, "under", UI::Place::Center(100, 100));
             self->Box<Tapper>(c, "over", UI::Place::Center(100, 100))->GetGameObject().SetActive(false);
         }, "under"},
        {"outside a mask", [&](Ref<Canvas> c) {
             self->Box<Tapper>(c, "under", UI::Place::Center(100, 100));
             // The mask is a 10 by 10 area around (600, 300). The box inside it is large enough to
             // cover (400, 300), but that point lies outside the mask, so the tap falls through to
             // the box below.
             auto clip = UI::MakeRect(c, "clip", UI::Place::Center(10, 10, 200, 0));
             clip->GetGameObject().AddComponent<UI::RectMask2D>();
             self->Box<Tapper>(clip, "clipped", UI::Place::Center(1000, 1000));
         }, "under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = UI::MakeCanvas(std::string("Layer ") + c.name, 0);
        c.build(layer);
        events.clear();
        Tap({400, 300});
        EXPECT_EQ(events, (Strings{c.expected + ".down", c.expected + ".up", c.expected + ".click"}));
        // Whatever stayed behind would still cover (400, 300) and could take the next case's tap,
        // so both canvases go and the Step afterwards lets the destruction finish.
        Object::Destroy(&layer->GetGameObject());
        for (auto& other : FindObjectsOfType<Canvas>())
            if (other->Name() == "Low") Object::Destroy(&other->GetGameObject());
        Step();
    }
}

TEST_F(EventSystemTest, ANonInteractableGroupStopsButtonsButStillCatchesThePointer) {
    int clicks = 0, underneath = 0;
    UI::MakeButton(canvas, "under", UI::Place::Center(100, 100), "", [&] { ++underneath; });
    auto panel = UI::MakeRect(canvas, "panel", UI::Place::Fill());
    auto group = panel->GetGameObject().AddComponent<CanvasGroup>();
    // Created after the other button and inside the panel, so it lies on top. Switched off, it
    // must not click, but it must also keep the tap from reaching the button beneath: both
    // counters stay at 0.
    auto button = UI::MakeButton(panel, "ok", UI::Place::Center(100, 100), "OK", [&] { ++clicks; });
    group->SetInteractable(false);
    Tap({400, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(underneath, 0);
    EXPECT_FALSE(button->IsInteractable());
    Step();
    EXPECT_EQ(button->CurrentSelectionState(), UI::SelectionState::Disabled);
    group->SetInteractable(true);
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DraggingPastTheThresholdBeginsDragsAndEndsIt) {
    auto box = Box(canvas, "box", UI::Place::Center(400, 400));
    Input::InjectPress(0, {400, 300});
    Step();
    Input::InjectMove(0, {405, 300});  // under the 10 pixel threshold
    Step();
    EXPECT_EQ(events, (Strings{"box.enter", "box.down"}));
    // About 22 pixels from the press point, past the threshold: the begin and the first drag
    // arrive in the same frame.
    Input::InjectMove(0, {420, 310});
    Step();
    // The delta is measured from the previous frame's position, 430 - 420 = 10, and not from the
    // press.
    Input::InjectMove(0, {430, 310});
    Step();
    EXPECT_EQ(box->lastDelta, Vector2(10, 0));
    Step();  // held still: no drag event
    // The finger is still over the box, so it gets its click even after a drag, between the up and
    // the end of the drag.
    Input::InjectRelease(0, {430, 310});
    Step();
    EXPECT_EQ(events, (Strings{"box.enter", "box.down", "box.begin-drag", "box.drag", "box.drag", "box.up",
                               "box.click", "box.end-drag", "box.exit"}));
}

TEST_F(EventSystemTest, DraggingAScrollViewTakesThePressFromAButtonInside) {
    // The view shows 200 of 600 units, which leaves 400 to scroll. It covers y from 200 to 400,
    // and the item fills the upper half of that, so a press at (400, 350) lands on the button.
    auto scroll = UI::MakeScrollView(canvas, "list", UI::Place::Center(200, 200), {200, 600});
    int clicks = 0;
    auto button = UI::MakeButton(scroll->Content(), "item", UI::Place::Top(100), "Item", [&] { ++clicks; });
    scroll->SetMovementType(UI::ScrollRect::MovementType::Clamped);
    // Without this the content could glide on after the release and the exact positions below
    // would not hold.
    scroll->SetInertia(false);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // at the top
    Input::InjectPress(0, {400, 350});
    Step();
    EXPECT_TRUE(button->IsPointerDown());
    Input::InjectMove(0, {400, 450});
    Step();
    EXPECT_FALSE(button->IsPointerDown());  // the drag took the press
    Input::InjectRelease(0, {400, 450});
    Step();
    EXPECT_EQ(clicks, 0);
    // The finger went up by 100 and the content with it. Position 1 is the top, so the value is 1
    // - 100 / 400 = 0.75.
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 100, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4f);
    // Clamped: dragging far down stops at the bottom of the content.
    Input::InjectPress(0, {400, 300});
    Step();
    // A drag of 1700 pixels, far more than the 300 units left to scroll, so the position ends at
    // exactly 0.
    Input::InjectMove(0, {400, 2000});
    Step();
    Input::InjectRelease(0, {400, 2000});
    Step();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
    // Works in the other direction too: half of the 400 scrollable units is an offset of 200.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 200, 1e-3f);
}

TEST_F(EventSystemTest, AnElasticScrollViewStretchesPastItsEdgeAndSpringsBack) {
    // No movement type is set here: the first half of the test relies on a new scroll view being
    // elastic.
    auto scroll = UI::MakeScrollView(canvas, "list", UI::Place::Center(200, 200), {200, 600});
    scroll->SetInertia(false);
    Input::InjectPress(0, {400, 300});
    Step();
    Input::InjectMove(0, {400, 200});  // pulls the top of the content down, past the view's top
    Step();
    const float stretched = scroll->Content()->AnchoredPosition().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -100);  // resisted
    Input::InjectRelease(0, {400, 200});
    Step(30);
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 0, 1e-3f);

    // The content is back at 0 by now. With no limits the same drag moves it by the full -100, and
    // it stays there after the release.
    scroll->SetMovementType(UI::ScrollRect::MovementType::Unrestricted);
    Input::InjectPress(0, {400, 300});
    Step();
    Input::InjectMove(0, {400, 200});
    Step();
    Input::InjectRelease(0, {400, 200});
    Step(30);
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, -100, 1e-3f);
}

TEST_F(EventSystemTest, CollidersAreHitThroughTheCameraUnlessDisabledOrCovered) {
    auto cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->GetTransform().SetLocalPosition({0, 0, -10});
    // The size is half the visible height, so 6 units fill 600 pixels. With the camera at x = 0
    // and y = 0, the point (1, 1) appears at (400 + 100, 300 + 100).
    cam->SetOrthographicSize(3);  // 100 pixels per unit at 600 pixels high
    auto heroine = GameObject::Create("heroine");
    heroine->GetTransform().SetLocalPosition({1, 1, 0});
    auto box = heroine->AddComponent<BoxCollider2D>();
    box->SetSize({1, 2});
    heroine->AddComponent<Tapper>();
    auto coin = GameObject::Create("coin");
    coin->GetTransform().SetLocalPosition({-2, 0, 0});
    auto circle = coin->AddComponent<CircleCollider2D>();
    coin->AddComponent<Tapper>();

    EXPECT_EQ(cam->WorldToScreenPoint({1, 1, 0}).XY(), Vector2(500, 400));
    // The third value is the distance from the camera: from z = -10, a depth of 10 leads back to z
    // = 0.
    EXPECT_EQ(cam->ScreenToWorldPoint({500, 400, 10}), Vector3(1, 1, 0));
    EXPECT_EQ(Camera::Main(), cam.Get());

    // The box is 1 by 2 units around (500, 400), so it covers x from 450 to 550 and y from 300 to
    // 500.
    Tap({500, 480});  // inside the box (0.8 units up)
    Tap({200, 300});  // the coin's centre
    Tap({200 + 60, 300});  // outside the coin's 0.5 radius
    EXPECT_EQ(events, (Strings{"heroine.down", "heroine.up", "heroine.click", "coin.down", "coin.up", "coin.click"}));

    events.clear();
    box->SetEnabled(false);
    Tap({500, 400});
    EXPECT_TRUE(events.empty());
    box->SetEnabled(true);
    // A camera hits only the layers it sees: a UI camera elsewhere does not see the heroine's layer.
    auto uiCam = GameObject::Create("UI Camera")->AddComponent<Camera>();
    uiCam->SetDepth(5);
    uiCam->GetTransform().SetLocalPosition({1, 1, -10});  // would put the heroine under (400, 300)
    uiCam->SetCullingMask(1 << 5);
    Tap({400, 300});
    EXPECT_TRUE(events.empty());
    // All bits set means every layer. The main camera sees world point (0, 0) under (400, 300),
    // left of the heroine's box, so this hit can only come through the second camera.
    uiCam->SetCullingMask(-1);
    Tap({400, 300});
    EXPECT_EQ(events, (Strings{"heroine.down", "heroine.up", "heroine.click"}));
    // Removed first, so that (500, 400) is again a point where the main camera would hit the
    // heroine and the box on the canvas really has to win.
    Object::Destroy(&uiCam->GetGameObject());
    Step();
    events.clear();
    Box<Tapper>(canvas, "hud", UI::Place::Center(100, 100, 100, 100));  // UI over the heroine
    Tap({500, 400});
    EXPECT_EQ(events, (Strings{"hud.down", "hud.up", "hud.click"}));
    (void)circle;
}

TEST_F(EventSystemTest, TouchesChangePhaseFrameByFrame) {
    Input::InjectPress(3, {10, 20});
    EXPECT_EQ(Input::TouchCount(), 0);  // queued until the next frame
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Two moves within one frame become a single change: from (10, 20) to (20, 25), a delta of
    // (10, 5).
    Input::InjectMove(3, {15, 20});
    Input::InjectMove(3, {20, 25});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
    EXPECT_EQ(Input::MousePosition(), Vector3(20, 25, 0));

    // Multi-touch off: a second finger is ignored until it lifts.
    Input::SetMultiTouchEnabled(false);
    Input::InjectPress(4, {100, 100});
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    // Finger 4 is still down but was refused at its press, so switching multi-touch on again does
    // not let it in: the count further down is still 1.
    Input::SetMultiTouchEnabled(true);

    // Both are queued for one frame, yet the old touch must be seen as ended before the same
    // finger begins a new one.
    Input::InjectRelease(3, {20, 25});
    Input::InjectPress(3, {50, 50});  // a second press in the same frame waits one frame
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
    EXPECT_THROW(Input::GetTouch(1), Sys::IndexOutOfRangeException);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

class Keeper : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Takes shared ownership of the event data, so that it stays readable after the call and after
    // the finger has lifted.
    void OnPointerDown(PointerEventData& d) override { kept = d.shared_from_this(); }
    void OnPointerUp(PointerEventData&) override {}
    std::shared_ptr<PointerEventData> kept;
};

TEST_F(EventSystemTest, AKeptPointerFollowsTheFingerAndOutlivesTheRelease) {
    auto keeper = Box<Keeper>(canvas, "area", UI::Place::Fill());
    Input::InjectPress(2, {100, 100});
    Step();
    ASSERT_TRUE(keeper->kept);
    Input::InjectMove(2, {150, 120});
    Step();
    // The kept object is the one the event system goes on updating: its position follows the
    // finger, while the press position stays where the touch began.
    EXPECT_EQ(keeper->kept->position, Vector2(150, 120));
    EXPECT_EQ(keeper->kept->pressPosition, Vector2(100, 100));
    EXPECT_EQ(keeper->kept->pointerId, 2);
    EXPECT_EQ(keeper->kept->pointerPress.Get(), &keeper->GetGameObject());
    Input::InjectRelease(2, {150, 120});
    Step();
    EXPECT_FALSE(keeper->kept->pointerPress);  // released: still readable, no longer pressing
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtons) {
    int a = 0, b = 0;
    UI::MakeButton(canvas, "a", UI::Place::Center(100, 100, -200, 0), "", [&] { ++a; });
    UI::MakeButton(canvas, "b", UI::Place::Center(100, 100, 200, 0), "", [&] { ++b; });
    Input::InjectPress(0, {200, 300});
    Input::InjectPress(1, {600, 300});
    Step();
    // The fingers lift in the opposite order of their presses. The second one's click must come
    // while the first is still held, which shows that each finger has its own pressed object.
    Input::InjectRelease(1, {600, 300});
    Step();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    Input::InjectRelease(0, {200, 300});
    Step();
    EXPECT_EQ(a, 1);
}

}  // namespace
