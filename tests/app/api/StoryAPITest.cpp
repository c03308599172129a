// StoryAPI over a real socket: with the story answers set on the local game server, and against the local game
// server's own story rules (the master story tables, the home level, the stories read).

#include <gtest/gtest.h>

#include <fstream>

#include "app/api/BasicAPI.h"
#include "app/api/HomeAPI.h"
#include "app/api/LoginAPI.h"
#include "app/api/DebugAPI.h"
#include "app/api/StoryAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;

class StoryAPITest : public EndpointFixture {
protected:
    static std::shared_ptr<Server::Models::Story> Listed(std::int32_t id) {
        return Store().Storys.GetStoryById(id);
    }
    static std::vector<std::int32_t> ListedIds() {
        std::vector<std::int32_t> ids;
        for (const auto& s : Store().Storys.Data()) ids.push_back(s->Id);
        return ids;
    }
};

TEST_F(StoryAPITest, ListApprovalAndBrowsedStoryWithTheirFailureRoads) {
    _server->AddEndpoint("/story/get_story_list", [](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"story_list\":[{\"id\":1},{\"id\":2}]}");
    });
    _server->AddEndpoint("/story/read_story_approval", [](const DevServer::Request& r) {
        return DevServer::Answer::Ok(r.Json.find("\"story_id\":1") != std::string::npos ? "{\"isApproval\":true}"
                                                                                        : "{}");
    });
    _server->AddEndpoint("/story/browsed_story", [](const DevServer::Request&) { return DevServer::Answer::Ok("{}"); });
    StoryAPI api;
    ASSERT_TRUE(Await(api.GetStoryList()));
    EXPECT_EQ(Store().Storys.Count(), 2);
    EXPECT_EQ(Await(api.ReadStoryApproval(1)), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(Await(api.ReadStoryApproval(2)), (std::pair<bool, bool>{true, false}));  // no "isApproval"
    EXPECT_TRUE(Await(api.BrowsedStory(1)));
    EXPECT_NE(_server->Received().back().Json.find("\"story_id\":1"), std::string::npos);

    FailNext(3000);
    EXPECT_FALSE(Await(api.GetStoryList()));
    EXPECT_EQ(Store().Storys.Count(), 2);
    FailNext(3000);
    EXPECT_EQ(Await(api.ReadStoryApproval(1)), (std::pair<bool, bool>{false, false}));
}

// The sample tables: story 1 has a condition of a kind the devserver does not track (held), story 2 needs home
// level 10, story 3 needs both level 25 and level 40.
TEST_F(StoryAPITest, TheDevserverApprovesByTheHomeLevelAndMarksStoriesReadAsNoLongerNew) {
    SignIn();
    StoryAPI api;
    ASSERT_TRUE(Await(api.GetStoryList()));
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_TRUE(Listed(1) && Listed(2) && Listed(3));
    EXPECT_TRUE(Listed(1)->IsBrowsed);
    EXPECT_FALSE(Listed(2)->IsBrowsed);
    EXPECT_FALSE(Listed(3)->IsBrowsed);
    EXPECT_TRUE(Listed(1)->IsNew);
    EXPECT_EQ(Listed(1)->TitleKey, Sys::NullableString("STORY_TITLE_1"));
    EXPECT_EQ(Listed(1)->StoryImage, Sys::NullableString("Story/story_1"));
    ASSERT_TRUE(Listed(1)->ViewAt.has_value());
    EXPECT_EQ(Listed(1)->ViewAt->ToUnixTimeSeconds(), 1735689600);
    EXPECT_FALSE(Listed(1)->EndAt.has_value());  // no end
    EXPECT_EQ(Await(api.ReadStoryApproval(1)), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(Await(api.ReadStoryApproval(2)), (std::pair<bool, bool>{true, false}));

    DebugAPI debug;
    ASSERT_TRUE(Await(debug.AddItem(DevServer::GameState::HeartItemId, 1000000)));  // enough for the levels
    HomeAPI home;
    ASSERT_TRUE(Await(home.ItemLvUp(DevServer::GameState::BaseLevelItemId, 29, 0, 0)));  // level 30
    EXPECT_EQ(Await(api.ReadStoryApproval(2)), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(Await(api.ReadStoryApproval(3)), (std::pair<bool, bool>{true, false}));  // 40 not reached

    ASSERT_TRUE(Await(api.BrowsedStory(2)));
    ASSERT_TRUE(Await(api.BrowsedStory(2)));  // a second report records nothing more
    ASSERT_TRUE(Await(api.GetStoryList()));
    EXPECT_TRUE(Listed(2)->IsBrowsed);
    EXPECT_FALSE(Listed(2)->IsNew);
    EXPECT_TRUE(Listed(1)->IsNew);
    const auto user = _game->FindUser(Store().UserData.User()->UserId);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->BrowsedStories, std::vector<std::int32_t>{2});

    _resultCodes.clear();
    AnswerDialogs(2);
    EXPECT_EQ(Await(api.ReadStoryApproval(70001)), (std::pair<bool, bool>{false, false}));
    EXPECT_FALSE(Await(api.BrowsedStory(70001)));
    EXPECT_EQ(_resultCodes, std::vector<int>(2, DevServer::GameCodes::UnknownEntry));
    EXPECT_EQ(user->BrowsedStories, _game->FindUser(user->User.UserId)->BrowsedStories);
}

TEST_F(StoryAPITest, TheDevserverListsOpenStoriesAndApprovesOnlyViewableOnes) {
    TestSupport::TempDir folder;
    const std::int64_t past = 1735689600, future = 4102444800;
    {
        std::ofstream out(folder.Path() / "stories.json");
        out << "{\"list\": ["
            << "{\"id\": 10, \"start_at\": " << past << ", \"view_at\": " << past << ", \"end_at\": 0},"
            << "{\"id\": 11, \"start_at\": " << past << ", \"view_at\": " << past << ", \"end_at\": " << past + 60
            << "},"
            << "{\"id\": 12, \"start_at\": " << future << ", \"view_at\": " << future << ", \"end_at\": 0},"
            << "{\"id\": 13, \"start_at\": " << past << ", \"view_at\": " << future << ", \"end_at\": " << future
            << "}]}";
    }
    // The new state takes over every game route before the fixture's one goes.
    auto game = std::make_unique<DevServer::GameState>(DevServer::GameTables::FromFolder(folder.Path()));
    game->Register(*_server);
    _game = std::move(game);
    SignIn();

    StoryAPI api;
    ASSERT_TRUE(Await(api.GetStoryList()));
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{10, 13}));
    ASSERT_TRUE(Listed(13));
    EXPECT_TRUE(Listed(13)->IsBrowsed);  // nothing holds it back but its view time, which the client checks
    ASSERT_TRUE(Listed(13)->EndAt.has_value());
    EXPECT_EQ(Listed(13)->EndAt->ToUnixTimeSeconds(), future);
    EXPECT_EQ(Await(api.ReadStoryApproval(10)), (std::pair<bool, bool>{true, true}));
    for (std::int32_t closed : {11, 12, 13})
        EXPECT_EQ(Await(api.ReadStoryApproval(closed)), (std::pair<bool, bool>{true, false})) << closed;
}

}  // namespace
