// The developer panels as a run of the program shows them: not at all. The developer start's road through the
// title into Home (what --scenes Title,Home does), drawn by the window backend under the dummy video driver: the
// title debug panel and the home debug menu are in their scenes, bound, and hidden, and so is the home screen's
// debug button. Both frames are saved as artefacts of the build (artifacts/devtools/) for a person to look at;
// nothing compares them.

#include <gtest/gtest.h>

#include "app/home/debug/DebugPresenter.h"
#include "app/home/debug/DebugView.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/screen/HomeView.h"
#include "app/program/DevStart.h"
#include "app/title/debug/TitleDebugPresenter.h"
#include "app/title/debug/TitleDebugView.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "tests/support/AppFixture.h"
#include "tests/support/WindowShots.h"

namespace {

using Scene = SceneConst::Scene;

class DebugPanelsRunShotTest : public TestSupport::WindowShots<TestSupport::AppFixture> {
protected:
    DebugPanelsRunShotTest() : WindowShots("devtools", 540, 960) {}
};

TEST_F(DebugPanelsRunShotTest, TheTitleCarriesItsPanelHidden) {
    SetFrameStep(0.05);
    DevStart::Install({{Scene::Title}, {}});
    BootProgram();
    // Once the title's start-up has ended: the panel is there, bound, its root hidden.
    ASSERT_TRUE(RunUntil([] {
        auto title = Orvane::Events::GetReference<TitlePresenter>();
        return title && title->IsStartUpEnded();
    }, 60));
    Step(20);
    auto panel = Orvane::Events::GetReference<TitleDebugPresenter>();
    ASSERT_TRUE(panel && panel->IsInitialized() && panel->_view);
    EXPECT_FALSE(panel->_view->_objTitleDebugView->ActiveInHierarchy());
    EXPECT_EQ(panel->_view->_drpServerName->Options().size(), TitleDebugPresenter::ServerNames.size());
    Save("title_run.png");
}

TEST_F(DebugPanelsRunShotTest, ARunThroughTheTitleIntoHomeShowsNeitherPanel) {
    SetFrameStep(0.05);
    DevStart::Install({{Scene::Title, Scene::Home}, {}});
    BootProgram();
    ASSERT_TRUE(RunUntil([] {
        auto title = Orvane::Events::GetReference<TitlePresenter>();
        return title && title->IsStartUpEnded();
    }, 60));
    auto panel = Orvane::Events::GetReference<TitleDebugPresenter>();
    ASSERT_TRUE(panel && panel->_view);
    EXPECT_FALSE(panel->_view->_objTitleDebugView->ActiveInHierarchy());

    // Home, once ready and faded in: the menu is bound and hidden, the dance-log panel too, the debug button hidden.
    ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Home" && Orvane::SceneBase::IsInitialized(); }, 60));
    Step(40);
    auto debug = Orvane::Events::GetReference<DebugPresenter>();
    ASSERT_TRUE(debug && debug->IsInitialized() && debug->_view);
    const DebugView& menu = *debug->_view;
    EXPECT_FALSE(menu._objMenu->ActiveInHierarchy());
    EXPECT_FALSE(menu.IsShowMenu());
    EXPECT_FALSE(menu.IsShowDanceLog());
    EXPECT_EQ(menu.Buttons().size(), 19u);
    auto home = Orvane::Events::GetReference<HomePresenter>();
    ASSERT_TRUE(home && home->_view);
    EXPECT_FALSE(home->_view->_btnDebug->GetGameObject().ActiveInHierarchy()) << "the home screen's debug button";
    Save("home_run.png");
}

}  // namespace
