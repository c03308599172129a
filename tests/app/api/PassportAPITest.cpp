// PassportAPI against the local game server: the pass data with its stores and point counter, rewards by points
// and track, the premium ticket, the point charge, their failure roads, and answers that lack members.

#include <gtest/gtest.h>

#include "app/api/BasicAPI.h"
#include "app/api/DebugAPI.h"
#include "app/api/HomeAPI.h"
#include "app/api/LoginAPI.h"
#include "app/api/PassportAPI.h"
#include "framework/network/ServerDateTime.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;
namespace M = Server::Models;

// Each test starts signed in, brings the server's pass to a known state through SetPoints or a
// charge, and then compares three places: the client's pass stores, the local tap counter, and the
// user record on the server. The tap counter is set apart from the server's points in several
// tests, so that it shows whether a call overwrote it.
class PassportAPITest : public EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        SignIn();
    }
    // The heart report raises the server's pass points to this value.
    void SetPoints(std::int32_t points) {
        HomeAPI home;
        // The other counts are zero, so the report moves only the pass points. A failed ASSERT
        // here leaves just this helper, not the test that called it.
        ASSERT_TRUE(Await(home.HeartCount(0, 0, 0, points)));
    }
    // Counts on the server rather than in the client's store, which shows whether a ticket was
    // really consumed. An item without an entry counts as 0.
    std::int32_t ServerItemCount(std::int32_t itemId) {
        const auto user = ServerUser();  // held: a range over a temporary's member would dangle
        for (const auto& i : user->Items)
            if (i.ItemId == itemId) return i.ItemCount;
        return 0;
    }
    // Fills in only the two ids. The tests give them different values to see by which one the
    // store merges.
    static std::shared_ptr<M::UserPassportRewardLog> Log(std::int32_t id, std::int32_t rewardId) {
        auto log = std::make_shared<M::UserPassportRewardLog>();
        log->Id = id;
        log->RewardId = rewardId;
        return log;
    }
};

TEST_F(PassportAPITest, PassDataFillsTheStoresAndSetsTheCounterToTheServersPoints) {
    SetPoints(250);
    // Higher than the server's 250, so the check below proves that the counter is set to the
    // server's value and does not keep the larger one.
    Store().LocalSaveData.PassportTapCount = 999;
    Store().UserPassportRewardLogs.Update(Log(500, 77));  // held before, absent from the answer: stays

    PassportAPI api;
    ASSERT_TRUE(Await(api.GetPassportData()));
    EXPECT_EQ(Store().Passport.Id, 1);
    EXPECT_EQ(Store().Passport.ItemId, 14001);
    EXPECT_EQ(Store().Passport.EndAt.ToUniversalTime(), Sys::DateTime(2100, 1, 1, 0, 0, 0, Sys::DateTimeKind::Utc));
    // Every step of the sample table, both tracks, the premium flag read from the table's text column.
    const auto& rewards = Store().PassportRewards.Data();
    ASSERT_EQ(rewards.size(), 6u);
    for (const auto& r : rewards) {
        EXPECT_EQ(r->PassportId, 1);
        // Odd steps are free and even ones premium, and each needs a hundred points times its id:
        // step 1 is free at 100, step 2 premium at 200, step 3 free at 300. The reward tests below
        // build on these three.
        EXPECT_EQ(r->IsPremium, r->Id % 2 == 0 ? 1 : 0) << r->Id;
        EXPECT_EQ(r->ConditionalNum, r->Id * 100);
    }
    EXPECT_EQ(Store().UserPassport.PassportId, 1);
    EXPECT_EQ(Store().UserPassport.Point, 250);
    EXPECT_FALSE(Store().UserPassport.IsPremium());
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 250);
    // No reward has been received yet, so the answer brings no logs, and the one held before is
    // all there is.
    ASSERT_EQ(Store().UserPassportRewardLogs.Count(), 1);
    EXPECT_EQ(Store().UserPassportRewardLogs.Data()[0]->RewardId, 77);
}

TEST_F(PassportAPITest, RewardsPayOnceIntoThePresentBoxByPointsAndTrack) {
    // Enough for steps 1 and 2, but short of the 300 that step 3 needs.
    SetPoints(250);
    // These two presents exist in the client's store only; the server's box is empty.
    Store().UserDeliveryItems.SetData(std::make_shared<std::vector<std::shared_ptr<M::UserDeliveryItem>>>(
        std::vector{Present(900, 1), Present(901, 2)}));
    Store().UserPassportRewardLogs.Update(Log(500, 1));  // a stale log of step 1: replaced, not doubled
    PassportAPI api;

    ASSERT_TRUE(Await(api.ReceivePassportReward(1)));  // free, 100 points
    ASSERT_EQ(Store().UserDeliveryItems.Count(), 1);   // only the granted item, whatever the box held
    const auto granted = Store().UserDeliveryItems.GetLastUserDeliveryItem();
    EXPECT_EQ(granted->ItemId, 16001);
    EXPECT_EQ(granted->ItemCount, 1);
    ASSERT_EQ(Store().UserPassportRewardLogs.Count(), 1);
    EXPECT_EQ(Store().UserPassportRewardLogs.Data()[0]->RewardId, 1);
    // The log of step 1 now has another id, so logs merge by reward and not by their own id.
    // Merged by id, the stale 500 would have stayed beside the new one.
    EXPECT_NE(Store().UserPassportRewardLogs.Data()[0]->Id, 500);
    ASSERT_EQ(ServerUser()->Deliveries.size(), 1u);
    EXPECT_EQ(ServerUser()->Deliveries[0].Id, granted->Id);
    ASSERT_EQ(ServerUser()->PassportRewardLogs.size(), 1u);

    // Received already; 300 points needed; premium step without the premium track; no such step.
    struct Case {
        std::int32_t rewardId;
        int code;
    };
    // Code 4002 covers both a lack of points and a closed premium track: step 3 fails on 250 of
    // 300 points, while step 2 has its 200 points and fails on the track alone.
    for (const Case c : {Case{1, 4001}, Case{3, 4002}, Case{2, 4002}, Case{99, DevServer::GameCodes::UnknownEntry}}) {
        // Cleared for each case, since the comparison expects exactly one code.
        _resultCodes.clear();
        AnswerDialogs(1);
        EXPECT_FALSE(Await(api.ReceivePassportReward(c.rewardId))) << c.rewardId;
        EXPECT_EQ(_resultCodes, std::vector<int>{c.code}) << c.rewardId;
    }
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 1);
    EXPECT_EQ(Store().UserDeliveryItems.Data()[0]->Id, granted->Id);
    EXPECT_EQ(Store().UserPassportRewardLogs.Count(), 1);
    EXPECT_EQ(ServerUser()->Deliveries.size(), 1u);
}

TEST_F(PassportAPITest, TheTicketOpensThePremiumTrackOnceAndIsConsumed) {
    SetPoints(250);
    PassportAPI api;
    ASSERT_TRUE(Await(api.GetPassportData()));

    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.UsePassportTiket()));  // holds no ticket
    EXPECT_EQ(_resultCodes, std::vector<int>{DevServer::GameCodes::NotEnoughItems});
    EXPECT_EQ(Store().UserPassport.UseTiket, 0);

    DebugAPI debug;
    // Two tickets: one to open the track, one to show that a refused use does not consume it.
    ASSERT_TRUE(Await(debug.AddItem(14101, 2)));
    Store().LocalSaveData.PassportTapCount = 7;
    ASSERT_TRUE(Await(api.UsePassportTiket()));
    EXPECT_EQ(Store().UserPassport.UseTiket, 1);
    ASSERT_TRUE(Store().UserPassport.TiketExpiry.has_value());
    // The game constant's 30 days from now.
    const double days = (Store().UserPassport.TiketExpiry->ToUniversalTime() - Sys::DateTime::UtcNow()).TotalDays();
    // The tolerance of 0.01 days is about 14 minutes, ample for the time between the server's
    // stamp and this check.
    EXPECT_NEAR(days, 30.0, 0.01);
    EXPECT_TRUE(Store().UserPassport.IsPremium());
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 250);
    EXPECT_EQ(ServerItemCount(14101), 1);

    // The premium step of 200 points now pays; a second ticket on the open track is refused and kept.
    ASSERT_TRUE(Await(api.ReceivePassportReward(2)));
    EXPECT_EQ(Store().UserDeliveryItems.GetLastUserDeliveryItem()->ItemId, 10001);
    EXPECT_EQ(Store().UserDeliveryItems.GetLastUserDeliveryItem()->ItemCount, 5000);
    // The list still holds the code of the first refusal.
    _resultCodes.clear();
    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.UsePassportTiket()));
    EXPECT_EQ(_resultCodes, std::vector<int>{DevServer::GameCodes::AlreadyDone});
    EXPECT_EQ(ServerItemCount(14101), 1);
}

TEST_F(PassportAPITest, TheChargeSpendsGemsForPointsUntilTheGemsRunOut) {
    PassportAPI api;
    ASSERT_TRUE(Await(api.ChargePassportPoint()));
    // One charge costs 100 free gems and brings 1000 points.
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems - 100);
    EXPECT_EQ(Store().UserPassport.Point, 1000);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 1000);
    // Starts at 1 because one charge is already paid. The loop spends the rest to exactly 0, and
    // 30 charges in all make the 30000 points checked below.
    for (int i = 1; i < DevServer::GameState::StartingFreeGems / 100; ++i)
        ASSERT_TRUE(Await(api.ChargePassportPoint()));
    EXPECT_EQ(Store().GemF(), 0);
    EXPECT_EQ(Store().UserPassport.Point, 30000);

    AnswerDialogs(1);
    EXPECT_FALSE(Await(api.ChargePassportPoint()));
    EXPECT_EQ(_resultCodes, std::vector<int>{DevServer::GameCodes::NotEnoughItems});
    EXPECT_EQ(Store().UserPassport.Point, 30000);
    EXPECT_EQ(ServerUser()->Passport.Point, 30000);
}

TEST_F(PassportAPITest, FailedCallsChangeNothing) {
    SetPoints(250);
    PassportAPI api;
    ASSERT_TRUE(Await(api.GetPassportData()));
    const auto gems = Store().Gem();
    // Differs from the server's 250, so a failed call that still reset the counter would be seen.
    Store().LocalSaveData.PassportTapCount = 260;  // counted on by the tapping game since

    // Each queued failure serves one call, so it is set anew before every request.
    FailNext(1500);
    EXPECT_FALSE(Await(api.ChargePassportPoint()));
    FailNext(4000);
    EXPECT_FALSE(Await(api.GetPassportData()));
    FailNext(1500);
    EXPECT_FALSE(Await(api.ReceivePassportReward(1)));
    EXPECT_EQ(_dialog->opened.size(), 3u);
    EXPECT_EQ(Store().Gem(), gems);
    EXPECT_EQ(Store().UserPassport.Point, 250);
    EXPECT_EQ(Store().PassportRewards.Count(), 6);
    // The 250 points would have paid for step 1, so only the injected failure kept its log out.
    EXPECT_EQ(Store().UserPassportRewardLogs.Count(), 0);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 260);
    EXPECT_EQ(ServerUser()->Passport.Point, 250);
}

TEST_F(PassportAPITest, AnswersWithoutMembersSkipOnlyThoseStores) {
    SetPoints(250);
    PassportAPI api;
    ASSERT_TRUE(Await(api.GetPassportData()));
    Store().UserPassportRewardLogs.Update(Log(500, 3));
    Store().LocalSaveData.PassportTapCount = 260;

    // From here on these three calls succeed with an empty object, after the real answers above
    // have filled the stores.
    for (const char* path : {"/passport/get_passport_data", "/passport/use_passport_tiket",
                             "/passport/receive_passport_reward"})
        _server->AddEndpoint(path, [](const DevServer::Request&) { return DevServer::Answer::Ok("{}"); });
    // This answer has the user but no pass, which tests that each member is stored independently
    // of the other.
    _server->AddEndpoint("/passport/charge_passport_point", [](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"user\":{\"user_id\":5,\"free_crystal\":12}}");
    });

    ASSERT_TRUE(Await(api.GetPassportData()));
    EXPECT_EQ(Store().Passport.Id, 1);
    EXPECT_EQ(Store().PassportRewards.Count(), 0);  // a missing list empties the steps
    EXPECT_EQ(Store().UserPassport.Point, 250);
    EXPECT_EQ(Store().UserPassportRewardLogs.Count(), 1);
    ASSERT_TRUE(Await(api.UsePassportTiket()));
    ASSERT_TRUE(Await(api.ReceivePassportReward(1)));
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 0);
    EXPECT_EQ(Store().UserPassportRewardLogs.Count(), 1);
    ASSERT_TRUE(Await(api.ChargePassportPoint()));
    // The balance is taken from the answer's user, not worked out from the cost of a charge.
    EXPECT_EQ(Store().GemF(), 12);
    EXPECT_EQ(Store().UserPassport.Point, 250);
    // Without a pass in the answer neither the points nor the counter move, so they keep their
    // different values of 250 and 260.
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 260);
}

}  // namespace
