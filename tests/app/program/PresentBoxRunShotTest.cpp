// The present box as a run of the program shows it to a new player: the developer start's road into Home with
// --open Home:PresentBox, the local game server putting the window run's sign-up presents into the box, drawn by
// the window backend under the dummy video driver and saved as an artefact of the build (artifacts/present/) for a
// person to look at; nothing compares it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/common/ui/CommonDialog.h"
#include "app/home/present/PresentBoxPresenter.h"
#include "app/program/DevStart.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "tests/support/AppFixture.h"
#include "tests/support/WindowShots.h"

namespace {

using Scene = SceneConst::Scene;

class PresentBoxRunShotTest : public TestSupport::WindowShots<TestSupport::AppFixture> {
protected:
    PresentBoxRunShotTest() : WindowShots("present", 540, 960) {}
    static DevServer::DeliverySetting Present(std::int32_t item, std::int32_t count, std::int32_t reason,
                                              std::optional<std::int32_t> days) {
        DevServer::DeliverySetting present;
        present.ItemId = item;
        present.Count = count;
        present.ReasonId = reason;
        present.DeadlineDays = days;
        return present;
    }
};

TEST_F(PresentBoxRunShotTest, ANewPlayersBoxOpenedByTheDeveloperStart) {
    SetFrameStep(0.05);
    // The presents the window run's script names (scripts/run.sh).
    auto settings = ServerSettings();
    settings.SignUpDeliveries = std::make_shared<std::vector<DevServer::DeliverySetting>>(std::vector<DevServer::DeliverySetting>{
        Present(10001, 12345, 3, 7), Present(11002, 50, 1, 7), Present(16001, 1, 2, std::nullopt), Present(60002, 1, 4, 30)});
    StartServer(settings);
    DevStart::Install({{Scene::Home}, {*DevStart::ParseOpen("Home:PresentBox")}});
    BootProgram();
    ASSERT_TRUE(RunUntil([] { return CommonDialog::IsOpen<PresentBoxView>(); }, 60));
    auto box = Orvane::Events::GetReference<PresentBoxPresenter>();
    ASSERT_TRUE(box && box->_view->Shown());
    EXPECT_EQ(box->_view->Shown()->PresentPanelViewList.size(), 4u);
    Save("present_box_run.png", 40);
}

}  // namespace
