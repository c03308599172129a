// The program's developer start against the local game server in-process: --scenes coming in through the title's
// road before a scene that needs a player, and the --open pairs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/account/TakeOverDialogView.h"
#include "app/account/TakeOverExtDialogPresenter.h"
#include "app/account/TakeOverSignInDialogView.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"
#include "app/home/present/PresentBoxPresenter.h"
#include "app/news/NoticeDialogPresenter.h"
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

TEST_F(DevStartTest, ScenesComeInThroughTheTitleAsAPlayerWouldBeforeASceneThatNeedsOne) {
    DevStart::Install({{Scene::Title, Scene::Home}, {}});
    BootProgram();
    ASSERT_TRUE(RunUntilReadyIn("Home"));
    const Paths firstRun = {
        // The title's start-up.
        "/app/get_server_info", "/app/get_server_info", "/app/get_master_data", "/app/make_session",
        "/news/get_news_logout",
        // The tap, the terms agreed and the sign-up (no login on that road), then the hand-over to the first story.
        "/account/sign_up", "/mission/get_user_missions", "/home/get_home_info", "/event/get_event_data",
        "/story/get_story_list",
        // The change to Home from the story: its tapping game, the present box's two lists and the account dialog's
        // linked accounts.
        "/home/get_outgame_heart", "/item/get_delivery_items", "/story/get_story_list",
        "/account/get_connect_ext_account_list", "/home/get_home_info", "/item/get_delivery_item_logs"};
    EXPECT_EQ(ReceivedPaths(), firstRun);
    EXPECT_EQ(_game->UserCount(), 1u);
    auto& store = RuntimeData::Instance();
    EXPECT_FALSE(store.LocalSaveData.Uuid().IsNullOrEmpty()) << "the new player's record";
    EXPECT_FALSE(Orvane::Network::Api::SessionId.IsNullOrEmpty());
    EXPECT_EQ(SceneManager::Instance()->PrevScene(), Scene::StoryPlay) << "the hand-over's first story came between";
    EXPECT_EQ(ErrorLines(), "");

    // The next run of the same player, straight to Home: the stored archive and account, through the title's
    // login.
    RestartProgram();
    DevStart::Install({{Scene::Home}, {}});
    ASSERT_TRUE(RunUntilReadyIn("Home"));
    Paths secondRun = firstRun;
    for (const char* path : {"/app/get_server_info", "/app/get_server_info", "/app/make_session",
                             "/news/get_news_logout", "/account/login", "/mission/get_user_missions",
                             "/home/get_home_info", "/event/get_event_data", "/story/get_story_list",
                             "/home/get_outgame_heart", "/item/get_delivery_items", "/story/get_story_list",
                             "/account/get_connect_ext_account_list", "/home/get_home_info", "/item/get_delivery_item_logs"})
        secondRun.push_back(path);
    EXPECT_EQ(ReceivedPaths(), secondRun);
    EXPECT_EQ(_game->UserCount(), 1u);
    EXPECT_TRUE(RuntimeData::Instance().UserData.IsLoggedIn());
    EXPECT_EQ(RuntimeData::Instance().UserData.User()->UserId, RuntimeData::Instance().LocalSaveData.UserId());
    EXPECT_EQ(ErrorLines(), "");
}

// A player past the tutorial: the title's hand-over reaches Home itself, and the runner changes nothing more.
TEST_F(DevStartTest, AHandOverThatReachesTheListedSceneEndsItsVisit) {
    DevStart::Install({{Scene::Home}, {}});
    BootProgram();
    ASSERT_TRUE(RunUntilReadyIn("Home"));
    _game->SetHomeLevelForTest(RuntimeData::Instance().LocalSaveData.UserId(), 2);
    RestartProgram();
    DevStart::Install({{Scene::Home}, {}});
    ASSERT_TRUE(RunUntilReadyIn("Home"));
    EXPECT_EQ(SceneManager::Instance()->PrevScene(), Scene::Title);
    EXPECT_EQ(Calls("/account/login"), 1);
    // The first run's hand-over to the first story fetches the list; so does each Home's notice badges.
    EXPECT_EQ(Calls("/story/get_story_list"), 3) << "the second title's hand-over fetches none";
}

// A title whose pre-login failed cannot bring a player in: the visits end with an error line.
TEST_F(DevStartTest, ATitleThatCannotLogInEndsTheVisits) {
    StartServer(ServerSettings(), "anotherMasterKey000000000000000");  // an archive the client cannot open
    DevStart::Install({{Scene::Home}, {}});
    BootProgram();
    ASSERT_TRUE(RunUntil([this] { return ErrorLines().find("--scenes: the title cannot log in") != std::string::npos; }, 60));
    StepSeconds(2);
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
    EXPECT_EQ(Calls("/account/sign_up"), 0);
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
    EXPECT_EQ(Calls("/news/get_news_logout"), 1) << "the title's forced check only: the home list is the login's";
    EXPECT_EQ(ErrorLines(), "");
}

// The Home scene carries the present box; --open Home:PresentBox opens it once Home is ready, and a new player
// whom the server's settings give sign-up presents finds them there.
TEST_F(DevStartTest, OpenHomePresentBoxOpensTheBoxWithTheSignUpPresents) {
    auto settings = ServerSettings();
    DevServer::DeliverySetting hearts;
    hearts.ItemId = 10001;
    hearts.Count = 12345;
    hearts.ReasonId = 3;
    hearts.DeadlineDays = 7;
    DevServer::DeliverySetting ticket;
    ticket.ItemId = 16001;
    ticket.ReasonId = 2;
    settings.SignUpDeliveries = std::make_shared<std::vector<DevServer::DeliverySetting>>(
        std::vector<DevServer::DeliverySetting>{hearts, ticket});
    StartServer(settings);
    DevStart::Install({{Scene::Home}, {*DevStart::ParseOpen("Home:PresentBox")}});
    BootProgram();
    ASSERT_TRUE(RunUntil([] { return CommonDialog::IsOpen<PresentBoxView>(); }, 60));
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
    EXPECT_EQ(Calls("/item/get_delivery_items"), 1);
    EXPECT_EQ(Calls("/item/get_delivery_item_logs"), 1);
    auto box = Orvane::Events::GetReference<PresentBoxPresenter>();
    ASSERT_TRUE(box && box->_view && box->_view->Shown());
    std::vector<std::string> names;
    for (const auto& row : box->_view->Shown()->PresentPanelViewList) names.push_back(row->NameText);
    EXPECT_EQ(names.size(), 2u) << "the sign-up presents wait in the box";
    EXPECT_EQ(ErrorLines(), "");
}

// The developer scenes, reached as --scenes reaches them: through the title's sign-in, then the change; the editor
// finds the master data loaded and calls no server.
TEST_F(DevStartTest, TheCutInEditorIsReachedWithNoErrorLineAndNoCallOfItsOwn) {
    DevStart::Install({{Scene::CutInEdit}, {}});
    BootProgram();
    ASSERT_TRUE(RunUntilReadyIn("CutInEdit"));
    EXPECT_EQ(Calls("/app/get_server_info"), 2) << "the title's two";
    EXPECT_EQ(Calls("/app/get_master_data"), 1) << "the title's";
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(DevStartTest, TheMouthTestIsReachedWithNoErrorLine) {
    DevStart::Install({{Scene::MouthTest}, {}});
    BootProgram();
    ASSERT_TRUE(RunUntilReadyIn("MouthTest"));
    StepSeconds(2);
    EXPECT_EQ(ErrorLines(), "");
}

}  // namespace
