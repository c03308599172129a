// MissionAPI against the local game server: fetch, absolute counter reports, rewards and their failure road.

#include <gtest/gtest.h>

#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "app/api/MissionAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;

class MissionAPITest : public EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        SignIn();
    }
    std::int32_t State(std::int32_t missionId) {
        for (const auto& m : Store().UserMissions.Data())
            if (m && m->MissionId == missionId) return m->State;
        return -1;
    }
};

// Mission 3 of the sample tables: three skill uses, 10 free gems. Mission 2: 1000 taps, 500 hearts.
TEST_F(MissionAPITest, CountersAreAbsoluteAndReachedMissionsPayOnce) {
    MissionAPI api;
    ASSERT_TRUE(Await(api.GetMissions()));
    ASSERT_TRUE(Await(api.AchieveMission(3, 1)));
    ASSERT_TRUE(Await(api.AchieveMission(3, 2)));  // 2, not 3
    EXPECT_EQ(State(3), 1);
    ASSERT_TRUE(Await(api.AchieveMission(3, 3)));
    EXPECT_EQ(State(3), 2);
    ASSERT_TRUE(Await(api.ReceiveMissionReward({3})));
    EXPECT_EQ(State(3), 3);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 10);

    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.ReceiveMissionReward({3})));
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 10);
    EXPECT_EQ(State(3), 3);
}

TEST_F(MissionAPITest, RewardsAreTheMasterItemsGrantedToTheHoldings) {
    MissionAPI api;
    ASSERT_TRUE(Await(api.AchieveMission(2, 999)));
    EXPECT_EQ(State(2), 1);
    ASSERT_TRUE(Await(api.AchieveMission(2, 1000)));
    ASSERT_TRUE(Await(api.AchieveMission(4, 2)));
    ASSERT_TRUE(Await(api.ReceiveMissionReward({2, 4})));
    EXPECT_EQ(State(2), 3);
    EXPECT_EQ(State(4), 3);
    EXPECT_EQ(Store().GetItemNum(13001), 1);  // mission 4: one skip ticket
    auto user = _game->FindUser(Store().UserData.User()->UserId);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Home.HeartCount, 500);  // mission 2: 500 hearts
}

TEST_F(MissionAPITest, AnEmptyAchieveAnswerKeepsTheMissionsAndAnEmptyFetchEmptiesThem) {
    MissionAPI api;
    ASSERT_TRUE(Await(api.GetMissions()));
    ASSERT_TRUE(Await(api.AchieveMission(9999, 1)));  // no such mission: an empty list comes back
    // A new user holds every mission of the sample tables that is open now.
    const auto now = Sys::DateTime::Now().ToUnixTimeSeconds();
    int open = 0;
    for (const auto& m : _game->Tables().Rows<MasterData::Missions>())
        open += (m.StartAt() == 0 || m.StartAt() <= now) && (m.EndAt() == 0 || now <= m.EndAt());
    EXPECT_GT(open, 0);
    EXPECT_EQ(Store().UserMissions.Count(), open);
    _server->AddEndpoint("/mission/get_user_missions", [](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"user_missions\":[]}");
    });
    ASSERT_TRUE(Await(api.GetMissions()));
    EXPECT_EQ(Store().UserMissions.Count(), 0);
}

}  // namespace
