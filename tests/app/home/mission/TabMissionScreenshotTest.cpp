// Pictures of the missions tab under the window backend's dummy video driver, saved as artefacts of the build
// (artifacts/missions/) for a person to look at; nothing compares them.

#include <filesystem>
#include <memory>

#include "platform/window/WindowBackend.h"
#include "tests/support/WindowShots.h"
#include "tests/app/home/mission/MissionFixture.h"

namespace MissionTest {
namespace {

class TabMissionScreenshotTest : public TestSupport::WindowShots<MissionFixture> {
protected:
    TabMissionScreenshotTest() : WindowShots("missions") {}
    // Each picture a moment after the change it shows.
    void Save(const std::string& name) { WindowShots::Save(name, 2); }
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
