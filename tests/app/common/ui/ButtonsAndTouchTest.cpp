/*
 * Drives buttons, a sprite touch area, the touch reader, the pinch scaler and the tap effect with
 * injected pointer input, and checks what they emit, show and play. Input is injected first and
 * takes effect in the Step after it, so the checks follow a step. The fixture fixes the screen at
 * 800 by 600 and the frame at 1/60 s, which lets screen points and repeat times be worked out by
 * hand. Button sounds end up in _sounds through a global hook, and click-and-repeat emissions end
 * up in _repeats as seconds since the press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/CommonDialogStandIns.h"
#include "app/common/ui/PinchScaler.h"
#include "app/common/ui/SpriteEvent.h"
#include "app/common/ui/TapEffect.h"
#include "app/common/ui/ToggleButton.h"
#include "app/common/ui/Touches.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Input;
using Engine::Ref;
using Engine::Vector2;
namespace UI = Engine::UI;

class ButtonsAndTouchTest : public TestSupport::EngineTest {
protected:
    // The base SetUp has to run first, because the canvas and the screen size belong to the engine
    // it prepares. The screen size is set before the canvas is made, so that layout and _centre
    // agree.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(800, 600);
        SetFrameStep(1.0 / 60.0);
        _canvas = UI::MakeCanvas("Canvas");
        // The hook is global and captures this fixture, so TearDown must empty it before the
        // fixture dies. Otherwise a later sound would write into a destroyed vector.
        UiSoundStandIn::Player = [this](const std::string& cue) { _sounds.push_back(cue); };
    }
    void TearDown() override {
        UiSoundStandIn::Player = {};
        // The platform is process-wide and the CommonTouch test changes it, so the value saved at
        // construction is put back for the tests that follow.
        Engine::Application::SetPlatform(_platform);
        EngineTest::TearDown();
    }
    // A button at the screen's centre with a label; the label exists before the button, so it is tinted too.
    template <class T = CommonButton>
    Ref<T> MakeButton() {
        // 200 by 100 around the centre covers x 300 to 500 and y 250 to 350, so _centre hits the
        // button and {20, 20} misses it.
        auto image = UI::MakeImage(_canvas, "Button", UI::Place::Center(200, 100));
        UI::MakeText(image, "Text", UI::Place::Fill(), "label");
        auto button = image->GetGameObject().AddComponent<T>();
        // Records the time of each emission relative to _downTime, which the pointer-down
        // subscription below sets. A test can therefore compare the entries with the 0.5 s delay
        // and the 0.1 s interval directly, whatever the clock showed at the press.
        button->OnClickAndLongTapRepeatAsObservable()
            .Subscribe([this] { _repeats.push_back(Engine::Time::GameTime() - _downTime); })
            .AddTo(button);
        button->OnPointerDownAsObservable()
            .Subscribe([this](const PointerEventPtr&) { _downTime = Engine::Time::GameTime(); })
            .AddTo(button);
        Step();  // started
        return button;
    }

    // Half of the 800 by 600 set in SetUp; the two must change together.
    const Vector2 _centre{400, 300};
    // Initialised when the fixture is constructed, before SetUp or a test body can switch the
    // platform.
    const Engine::RuntimePlatform _platform = Engine::Application::Platform();
    Ref<Engine::Canvas> _canvas;
    std::vector<std::string> _sounds;
    std::vector<float> _repeats;  // seconds after the press's first frame
    float _downTime = 0;
};

TEST_F(ButtonsAndTouchTest, AShortTapEmitsOnceAtTheClickWithTheClickSound) {
    auto button = MakeButton();
    int clicks = 0;
    button->OnClickAsObservable().Subscribe([&] { ++clicks; }).AddTo(button);
    Input::InjectPress(0, _centre);
    // 0.3 s stays short of the 0.5 s hold delay, so nothing has been emitted yet and the release
    // still counts as a short tap.
    StepSeconds(0.3);
    EXPECT_TRUE(_repeats.empty());
    Input::InjectRelease(0, _centre);
    Step();
    EXPECT_EQ(clicks, 1);
    // The single emission comes from the click at release, through the same stream that carries
    // the repeats of a held press.
    EXPECT_EQ(_repeats.size(), 1u);
    EXPECT_EQ(_sounds, std::vector<std::string>{"SE_ok001"});

    button->ClickSe.clear();  // silent, the streams still emit
    Input::InjectPress(0, _centre);
    Step();
    Input::InjectRelease(0, _centre);
    Step();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(_repeats.size(), 2u);
    EXPECT_EQ(_sounds.size(), 1u);
}

TEST_F(ButtonsAndTouchTest, AHeldPressRepeatsAfterHalfASecondThenEveryTenthAndNotAtRelease) {
    auto button = MakeButton();
    const float frame = 1.0f / 60.0f;
    Input::InjectPress(0, _centre);
    // The extra half frame keeps rounding from cutting the second one frame short.
    StepSeconds(1.0 + frame / 2);
    // Emissions fall on frames, so each may come up to one frame late. In the worst case the fifth
    // comes at about 0.517 + 4 * 0.117 = 0.983 s, still inside the second.
    ASSERT_GE(_repeats.size(), 5u);
    // The 1e-4 allows for float error in subtracting two clock values; the upper bound allows the
    // one frame by which a tick can be late.
    EXPECT_GE(_repeats[0], 0.5f - 1e-4f);
    EXPECT_LT(_repeats[0], 0.5f + frame);
    for (size_t i = 1; i < _repeats.size(); ++i) {
        const float gap = _repeats[i] - _repeats[i - 1];
        EXPECT_GE(gap, 0.1f - 1e-4f) << i;
        EXPECT_LT(gap, 0.1f + frame) << i;
    }
    // With no lateness the ticks are 0.5, 0.6, 0.7, 0.8, 0.9 and 1.0, so six is the most that
    // fits; a seventh would need 1.1 s.
    EXPECT_LE(_repeats.size(), 6u);
    // Taken before the release, so that an emission caused by the release itself would show up as
    // a difference.
    const size_t held = _repeats.size();
    Input::InjectRelease(0, _centre);
    Step(2);
    EXPECT_EQ(_repeats.size(), held) << "the click of a held press emits nothing";
    EXPECT_EQ(_sounds.size(), 1u) << "the click itself still sounds";
}

TEST_F(ButtonsAndTouchTest, LeavingTheButtonStopsTheRepeatsAndTheNextPressStartsOver) {
    auto button = MakeButton();
    Input::InjectPress(0, _centre);
    StepSeconds(0.72);
    const size_t beforeExit = _repeats.size();
    EXPECT_EQ(beforeExit, 3u);  // 0.5, 0.6, 0.7
    Input::InjectMove(0, {20, 20});
    Step();
    // Half a second outside, then half a second back inside: each is long enough for several ticks
    // at 0.1 s, so a watch that ran on or resumed would be noticed.
    StepSeconds(0.5);
    Input::InjectMove(0, _centre);  // back over the button while still down: no resumption
    StepSeconds(0.5);
    EXPECT_EQ(_repeats.size(), beforeExit);
    Input::InjectRelease(0, _centre);
    Step();
    // Cleared only after the release has been stepped, so that the next press is counted from
    // zero.
    _repeats.clear();
    Input::InjectPress(0, _centre);
    StepSeconds(0.4);
    EXPECT_TRUE(_repeats.empty()) << "the 0.5 s delay applies again";
    // 0.4 + 0.15 = 0.55 s, which is past the first tick at 0.5 and before the second at 0.6, hence
    // exactly one.
    StepSeconds(0.15);
    EXPECT_EQ(_repeats.size(), 1u);
}

TEST_F(ButtonsAndTouchTest, TintGreyOutAndDisablingDuringAPress) {
    auto button = MakeButton();
    auto image = button->GetComponent<UI::Image>();
    auto label = button->BaseTxt();
    ASSERT_TRUE(label);
    EXPECT_EQ(button->BaseImg(), image);
    EXPECT_EQ(button->GetNavigationMode(), CommonButton::NavigationMode::None);
    Input::InjectPress(0, _centre);
    // Long enough for the tint to have reached the pressed colour, yet below 0.5 s, so that no
    // repeat is emitted and _repeats can be expected empty later.
    StepSeconds(0.3);
    const Engine::Color pressed = button->Colors().pressedColor;
    EXPECT_EQ(image->Tint(), pressed);
    EXPECT_EQ(label->Tint(), pressed) << "every graphic under the button is tinted";
    // No Step follows before the tint is checked: disabling has to reset the colour inside the
    // call, not through a fade over later frames.
    button->SetEnabled(false);
    EXPECT_EQ(image->Tint(), button->Colors().normalColor) << "snaps to normal at once";
    EXPECT_FALSE(button->Enabled());
    Input::InjectRelease(0, _centre);
    Step();
    EXPECT_TRUE(_repeats.empty()) << "a disabled button takes no click and its watch skips its frames";
    button->SetEnabled(true);
    Step();

    // The argument is the interactable state, not the visibility of the overlay: false means
    // greyed out. Without an overlay assigned, the call must still store the flag.
    button->SetInteractableGrayout(false);  // no grey-out image: only the flag
    EXPECT_FALSE(button->InteractableGrayout());
    auto overlay = UI::MakeImage(button, "Grayout", UI::Place::Fill());
    button->_grayoutImage = overlay;
    // True hides the overlay and false shows it, the reverse of the argument.
    button->SetInteractableGrayout(true);
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf());
    button->SetInteractableGrayout(false);
    EXPECT_TRUE(overlay->GetGameObject().ActiveSelf());
    EXPECT_FALSE(button->Interactable());
}

TEST_F(ButtonsAndTouchTest, AToggleButtonSwitchesItsLookAndStaysClickable) {
    auto button = MakeButton<ToggleButton>();
    // The parts are assigned by hand after the button has started, and must all be in place before
    // Toggle picks a sprite and a text material from them.
    button->_targetImage = button->GetComponent<UI::Image>();
    button->_toggleOnSprite = std::make_shared<Engine::Sprite>("on", 4, 4);
    button->_toggleOffSprite = std::make_shared<Engine::Sprite>("off", 4, 4);
    button->_targetText = button->BaseTxt();
    button->_toggleOnTextMaterial = "outline-on";
    button->_toggleOffTextMaterial = "outline-off";
    button->Toggle(true);
    EXPECT_EQ(button->_targetImage->GetSprite()->Name(), "on");
    EXPECT_EQ(button->TextMaterial(), "outline-on");
    button->Toggle(false);
    EXPECT_EQ(button->_targetImage->GetSprite()->Name(), "off");
    EXPECT_EQ(button->TextMaterial(), "outline-off");
    // Clicked while toggled off, to show that the off look does not make the button ignore input.
    Input::InjectPress(0, _centre);
    Step();
    Input::InjectRelease(0, _centre);
    Step();
    EXPECT_EQ(_repeats.size(), 1u);
}

TEST_F(ButtonsAndTouchTest, SpriteEventsSeeEnterBeforeDownAndKeepTheEventUntilUp) {
    auto cam = GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    cam->GetTransform().SetLocalPosition({0, 0, -10});
    // An orthographic size is half the visible height, so 6 units span 600 pixels.
    cam->SetOrthographicSize(3);  // 100 pixels per unit
    auto sprite = GameObject::Create("TapArea");
    // 2 by 2 units at the origin cover the screen from x 300 to 500 and y 200 to 400.
    sprite->AddComponent<Engine::BoxCollider2D>()->SetSize({2, 2});
    auto events = sprite->AddComponent<SpriteEvent>();
    Step();
    EXPECT_TRUE(events->BoxCollider2D());
    std::vector<std::string> seen;
    // Both streams write to one list, so the order between them can be checked as well as the
    // counts. The press stream emits on enter and again on down, the begin stream on down only.
    events->OnTouchPressAsObservable().Subscribe([&](const Vector2& p) { seen.push_back("press " + std::to_string(int(p.x))); });
    events->OnTouchBeginAsObservable().Subscribe([&](const Vector2& p) { seen.push_back("begin " + std::to_string(int(p.x))); });

    Input::InjectPress(0, {410, 300});
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"press 410", "press 410", "begin 410"})) << "enter, then down";
    ASSERT_TRUE(events->EventData);
    EXPECT_EQ(events->EventData->position, Vector2(410, 300));
    Input::InjectRelease(0, {410, 300});
    Step();
    EXPECT_EQ(events->EventData, nullptr);

    seen.clear();
    // x 700 is 3 units right of the centre, well past the collider's edge at 1 unit.
    Input::InjectPress(0, {700, 300});  // beside the sprite, then sliding onto it
    Step();
    Input::InjectMove(0, {420, 300});
    Step();
    EXPECT_EQ(seen, std::vector<std::string>{"press 420"}) << "a finger sliding on delivers only enter";
    EXPECT_TRUE(events->EventData);
    Input::InjectRelease(0, {420, 300});
    Step();
    // EventData is cleared by an up delivered to this object. This press began elsewhere, so the
    // data from the enter outlives the release, and a non-null EventData does not prove that a
    // finger is down.
    EXPECT_TRUE(events->EventData) << "the up goes to the object the press began on";

    events->BoxCollider2D()->SetEnabled(false);
    seen.clear();
    Input::InjectPress(0, {400, 300});
    Step();
    EXPECT_TRUE(seen.empty()) << "a disabled collider lets touches through";
}

TEST_F(ButtonsAndTouchTest, CommonTouchReadsTheFirstTouchOrTheMouse) {
    // Selects the branch that reads touches. With none present the phase is -1 and the position
    // zero, so callers must test the phase before they use the position.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    EXPECT_EQ(Touches::CommonTouch::GetPhase(), -1);
    EXPECT_EQ(Touches::CommonTouch::GetPosition(), Engine::Vector3::Zero());
    Input::InjectPress(0, {10, 20});
    Step();
    EXPECT_EQ(Touches::CommonTouch::GetPhase(), 0);
    EXPECT_EQ(Touches::CommonTouch::GetPosition(), Engine::Vector3(10, 20, 0));
    Input::InjectMove(0, {15, 20});
    Step();
    EXPECT_EQ(Touches::CommonTouch::GetPhase(), 1);
    EXPECT_EQ(Touches::CommonTouch::GetDeltaPosition(), Engine::Vector3(5, 0, 0));
    // Press gave 0 and move gave 1; the release gives 3, and the touch is still reported in that
    // frame.
    Input::InjectRelease(0, {15, 20});
    Step();
    EXPECT_EQ(Touches::CommonTouch::GetPhase(), 3);

    // This platform makes IsEditor true, and the same injected pointer is now read as the mouse.
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    EXPECT_TRUE(Touches::CommonTouch::IsEditor());
    // Lets the frame of the earlier release pass; without it the phase would not be back at -1.
    Step();
    EXPECT_EQ(Touches::CommonTouch::GetPhase(), -1);
    Input::InjectPress(0, {100, 100});
    Step();
    EXPECT_EQ(Touches::CommonTouch::GetPhase(), 0);
    Input::InjectMove(0, {130, 90});
    Step();
    EXPECT_EQ(Touches::CommonTouch::GetPhase(), 1);
    // 130 - 100 and 90 - 100. On the mouse path a read uses the delta up: the second call in the
    // same frame gives zero, so a caller that needs the value twice must keep it.
    EXPECT_EQ(Touches::CommonTouch::GetDeltaPosition(), Engine::Vector3(30, -10, 0));
    EXPECT_EQ(Touches::CommonTouch::GetDeltaPosition(), Engine::Vector3::Zero());
    Input::InjectRelease(0, {130, 90});
    Step();
    EXPECT_EQ(Touches::CommonTouch::GetPhase(), 3);
}

TEST_F(ButtonsAndTouchTest, APinchZoomsWithinItsRangeAndEasesBackIntoTheLimitedRange) {
    auto grid = UI::MakeRect(_canvas, "Grid", UI::Place::Center(400, 400))->GetGameObject().AddComponent<UI::GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    auto wrapper = UI::MakeRect(_canvas, "Wrapper", UI::Place::Center(400, 400));
    auto pinch = GameObject::Create("Pinch")->AddComponent<Orvane::PinchScaler>();
    pinch->_content = grid;
    pinch->_wrapper = wrapper;
    // The wide range limits the scale during a pinch and in SetNewScale; the limited range is
    // where the scale settles after the fingers lift.
    pinch->_rangeScale = {0.5f, 3};
    pinch->_rangeLimitedScale = {1, 2};
    pinch->_tweenSecond = 0.2f;
    Step();
    // The fingers start 50 pixels apart, and that distance stands for the scale at the start of
    // the pinch.
    Input::InjectPress(1, {300, 300});
    Input::InjectPress(2, {350, 300});
    Step();
    EXPECT_TRUE(pinch->IsPinch());
    Input::InjectMove(1, {300, 300});
    // 200 / 50 asks for a scale of 4, which is clamped to the wide range's upper end of 3. The
    // cells then grow from 100 to 300, and the wrapper scales in x and y only.
    Input::InjectMove(2, {500, 300});  // four times the starting distance
    Step();
    EXPECT_FLOAT_EQ(pinch->Scale(), 3);
    EXPECT_EQ(grid->CellSize(), Vector2(300, 300));
    EXPECT_EQ(wrapper->LocalScale(), Engine::Vector3(3, 3, 1));
    Input::InjectRelease(1, {300, 300});
    Input::InjectRelease(2, {500, 300});
    float last = pinch->Scale();
    // 120 frames are 2 s, ten times the 0.2 s tween. The scale may only fall and must not drop
    // below 2, so an easing that overshoots would fail here.
    for (int i = 0; i < 120; ++i) {
        Step();
        EXPECT_LE(pinch->Scale(), last);
        EXPECT_GE(pinch->Scale(), 2.0f);
        last = pinch->Scale();
    }
    EXPECT_NEAR(pinch->Scale(), 2.0f, 0.01f);
    EXPECT_FALSE(pinch->IsPinch());
    // A scale set directly is clamped to the wide range, not the limited one: 10 becomes 3 and 0.1
    // becomes 0.5.
    pinch->SetNewScale(10);
    EXPECT_FLOAT_EQ(pinch->Scale(), 3);
    pinch->SetNewScale(0.1f);
    EXPECT_FLOAT_EQ(pinch->Scale(), 0.5f);
}

TEST_F(ButtonsAndTouchTest, ATapEffectPlaysOnceWhereThePointerWentDown) {
    Skeleton::SkeletonData data;
    data.name = "tap";
    data.animations = {{"tap_effect", 0.25f, {}}};
    // Must come before SetSkeletonData, which looks the data up by this name.
    Skeleton::SkeletonData::Register(data);
    auto cam = GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    cam->GetTransform().SetLocalPosition({0, 0, -10});
    cam->SetOrthographicSize(3);  // 100 pixels per unit
    auto effectObject = GameObject::Create("Effect");
    auto animation = effectObject->AddComponent<Skeleton::SkeletonAnimation>();
    animation->SetSkeletonData("tap");
    auto tap = GameObject::Create("TapEffect")->AddComponent<Orvane::TapEffect>();
    tap->_tapEffectAnimation = animation;
    tap->_animationName = "tap_effect";
    tap->_camera = cam;
    Step();
    EXPECT_FALSE(effectObject->ActiveSelf());
    Input::InjectPress(0, {500, 400});
    Step();
    ASSERT_TRUE(effectObject->ActiveSelf());
    const Engine::Vector3 at = effectObject->GetTransform().Position();
    // The press is 100 pixels right of and above the centre, and at 100 pixels per unit that is
    // world point (1, 1).
    EXPECT_NEAR(at.x, 1, 1e-4);
    EXPECT_NEAR(at.y, 1, 1e-4);
    auto entry = animation->AnimationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->AnimationName(), "tap_effect");
    // A looping entry would go on playing; the effect is hidden when this one ends after 0.25 s.
    EXPECT_FALSE(entry->Loop());
    // 0.2 s is inside the 0.25 s animation, and the next 0.2 s reach 0.4 s, past its end.
    StepSeconds(0.2);
    EXPECT_TRUE(effectObject->ActiveSelf()) << "held: no new tap, the effect plays on";
    StepSeconds(0.2);
    EXPECT_FALSE(effectObject->ActiveSelf()) << "hidden when the animation completes";
}
