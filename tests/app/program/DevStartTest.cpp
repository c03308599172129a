// The program's developer start against the local game server in-process: the --scenes sign-in before the first
// listed scene and again after the title's start-up, and the --open pairs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/account/TakeOverDialogView.h"
#include "app/common/account/TakeOverExtDialogPresenter.h"
#include "app/common/account/TakeOverSignInDialogView.h"
#include "app/common/news/NoticeDialogPresenter.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/program/DevStart.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/Api.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace {

using Scene = SceneConst::Scene;
using Paths = std::vector<std::string>;

class DevStartTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        SetFrameStep(0.05);
    }
    // Runs until the scene is shown and ready and no sign-in call is under way.
    bool RunUntilReadyIn(const std::string& scene) {
        int quiet = 0;
        return RunUntil([&] {
            const bool ready = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized() &&
                               Orvane::SceneBase::CurrentSceneName() == scene;
            quiet = ready ? quiet + 1 : 0;
            return quiet > 30;
        }, 60);
    }
    std::string ErrorLines() {
        std::string lines;
        for (const auto& entry : Log().Entries())
            if (entry.type == Sys::LogType::Error || entry.type == Sys::LogType::Exception) lines += entry.message + "\n";
        return lines;
    }
};

TEST_F(DevStartTest, ScenesSignAPlayerInFirstAndAgainAfterTheTitlesStartUpBeforeTheNextChange) {
    DevStart::Install({{Scene::Title, Scene::Home}, {}});
    BootProgram();
    ASSERT_TRUE(RunUntilReadyIn("Home"));
    const Paths firstRun = {
        // The sign-in, in the logo scene: a first run signs up.
        "/app/get_server_info", "/app/get_master_data", "/app/make_session", "/account/sign_up", "/account/login",
        // The title's start-up (the archive is stored now): its session replaces the signed-in one.
        "/app/get_server_info", "/app/get_server_info", "/app/make_session", "/news/get_news_logout",
        // The sign-in again, before the change to Home.
        "/app/get_server_info", "/app/make_session", "/account/login",
        // The Home scene: its tapping game, started from the title (a login start fetches the home only), the
        // notice badges' story list and the account dialog's linked accounts.
        "/home/get_home_info", "/story/get_story_list", "/account/get_connect_ext_account_list"};
    EXPECT_EQ(ReceivedPaths(), firstRun);
    EXPECT_EQ(_game->UserCount(), 1u);
    auto& store = RuntimeData::Instance();
    EXPECT_TRUE(store.UserData.IsLoggedIn());
    EXPECT_EQ(store.UserData.User()->UserId, store.LocalSaveData.UserId());
    EXPECT_FALSE(Orvane::Network::Api::SessionId.IsNullOrEmpty());
    EXPECT_EQ(SceneManager::Instance()->PrevScene(), Scene::Title);
    EXPECT_EQ(ErrorLines(), "");

    // The next run of the same player, straight to Home: the stored archive and account, a login only.
    RestartProgram();
    DevStart::Install({{Scene::Home}, {}});
    ASSERT_TRUE(RunUntilReadyIn("Home"));
    Paths secondRun = firstRun;
    // Straight from the logo: the tapping game's start fetches the comeback hearts first.
    for (const char* path : {"/app/get_server_info", "/app/make_session", "/account/login", "/home/get_outgame_heart",
                             "/story/get_story_list", "/account/get_connect_ext_account_list", "/home/get_home_info"})
        secondRun.push_back(path);
    EXPECT_EQ(ReceivedPaths(), secondRun);
    EXPECT_EQ(_game->UserCount(), 1u);
    EXPECT_TRUE(RuntimeData::Instance().UserData.IsLoggedIn());
}

TEST_F(DevStartTest, WithoutScenesNobodyIsSignedIn) {
    DevStart::Install({});
    BootProgram();
    ASSERT_TRUE(RunUntil([] {
        auto title = Orvane::Events::GetReference<TitlePresenter>();
        return title && title->IsStartUpEnded();
    }, 60));
    EXPECT_EQ(Calls("/account/login"), 0);
    EXPECT_EQ(Calls("/account/sign_up"), 0);
}

TEST_F(DevStartTest, AnOpenerIsNamedByARegisteredSceneAndName) {
    for (const char* text : {"", "Title", ":Notice", "Title:", "Nowhere:Notice", "Title:Nothing", "title:Notice",
                             "Home:Nothing"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DevStart::ParseOpen(text));
    }
    const auto notice = DevStart::ParseOpen("Title:Notice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Scene, Scene::Title);
    EXPECT_EQ(notice->Name, "Notice");
}

TEST_F(DevStartTest, OpenTitleNoticeOpensTheNewsOnceTheTitlesStartUpHasEnded) {
    DevStart::Install({{}, {*DevStart::ParseOpen("Title:Notice")}});
    BootProgram();  // the logo changes to the title by itself
    Engine::Ref<NoticeDialogView> view;
    ASSERT_TRUE(RunUntil([&] {
        auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>();
        view = notice ? notice->_view : Engine::Ref<NoticeDialogView>();
        return view && view->IsOpen();
    }, 60));
    auto title = Orvane::Events::GetReference<TitlePresenter>();
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->IsStartUpEnded());
    EXPECT_FALSE(view->IsBodyShown()) << "the list";
    EXPECT_EQ(view->Items().size(), 2u) << "the server's two articles";
    EXPECT_EQ(Calls("/news/get_news_logout"), 2) << "the start-up's forced check, then the opening";
    // Once only: closing it leaves it closed.
    ASSERT_TRUE(view->_btnClose);
    view->_btnClose->Press();
    StepSeconds(2);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_EQ(Calls("/news/get_news_logout"), 2);
}

// The title scene carries the take-over chooser, and its code button opens the code-entry dialog over it.
TEST_F(DevStartTest, OpenTitleTakeOverExtOpensTheChooserWhoseCodeButtonOpensTheCodeEntry) {
    DevStart::Install({{}, {*DevStart::ParseOpen("Title:TakeOverExt")}});
    BootProgram();
    using Dialogs = TestSupport::DialogTestHelper;
    ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<TakeOverExtDialogView>()); }, 60));
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
    auto chooser = Orvane::Events::GetReference<TakeOverExtDialogPresenter>();
    ASSERT_TRUE(chooser);
    chooser->OpenTakeOverDialog();
    ASSERT_TRUE(RunUntil([] { return bool(Dialogs::TopView<TakeOverDialogView>()); }, 10));
    EXPECT_EQ(ErrorLines(), "");
}

// The Home scene carries the news dialog and the account dialog; --open reaches each once Home is ready.
TEST_F(DevStartTest, OpenHomeNoticeAndHomeTakeOverSignInOpenTheirDialogsInTheHomeScene) {
    using Dialogs = TestSupport::DialogTestHelper;
    DevStart::Install({{Scene::Home}, {*DevStart::ParseOpen("Home:Notice"), *DevStart::ParseOpen("Home:TakeOverSignIn")}});
    BootProgram();
    ASSERT_TRUE(RunUntil([] {
        auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>();
        return notice && notice->_view && notice->_view->IsOpen() && Dialogs::TopView<TakeOverSignInDialogView>();
    }, 60));
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
    EXPECT_EQ(Calls("/news/get_news_logout"), 0) << "the home list is the login's";
    EXPECT_EQ(ErrorLines(), "");
}

}  // namespace
