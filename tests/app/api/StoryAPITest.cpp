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

// Both helpers read the list held in the store, so a test calls GetStoryList first and calls it
// again before checking a flag that the server has changed.
class StoryAPITest : public EndpointFixture {
protected:
    // Looks the story up on each call, so a check after a second fetch reads the list as it then
    // stands, not an entry kept from before. A test asserts the pointer before its first read
    // through it.
    static std::shared_ptr<Server::Models::Story> Listed(std::int32_t id) {
        return Store().Storys.GetStoryById(id);
    }
    // Keeps the order of the store's list, so comparing the result checks the order of the stories
    // as well as which ones are there.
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
    // The answer depends on the raw request text: story 1 gets the approval flag, any other body
    // without that text gets an empty object. This covers a present and a missing flag with one
    // route.
    _server->AddEndpoint("/story/read_story_approval", [](const DevServer::Request& r) {
        return DevServer::Answer::Ok(r.Json.find("\"story_id\":1") != std::string::npos ? "{\"isApproval\":true}"
                                                                                        : "{}");
    });
    _server->AddEndpoint("/story/browsed_story", [](const DevServer::Request&) { return DevServer::Answer::Ok("{}"); });
    StoryAPI api;
    ASSERT_TRUE(Await(api.GetStoryList()));
    EXPECT_EQ(Store().Storys.Count(), 2);
    // The first value of the pair tells whether the call succeeded, the second whether the story
    // is approved. A refusal is thus {true, false}, while a failed call gives {false, false}.
    EXPECT_EQ(Await(api.ReadStoryApproval(1)), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(Await(api.ReadStoryApproval(2)), (std::pair<bool, bool>{true, false}));  // no "isApproval"
    EXPECT_TRUE(Await(api.BrowsedStory(1)));
    EXPECT_NE(_server->Received().back().Json.find("\"story_id\":1"), std::string::npos);

    // The failure is set again before each call that should fail. The two stories fetched earlier
    // must still be in the store afterwards.
    FailNext(3000);
    EXPECT_FALSE(Await(api.GetStoryList()));
    EXPECT_EQ(Store().Storys.Count(), 2);
    FailNext(3000);
    EXPECT_EQ(Await(api.ReadStoryApproval(1)), (std::pair<bool, bool>{false, false}));
}

// The sample tables: story 70001 has a condition of a kind the devserver does not track (held), story 70002 needs
// home level 10, story 70003 needs both level 25 and level 40.
TEST_F(StoryAPITest, TheDevserverApprovesByTheHomeLevelAndMarksStoriesReadAsNoLongerNew) {
    SignIn();
    StoryAPI api;
    ASSERT_TRUE(Await(api.GetStoryList()));
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{70001, 70002, 70003}));
    ASSERT_TRUE(Listed(70001) && Listed(70002) && Listed(70003));
    // IsBrowsed is no read mark here: story 70001 has it before any report was sent, and it
    // matches the approvals checked below. IsNew is the flag that a report clears.
    EXPECT_TRUE(Listed(70001)->IsBrowsed);
    EXPECT_FALSE(Listed(70002)->IsBrowsed);
    EXPECT_FALSE(Listed(70003)->IsBrowsed);
    EXPECT_TRUE(Listed(70001)->IsNew);
    EXPECT_EQ(Listed(70001)->TitleKey, Sys::NullableString("story001a"));  // the script's name
    EXPECT_EQ(Listed(70001)->StoryImage, Sys::NullableString("Story/story_70001"));
    ASSERT_TRUE(Listed(70001)->ViewAt.has_value());
    EXPECT_EQ(Listed(70001)->ViewAt->ToUnixTimeSeconds(), 1735689600);
    EXPECT_FALSE(Listed(70001)->EndAt.has_value());  // no end
    EXPECT_EQ(Await(api.ReadStoryApproval(70001)), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(Await(api.ReadStoryApproval(70002)), (std::pair<bool, bool>{true, false}));

    DebugAPI debug;
    ASSERT_TRUE(Await(debug.AddItem(DevServer::GameState::HeartItemId, 1000000)));  // enough for the levels
    HomeAPI home;
    // The hearts have to be added first, as the level-up is paid from them. Level 30 passes 10 and
    // 25 but not 40, so story 70002 opens while 70003, which needs both of its levels, stays
    // closed.
    ASSERT_TRUE(Await(home.ItemLvUp(DevServer::GameState::BaseLevelItemId, 29, 0, 0)));  // level 30
    EXPECT_EQ(Await(api.ReadStoryApproval(70002)), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(Await(api.ReadStoryApproval(70003)), (std::pair<bool, bool>{true, false}));  // 40 not reached

    ASSERT_TRUE(Await(api.BrowsedStory(70002)));
    ASSERT_TRUE(Await(api.BrowsedStory(70002)));  // a second report records nothing more
    ASSERT_TRUE(Await(api.GetStoryList()));
    EXPECT_TRUE(Listed(70002)->IsBrowsed);
    EXPECT_FALSE(Listed(70002)->IsNew);
    EXPECT_TRUE(Listed(70001)->IsNew);
    // Looks at the server's own user record, where two reports of the same story must leave a
    // single entry.
    const auto user = _game->FindUser(Store().UserData.User()->UserId);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->BrowsedStories, std::vector<std::int32_t>{70002});

    // Codes from earlier calls are dropped so that the comparison below sees just the two
    // refusals, each of which also brings up a dialog to answer.
    _resultCodes.clear();
    AnswerDialogs(2);
    EXPECT_EQ(Await(api.ReadStoryApproval(79999)), (std::pair<bool, bool>{false, false}));  // no such story
    EXPECT_FALSE(Await(api.BrowsedStory(79999)));
    EXPECT_EQ(_resultCodes, std::vector<int>(2, DevServer::GameCodes::UnknownEntry));
    EXPECT_EQ(user->BrowsedStories, _game->FindUser(user->User.UserId)->BrowsedStories);
}

TEST_F(StoryAPITest, TheDevserverListsOpenStoriesAndApprovesOnlyViewableOnes) {
    TestSupport::TempDir folder;
    // Unix seconds on either side of the running clock; the expected results hold as long as the
    // test runs between them.
    const std::int64_t past = 1735689600, future = 4102444800;
    {
        // The inner block closes the stream, so the whole file is on disk before the tables are
        // read from the folder.
        std::ofstream out(folder.Path() / "stories.json");
        // Story 10 is open without an end (0), 11 ended a minute after its start, 12 has not
        // started, and 13 has started but can't be viewed yet.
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
    // Signing in comes after the swap, so that the user is created in the new state and not in the
    // one just replaced.
    SignIn();

    StoryAPI api;
    ASSERT_TRUE(Await(api.GetStoryList()));
    EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{10, 13}));
    ASSERT_TRUE(Listed(13));
    EXPECT_TRUE(Listed(13)->IsBrowsed);  // nothing holds it back but its view time, which the client checks
    ASSERT_TRUE(Listed(13)->EndAt.has_value());
    EXPECT_EQ(Listed(13)->EndAt->ToUnixTimeSeconds(), future);
    EXPECT_EQ(Await(api.ReadStoryApproval(10)), (std::pair<bool, bool>{true, true}));
    // Stories 11 and 12 are not listed and 13 is, yet all three get a plain refusal. The call
    // itself succeeds, unlike the one for an unknown id.
    for (std::int32_t closed : {11, 12, 13})
        EXPECT_EQ(Await(api.ReadStoryApproval(closed)), (std::pair<bool, bool>{true, false})) << closed;
}

}  // namespace
