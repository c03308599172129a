// StoryAPI over a real socket, with the story answers set on the local game server.

#include <gtest/gtest.h>

#include "app/api/StoryAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;

class StoryAPITest : public EndpointFixture {};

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

}  // namespace
