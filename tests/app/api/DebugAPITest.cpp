// DebugAPI against the local game server: the grant stores the user and the holdings, not the home record.

#include <gtest/gtest.h>

#include "app/api/BasicAPI.h"
#include "app/api/DebugAPI.h"
#include "app/api/LoginAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;

class DebugAPITest : public EndpointFixture {};

TEST_F(DebugAPITest, AGrantStoresTheUserAndHoldingsButNotTheHome) {
    BasicAPI basic;
    ASSERT_TRUE(Await(basic.MakeSession()));
    LoginAPI login;
    ASSERT_TRUE(Await(login.TitleSignIn()).first);
    ASSERT_TRUE(Await(login.TitleLogin()).first);
    DebugAPI api;
    ASSERT_TRUE(Await(api.AddItem(11002, 500)));
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 500);
    ASSERT_TRUE(Await(api.AddItem(13001, 7)));
    EXPECT_EQ(Store().GetFriendNum(13001), 7);
    EXPECT_EQ(Store().UserHome.Level, 0);  // the home record of the answer is not stored

    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.AddItem(13001, 0)));
    EXPECT_EQ(Store().GetFriendNum(13001), 7);
}

}  // namespace
