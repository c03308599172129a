// The program's developer start against the local game server in-process: the --scenes sign-in before the first
// listed scene and again after the title's start-up, and the --open pairs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/scenes/SceneManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/program/DevStart.h"
#include "app/title/title/TitlePresenter.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/Api.h"
#include "tests/support/AppFixture.h"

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
        "/app/get_server_info", "/app/get_server_info", "/app/make_session",
        // The sign-in again, before the change to Home.
        "/app/get_server_info", "/app/make_session", "/account/login"};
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
    for (const char* path : {"/app/get_server_info", "/app/make_session", "/account/login"}) secondRun.push_back(path);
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
    for (const char* text : {"", "Title", ":Notice", "Title:", "Nowhere:Notice", "Title:Nothing", "title:Notice"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DevStart::ParseOpen(text));
    }
}

}  // namespace
