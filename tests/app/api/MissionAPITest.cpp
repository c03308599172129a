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
        BasicAPI basic;
        ASSERT_TRUE(Await(basic.MakeSession()));
        LoginAPI login;
        ASSERT_TRUE(Await(login.TitleSignIn()).first);
        ASSERT_TRUE(Await(login.TitleLogin()).first);
    }
    std::int32_t State(std::int32_t missionId) {
        for (const auto& m : Store().UserMissions.Data())
            if (m && m->MissionId == missionId) return m->State;
        return -1;
    }
};

TEST_F(MissionAPITest, CountersAreAbsoluteAndReachedMissionsPayOnce) {
    MissionAPI api;
    ASSERT_TRUE(Await(api.GetMissions()));
    ASSERT_TRUE(Await(api.AchieveMission(1001, 60)));
    ASSERT_TRUE(Await(api.AchieveMission(1001, 90)));  // 90, not 150
    EXPECT_EQ(State(1001), 1);
    ASSERT_TRUE(Await(api.AchieveMission(1001, 100)));
    EXPECT_EQ(State(1001), 2);
    ASSERT_TRUE(Await(api.ReceiveMissionReward({1001})));
    EXPECT_EQ(State(1001), 3);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 300);

    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.ReceiveMissionReward({1001})));
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 300);
    EXPECT_EQ(State(1001), 3);
}

TEST_F(MissionAPITest, AnEmptyAchieveAnswerKeepsTheMissionsAndAnEmptyFetchEmptiesThem) {
    MissionAPI api;
    ASSERT_TRUE(Await(api.GetMissions()));
    ASSERT_TRUE(Await(api.AchieveMission(9999, 1)));  // no such mission: an empty list comes back
    EXPECT_EQ(Store().UserMissions.Count(), 2);
    _server->AddEndpoint("/mission/get_user_missions", [](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"user_missions\":[]}");
    });
    ASSERT_TRUE(Await(api.GetMissions()));
    EXPECT_EQ(Store().UserMissions.Count(), 0);
}

}  // namespace
