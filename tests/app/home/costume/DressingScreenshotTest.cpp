// Pictures of the costume and accessory tabs under the window backend's dummy video driver, saved as artefacts of
// the build (artifacts/dressing/) for a person to look at; nothing compares them.

#include <filesystem>
#include <memory>

#include "platform/engine/Input.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/WindowShots.h"
#include "tests/app/home/costume/CostumeFixture.h"

namespace {

using namespace CostumeTest;

class DressingScreenshotTest : public TestSupport::WindowShots<CostumeFixture> {
protected:
    DressingScreenshotTest() : WindowShots("dressing") {}
    // Each picture a moment after the change it shows.
    void Save(const std::string& name) { WindowShots::Save(name, 2); }
};

TEST_F(DressingScreenshotTest, TheCostumeTabBehindItsCurtainAndTheAccessoryTabDuringADrag) {
    SeedDressing(SpotSchool,
                 {LevelItem(SpotSchool, 1), LevelItem(Uniform, 1, 3), LevelItem(Onepiece, 1), LevelItem(Mic, 1),
                  LevelItem(Vase, 1), LevelItem(Plush, 1)},
                 {Placement(SpotSchool, 0, Onepiece, 0), Placement(SpotSchool, 1000, Mic, 0),
                  Placement(SpotSchool, 3000, Plush, 2)});
    EnterHomeWithRows();
    CostumeTab()->SetTabActive(true);
    Save("costume_tab.png");
    SetFrameStep(0.05);
    Costumes().Select(Uniform, 1, true);
    StepSeconds(0.3);
    Save("costume_curtain.png");
    StepSeconds(1.5);
    CostumeTab()->SetTabActive(false);
    AccessoryTab()->SetTabActive(true);
    Step();
    Accessories()._btnAccF->Press();
    Step(2);
    Save("accessory_floor.png");
    const Engine::Vector2 from = ScreenCentre(*AccessoryRow(Vase)._btnIcon);
    Engine::Input::InjectPress(0, from);
    Step();
    for (int i = 1; i <= 4; ++i) {
        Engine::Input::InjectMove(0, {from.x + 60.0f * static_cast<float>(i), from.y + 150.0f * static_cast<float>(i)});
        Step(2);
    }
    Save("accessory_drag.png");
    Engine::Input::InjectRelease(0, {from.x + 240, from.y + 600});
    Step(2);
}

}  // namespace
