// Pictures of the costume and accessory tabs under the window backend's dummy video driver, saved as artefacts of
// the build (artifacts/dressing/) for a person to look at; nothing compares them.

#include <filesystem>
#include <memory>

#include "app/common/state/LmrConst.h"
#include "app/home/bar/BottomBarPresenter.h"
#include "platform/engine/Input.h"
#include "platform/window/WindowBackend.h"
#include "tests/app/home/costume/CostumeFixture.h"
#include "tests/support/WindowShots.h"

namespace {

using namespace CostumeTest;

class DressingScreenshotTest : public TestSupport::WindowShots<CostumeFixture> {
protected:
    DressingScreenshotTest() : WindowShots("dressing") {}
    // Each picture a moment after the change it shows.
    void Save(const std::string& name) { WindowShots::Save(name, 2); }
    // A press on the widget and its release in the next frame, where the window shows it.
    void Tap(const Engine::Component& widget) { Press(ScreenCentre(widget)); }
    static Engine::Ref<BottomBarPresenter> Bar() { return Orvane::Events::GetReference<BottomBarPresenter>(); }
    static BottomBarView& BarView() { return *Bar()->_view; }
};

TEST_F(DressingScreenshotTest, TheCostumeTabBehindItsCurtainAndTheAccessoryTabDuringADrag) {
    SeedDressing(SpotSchool,
                 {LevelItem(SpotSchool, 1), LevelItem(Uniform, 1, 3), LevelItem(Onepiece, 1), LevelItem(Mic, 1),
                  LevelItem(Vase, 1), LevelItem(Plush, 1)},
                 {Placement(SpotSchool, 0, Onepiece, 0), Placement(SpotSchool, 1000, Mic, 0),
                  Placement(SpotSchool, 3000, Plush, 2)});
    EnterHomeWithRows();
    // The tabs open as a player opens them: through the bottom bar (which also draws the heroine smaller).
    Tap(*BarView()._btns[LmrConst::TabCostume]);
    Save("costume_tab.png");
    SetFrameStep(0.05);
    Costumes().Select(Uniform, 1, true);
    StepSeconds(0.3);
    Save("costume_curtain.png");
    StepSeconds(1.5);
    Tap(*BarView()._btns[LmrConst::TabAccessory]);
    Tap(*Accessories()._btnAccF);
    Save("accessory_floor.png");
    // The vase dragged from its icon onto the floor slot, in the window's own pixels (the window is smaller than
    // the 1080 x 1920 the canvas is laid out in): the picture is taken with the finger held over the slot.
    const Engine::Vector2 from = ScreenCentre(*AccessoryRow(Vase)._btnIcon);
    const Engine::Vector3 slot = Accessories()._accDropArea1->GetTransform().Position();
    const Engine::Vector2 to = Presenter()._camera->WorldToScreenPoint(slot).XY();
    Engine::Input::InjectPress(0, from);
    Step();
    for (int i = 1; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4;
        Engine::Input::InjectMove(0, from + (to - from) * t);
        Step(2);
    }
    Save("accessory_drag.png");
    // What the picture shows: the drag picture under the finger and the floor slot's drop area at its slot.
    const Engine::Vector2 picture =
        Presenter()._camera->WorldToScreenPoint(Accessories()._renDragSprite->GetTransform().Position()).XY();
    EXPECT_NEAR(picture.x, to.x, 1.0f);
    EXPECT_NEAR(picture.y, to.y, 1.0f);
    EXPECT_TRUE(Accessories()._renDragSprite->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Accessories()._accDropArea1->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(Accessories()._accDropArea2->GetGameObject().ActiveInHierarchy()) << "a wall slot";
    Engine::Input::InjectRelease(0, to);
    Save("accessory_drop.png");
    EXPECT_EQ(AccessoryRow(Vase).AccState(), AccessoryConst::AccStatePutSpot);
}

}  // namespace
