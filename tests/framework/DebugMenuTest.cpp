// The framework's frame-rate overlay: its presenter shows the meter of the framework object every frame in the
// format "0.00", 0 without a meter; its view's root switch.

#include <gtest/gtest.h>

#include "framework/DebugMenuPresenter.h"
#include "framework/DebugMenuView.h"
#include "framework/OrvaneFramework.h"
#include "platform/engine/Find.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

namespace {

using Orvane::DebugMenuPresenter;
using Orvane::DebugMenuView;

// Fixes the frame length at 1/60 s before the engine boots, so the rates the tests expect can be
// worked out from the number of frames stepped.
class DebugMenuTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // Must be cleared before the base SetUp(), so that Boot() below comes after the frame step
        // is set.
        _bootInSetUp = false;
        EngineTest::SetUp();
        SetFrameStep(1.0 / 60.0);
        Boot();
    }
    // The overlay as a scene places it: a root with the value's text, the view and the presenter.
    Engine::Ref<DebugMenuView> PlaceOverlay() {
        auto canvas = Engine::UI::MakeCanvas("Overlay");
        auto root = Engine::UI::MakeRect(canvas, "FpsRoot", Engine::UI::Place::Center(200, 60));
        auto view = canvas->GetGameObject().AddComponent<DebugMenuView>();
        view->_fpsRoot = root->GameObjectRef();
        view->_fpsValue = Engine::UI::MakeText(root, "FpsValue", Engine::UI::Place::Fill(), "");
        canvas->GetGameObject().AddComponent<DebugMenuPresenter>()->_view = view;
        return view;
    }
};

TEST_F(DebugMenuTest, ThirtyFramesInHalfASecondOfRealTimeShowSixty) {
    auto framework = Orvane::OrvaneFramework::Instance();
    ASSERT_TRUE(framework);
    auto view = PlaceOverlay();
    // 29 frames take 29/60 = 0.483 s, still short of the half second a measurement needs. The 30th
    // reaches 0.5 s, and 30 / 0.5 = 60.
    Step(29);
    EXPECT_EQ(view->_fpsValue->GetText(), "0.00") << "no measurement before half a second";
    Step();
    EXPECT_EQ(view->_fpsValue->GetText(), "60.00");
    EXPECT_FLOAT_EQ(DebugMenuPresenter::CurrentFrameRate(), 60.0f);

    // Without the meter: 0.
    Engine::Object::Destroy(framework->FrameRate().Get());
    // The presenter needs frames to run after the meter is destroyed before it can replace the old
    // "60.00".
    Step(2);
    EXPECT_EQ(view->_fpsValue->GetText(), "0.00");
}

TEST_F(DebugMenuTest, WithoutTheFrameworkObjectTheOverlayShowsZero) {
    auto view = PlaceOverlay();
    // 40 frames are about 0.67 s, longer than one measurement takes, so the zero here is not just
    // the wait for a first value.
    Step(40);
    EXPECT_EQ(view->_fpsValue->GetText(), "0.00");
    EXPECT_FALSE(Engine::FindObjectOfType<Orvane::OrvaneFramework>()) << "the overlay creates no framework object";
}

TEST_F(DebugMenuTest, TheRootSwitchReadsTheRootAndWritesItWhenThereIsOne) {
    auto bare = Engine::GameObject::Create("Bare")->AddComponent<DebugMenuView>();
    EXPECT_FALSE(bare->FrameRateEnable()) << "no root";
    // Without a root there is no state to write, so the getter still answers false afterwards.
    bare->SetFrameRateEnable(true);
    EXPECT_FALSE(bare->FrameRateEnable());
    bare->SetFrameRate(12.345f);  // no text: nothing happens

    auto view = PlaceOverlay();
    EXPECT_TRUE(view->FrameRateEnable());
    view->SetFrameRateEnable(false);
    EXPECT_FALSE(view->FrameRateEnable());
    EXPECT_FALSE(view->_fpsRoot->ActiveSelf());
    view->SetFrameRateEnable(true);
    EXPECT_TRUE(view->_fpsRoot->ActiveSelf());
    // Two decimals are rounded, not cut: 59.996 becomes "60.00". Short values are padded, so 7.5
    // becomes "7.50".
    view->SetFrameRate(59.996f);
    EXPECT_EQ(view->_fpsValue->GetText(), "60.00");
    view->SetFrameRate(7.5f);
    EXPECT_EQ(view->_fpsValue->GetText(), "7.50");
}

}  // namespace
