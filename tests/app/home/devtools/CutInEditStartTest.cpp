// The cut-in editor entered without the title's start-up, on the program's road (the in-process game server over a
// real socket, no stored archive): the editor loads the local texts, the server information and the master
// archive itself; an archive it cannot open ends in "初期化失敗" and the title.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/scenes/SceneManager.h"
#include "app/home/devtools/CutInEditPresenter.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "app/common/ui/CommonDialogView.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace DevToolsTest {
namespace {

using Scene = SceneConst::Scene;

// Starts the cut-in editor straight from the logo scene, before the title has loaded any master
// data, and checks how it gets that data or gives up. The server's answers are arranged first,
// then the program is booted and sent to the editor, and the test runs frames until a scene, a log
// line or a dialog shows the outcome. The faults are used up one per request, so their order has
// to match the editor's requests: server information, then the archive.
class CutInEditStartTest : public TestSupport::AppFixture {
protected:
    // Boots the program and, once the logo is shown and has read the local texts, changes to the editor.
    void EnterFromTheLogo() {
        // The master manager is one object for the whole process. If an earlier test had loaded
        // it, the editor would not be starting without data.
        ASSERT_FALSE(MasterManager::Instance().IsInitialized()) << "a process of its own (as CTest runs each test)";
        BootProgram();
        ASSERT_TRUE(RunUntil([] {
            return !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::CurrentSceneName() == "Logo" &&
                   Orvane::SceneBase::IsInitialized() && MasterManager::Instance().IsLocalInitialized();
        }, 30));
        SceneManager::Instance()->ChangeScene(Scene::CutInEdit, true);
    }
};

TEST_F(CutInEditStartTest, WithoutTheTitlesDataItLoadsTheServerInformationAndTheArchiveThenFillsItsLists) {
    EnterFromTheLogo();
    Engine::Ref<CutInEditPresenter> presenter;
    // The presenter is fetched anew on each pass, because it exists only once the editor's scene
    // has come in.
    ASSERT_TRUE(RunUntil([&] {
        presenter = Orvane::Events::GetReference<CutInEditPresenter>();
        return presenter && presenter->IsInitialized() && !Orvane::SceneBase::IsSceneChanging();
    }, 30));
    EXPECT_EQ(ReceivedPaths(), (std::vector<std::string>{"/app/get_server_info", "/app/get_master_data"}));
    EXPECT_TRUE(MasterManager::Instance().IsInitialized());
    ASSERT_TRUE(presenter->_view);
    EXPECT_EQ(presenter->_view->IdxToCutInId(), (std::vector<int>{1, 2, 3, 4, 5})) << "the served sample cut-ins";
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "CutInEdit");
    // The editor gets its lists without logging a player in.
    EXPECT_EQ(Calls("/account/login"), 0);
}

TEST_F(CutInEditStartTest, AnArchiveItCannotOpenIsLoggedAsAFailedStartAndLeadsToTheTitle) {
    DevServer::Fault none;
    DevServer::Fault malformed;
    malformed.Malformed = true;
    // A fault with nothing set keeps its place in the line and lets the first request be answered
    // normally, so the malformed body meets the second.
    _server->InjectNext(none);       // the server information
    _server->InjectNext(malformed);  // the archive: a body that is no archive
    EnterFromTheLogo();
    ASSERT_TRUE(RunUntil([this] { return Log().Contains(Sys::LogType::Error, "初期化失敗"); }, 30));
    ASSERT_TRUE(RunUntil([] {
        return !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::CurrentSceneName() == "Title";
    }, 30));
    EXPECT_FALSE(MasterManager::Instance().IsInitialized());
    // Only the first two requests are compared, which leaves room for requests made once the title
    // is reached.
    EXPECT_EQ(ReceivedPaths(0).front(), "/app/get_server_info");
    EXPECT_EQ(ReceivedPaths(0)[1], "/app/get_master_data");
    // Shows that the title was reached from the editor and not directly from the logo.
    EXPECT_EQ(SceneManager::Instance()->PrevScene(), Scene::CutInEdit);
}

TEST_F(CutInEditStartTest, WithoutAnAnswerTheNetworkDialogOffersARetryAndTheTitle) {
    using Dialogs = TestSupport::DialogTestHelper;
    DevServer::Fault dropped;
    dropped.Drop = true;
    // Two drops are needed, one for the first attempt and one for the retry; otherwise the retry
    // would succeed and no second dialog would appear.
    _server->InjectNext(dropped);
    _server->InjectNext(dropped);
    EnterFromTheLogo();
    const auto dialogShown = [] { return bool(Dialogs::TopView<ErrorDialogView>()); };
    ASSERT_TRUE(RunUntil(dialogShown, 30));
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "CutInEdit") << "the editor's scene shows the dialog";
    EXPECT_EQ(Dialogs::TopView<ErrorDialogView>()->_btnA->BaseTxt()->GetText(), "リトライ");
    ASSERT_TRUE(Dialogs::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision));
    // A visible dialog alone could still be the first one, so the second request must have arrived
    // too.
    ASSERT_TRUE(RunUntil([&] { return dialogShown() && ReceivedPaths().size() == 2; }, 30)) << "the retry failed as well";
    ASSERT_TRUE(Dialogs::Press<ErrorDialogView>(Orvane::DialogButtonType::Cancel));
    ASSERT_TRUE(RunUntil([] {
        return !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::CurrentSceneName() == "Title";
    }, 30));
    const std::vector<std::string> paths = ReceivedPaths();
    ASSERT_GE(paths.size(), 2u);
    // The same path twice: the retry repeats the failed request, and the archive is not asked for
    // before the server information has come.
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 2),
              (std::vector<std::string>{"/app/get_server_info", "/app/get_server_info"}));
    EXPECT_FALSE(Log().Contains(Sys::LogType::Error, "初期化失敗")) << "the editor's start-up never answered";
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0);
}

}  // namespace
}  // namespace DevToolsTest
