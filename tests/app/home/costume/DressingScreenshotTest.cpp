// Pictures of the costume and accessory tabs under the window backend's dummy video driver, saved as artefacts of
// the build (artifacts/dressing/) for a person to look at; nothing compares them.

#include <filesystem>
#include <memory>

#include "platform/engine/Input.h"
#include "platform/window/WindowBackend.h"
#include "tests/app/home/costume/CostumeFixture.h"

namespace {

using namespace CostumeTest;

class DressingScreenshotTest : public CostumeFixture {
protected:
    void SetUp() override {
        CostumeFixture::SetUp();
        Engine::WindowOptions options;
        options.headless = true;
        _window = std::make_shared<Engine::WindowBackend>(options);
        Engine::PlayerLoop::SetBackend(_window);
        std::filesystem::create_directories(Folder());
    }
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _window.reset();
        CostumeFixture::TearDown();
    }
    static std::filesystem::path Folder() { return std::filesystem::path(CLIENT_BINARY_DIR) / "artifacts/dressing"; }
    void Save(const std::string& name) {
        Step(2);
        const auto path = Folder() / name;
        _window->SaveScreenshot(path.string());
        EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }
    std::shared_ptr<Engine::WindowBackend> _window;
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
