// Pictures of the missions tab under the window backend's dummy video driver, saved as artefacts of the build
// (artifacts/missions/) for a person to look at; nothing compares them.

#include <filesystem>
#include <memory>

#include "platform/window/WindowBackend.h"
#include "tests/app/home/mission/MissionFixture.h"

namespace MissionTest {
namespace {

class TabMissionScreenshotTest : public MissionFixture {
protected:
    void SetUp() override {
        MissionFixture::SetUp();
        Engine::WindowOptions options;
        options.headless = true;
        _window = std::make_shared<Engine::WindowBackend>(options);
        Engine::PlayerLoop::SetBackend(_window);
        std::filesystem::create_directories(Folder());
    }
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _window.reset();
        MissionFixture::TearDown();
    }
    static std::filesystem::path Folder() { return std::filesystem::path(CLIENT_BINARY_DIR) / "artifacts/missions"; }
    void Save(const std::string& name) {
        Step(2);
        const auto path = Folder() / name;
        _window->SaveScreenshot(path.string());
        EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }
    std::shared_ptr<Engine::WindowBackend> _window;
};

TEST_F(TabMissionScreenshotTest, TheDailyTabItsQuestionAndTheRewardDialog) {
    EnterWith({{1, 2}, {2, 2, 1000}, {3, 1, 1}, {4, 0}, {201, 1, 12000}});
    Fetch();
    OpenTab();
    Save("missions_daily.png");
    PressGet(1);
    Save("missions_ask.png");
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision));
    SettleCalls();
    Save("missions_received.png");
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(Orvane::DialogButtonType::Decision));
    Model().ChangeMissionTab(3);
    Model().UpdateLeftTime();
    Save("missions_event.png");
}

}  // namespace
}  // namespace MissionTest
