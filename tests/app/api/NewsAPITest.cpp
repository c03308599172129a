// NewsAPI against the local game server: the logged-out list, reads on the title and the home screen, and the
// refusal of other scenes.

#include <gtest/gtest.h>

#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "app/api/NewsAPI.h"
#include "platform/core/Exception.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;

class NewsAPITest : public EndpointFixture {
protected:
    // Looks in the list of articles, not in the single opened article. The -1 for a missing id
    // keeps "not listed" apart from 0, unread, and 1, read.
    std::int32_t ReadStatus(std::int32_t id) {
        for (const auto& n : Store().NewsObjects.Data())
            if (n && n->Id == id) return n->ReadStatus;
        return -1;
    }
};

TEST_F(NewsAPITest, TitleReadsStoreTheArticleAndHomeReadsMarkItRead) {
    NewsAPI api;
    // No session or account exists yet at this point.
    ASSERT_TRUE(Await(api.GetNewsLogout()));
    EXPECT_EQ(Store().NewsObjects.Count(), 2);
    ASSERT_TRUE(Await(api.ReadNews(SceneConst::Scene::Title, 1)));
    ASSERT_EQ(Store().News.Count(), 1);
    EXPECT_EQ(Store().News.Data()[0]->Body, "Body of Welcome");
    // The title read stores the body but leaves the list entry unread.
    EXPECT_EQ(ReadStatus(1), 0);

    BasicAPI basic;
    ASSERT_TRUE(Await(basic.MakeSession()));
    LoginAPI login;
    ASSERT_TRUE(Await(login.TitleSignIn()).first);
    ASSERT_TRUE(Await(login.TitleLogin()).first);
    ASSERT_TRUE(Await(api.ReadNews(SceneConst::Scene::Home, 2)));
    // Still one: article 2 has taken the place of article 1.
    ASSERT_EQ(Store().News.Count(), 1);
    EXPECT_EQ(Store().News.Data()[0]->Id, 2);
    EXPECT_EQ(ReadStatus(2), 1);
    // The server remembers it: the next login's list has it read.
    ASSERT_TRUE(Await(login.TitleLogin()).first);
    EXPECT_EQ(ReadStatus(2), 1);
    EXPECT_EQ(ReadStatus(1), 0);

    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.ReadNews(SceneConst::Scene::Home, 77)));
    // The refused read of article 77 leaves the last opened article in the store.
    EXPECT_EQ(Store().News.Data()[0]->Id, 2);
}

TEST_F(NewsAPITest, OtherScenesSendNothingAndFail) {
    NewsAPI api;
    // The task is kept instead of awaited, so that its faulted state can be checked first.
    auto task = api.ReadNews(SceneConst::Scene::Gacha, 1);
    RunUntil([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsFaulted());
    // GetResult rethrows the task's exception. One of another type would pass this handler and
    // fail the test.
    try {
        task.GetResult();
    } catch (const Sys::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("scene: Gacha"), std::string::npos);
    }
    // The scene is checked before anything is sent, so not even a refused request reaches the
    // server.
    EXPECT_TRUE(_server->Received().empty());
}

}  // namespace
