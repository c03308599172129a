// Pictures of the present box under the window backend's dummy video driver, saved as artefacts of the build
// (artifacts/present/) for a person to look at; nothing compares them.

#include "tests/app/home/present/PresentBoxFixture.h"
#include "tests/support/WindowShots.h"

namespace PresentBoxTest {
namespace {

class PresentBoxScreenshotTest : public TestSupport::WindowShots<PresentBoxFixture> {
protected:
    PresentBoxScreenshotTest() : WindowShots("present") {}
    // Each picture a moment after the change it shows.
    void Save(const std::string& name) { WindowShots::Save(name, 2); }
};

TEST_F(PresentBoxScreenshotTest, TheWaitingTabTheRewardDialogsAndTheHistory) {
    Deliver(Gems, 50, std::nullopt, 1);
    Deliver(Song, 1, Deadline(30 * 24), 4);
    const std::int32_t hearts = Deliver(Hearts, 12345, Deadline(7 * 24));
    EnterHome();
    OpenBox();
    Save("present_waiting.png");
    PressReceive(hearts);
    RunUntil([] { return bool(RewardDialog()); });
    Save("present_reward_single.png");
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(Orvane::DialogButtonType::Decision));
    SettleCalls();
    Tap(*BoxView()._bulkReceivingButton);
    SettleCalls();
    ASSERT_TRUE(RewardDialog());
    Save("present_reward_bulk.png");
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(Orvane::DialogButtonType::Decision));
    Save("present_waiting_empty.png");
    Tap(*BoxView()._receivingHistoryButton);
    WaitForRows();
    Save("present_history.png");
}

}  // namespace
}  // namespace PresentBoxTest
