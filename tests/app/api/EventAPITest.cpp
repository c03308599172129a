// EventAPI against the local game server: the event data with its stores and point counter, the silent "no
// event open" answer of that call only, reward steps by points, their failure roads, and answers that lack
// members.

#include <gtest/gtest.h>

#include "app/api/BasicAPI.h"
#include "app/api/EventAPI.h"
#include "app/api/HomeAPI.h"
#include "app/api/LoginAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;
namespace M = Server::Models;

// Checks how event answers reach the client's stores and how failures leave them, for a user who
// is signed in before each test. The data load fills the event, its buffs, its reward steps and
// the user's points; receiving a reward adds to the present box and records a log for the step.
// Tests plant client values that differ from the server's, so that a later check can tell a value
// that was overwritten, merged or left alone. The probe class opens the wrapper's list of ignored
// result codes to the tests, to show that the list is empty again after a call.
class ProbeEventAPI : public EventAPI {
public:
    const std::vector<int>& Ignored() const { return IgnoredResultCodes(); }
};

class EventAPITest : public EndpointFixture {
protected:
    // The base goes first, since signing in needs the running server and the wired services. A
    // fatal failure inside SignIn counts as one of SetUp, and GoogleTest then skips the test body.
    void SetUp() override {
        EndpointFixture::SetUp();
        SignIn();
    }
    // The id belongs to the record, while rewardId names the step, and the store matches logs by
    // step: Log(500, 3) gives way to an answer with id 9 for step 3.
    static std::shared_ptr<M::UserEventRewardLog> Log(std::int32_t id, std::int32_t rewardId) {
        auto log = std::make_shared<M::UserEventRewardLog>();
        log->Id = id;
        log->EventRewardId = rewardId;
        return log;
    }
};

TEST_F(EventAPITest, EventDataFillsTheStoresAndSetsTheCounterToTheServersPoints) {
    Store().LocalSaveData.EventTapCount = 480;  // counted by the tapping game; the server's count wins
    // Step 77 is not in the server's answer, which shows that the load merges logs into the store
    // and does not replace the whole list.
    Store().UserEventRewardLogs.Update(Log(500, 77));

    EventAPI api;
    ASSERT_TRUE(Await(api.GetEventData()));
    EXPECT_TRUE(Store().Event.IsEventDuring());
    EXPECT_EQ(Store().Event.Id, 1);
    ASSERT_TRUE(Store().Event.EndAt.has_value());
    // Both sides are compared in UTC, so the result does not depend on the time zone of the
    // machine.
    EXPECT_GT(Store().Event.EndAt->ToUniversalTime(), Sys::DateTime::UtcNow());
    ASSERT_EQ(Store().EventBuffs.Count(), 1);
    EXPECT_EQ(Store().EventBuffs.Data()[0]->BuffValue, 2);
    const auto steps = Store().EventRewards.GetSortItemListById(1);
    ASSERT_EQ(steps.size(), 4u);
    // Strictly rising, so two steps with the same threshold would fail too. The four steps give
    // three pairs, starting at index 1.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i - 1]->ConditionalNum, steps[i]->ConditionalNum);
    EXPECT_EQ(Store().UserEvent.EventId, 1);
    EXPECT_EQ(Store().UserEvent.ClickCount, ServerUser()->Event.ClickCount);
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, ServerUser()->Event.ClickCount);
    ASSERT_EQ(Store().UserEventRewardLogs.Count(), 1);  // held, absent from the answer: stays
    EXPECT_EQ(Store().UserEventRewardLogs.Data()[0]->EventRewardId, 77);
}

TEST_F(EventAPITest, NoEventOpenIsSilentForTheDataLoadOnly) {
    ProbeEventAPI api;
    ASSERT_TRUE(Await(api.GetEventData()));
    // Differs from the count just loaded, so finding 480 after the failed load shows that the
    // counter was not written.
    Store().LocalSaveData.EventTapCount = 480;
    // The auto drops the reference and makes a copy, so the comparison below is against the values
    // from before the failed load.
    const auto userEvent = static_cast<const M::UserEvent&>(Store().UserEvent);

    FailNext(3000);
    EXPECT_FALSE(Await(api.GetEventData()));
    EXPECT_TRUE(_dialog->opened.empty());
    EXPECT_TRUE(_resultCodes.empty());
    // The load ignores 3000 only while it runs. Were the code still listed afterwards, the receive
    // below would fail without a dialog.
    EXPECT_TRUE(api.Ignored().empty());
    EXPECT_TRUE(Store().Event.IsEventDuring());
    EXPECT_EQ(Store().Event.Id, 1);
    EXPECT_EQ(Store().EventBuffs.Count(), 1);
    EXPECT_EQ(Store().EventRewards.Count(), 4);
    EXPECT_EQ(Store().UserEvent.EventId, userEvent.EventId);
    EXPECT_EQ(Store().UserEvent.ClickCount, userEvent.ClickCount);
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, 480);
    _dialog->answers.clear();  // FailNext's answer was never needed

    // The receive takes the common road for 3000, even on the same wrapper; other codes of the load too.
    AnswerDialogs(1);
    DevServer::Fault notOpen;
    notOpen.ResultCode = 3000;
    _server->InjectNext(notOpen);
    EXPECT_FALSE(Await(api.ReceiveEventReward(1)));
    EXPECT_EQ(_dialog->opened.size(), 1u);
    FailNext(3001);
    EXPECT_FALSE(Await(api.GetEventData()));
    EXPECT_EQ(_dialog->opened.size(), 2u);
    // The 3000 of the silent load is absent; the one listed here comes from the receive.
    EXPECT_EQ(_resultCodes, (std::vector<int>{3000, 3001}));
    EXPECT_EQ(Store().EventRewards.Count(), 4);
    EXPECT_EQ(Store().UserEventRewardLogs.Count(), 0);
}

TEST_F(EventAPITest, RewardStepsPayOnceIntoThePresentBoxByPoints) {
    EventAPI api;
    ASSERT_TRUE(Await(api.GetEventData()));
    ASSERT_EQ(Store().UserEvent.ClickCount, 0);
    // Two entries the server does not know, so the third entry after the reward shows that the
    // delivery is added to the box and the list is not replaced.
    Store().UserDeliveryItems.SetData(std::make_shared<std::vector<std::shared_ptr<M::UserDeliveryItem>>>(
        std::vector{Present(900, 1), Present(901, 2)}));
    Store().UserEventRewardLogs.Update(Log(500, 1));  // a stale log of step 1: replaced, not doubled

    ASSERT_TRUE(Await(api.ReceiveEventReward(1)));  // the step of 0 points
    ASSERT_EQ(Store().UserDeliveryItems.Count(), 3);  // the box keeps its other entries
    ASSERT_EQ(ServerUser()->Deliveries.size(), 1u);
    const auto delivered = ServerUser()->Deliveries[0];
    EXPECT_EQ(delivered.ItemId, 10001);
    EXPECT_EQ(delivered.ItemCount, 1000);
    EXPECT_EQ(delivered.ReasonId, 4);
    EXPECT_EQ(Store().UserDeliveryItems.Data()[2]->Id, delivered.Id);
    ASSERT_EQ(Store().UserEventRewardLogs.Count(), 1);
    EXPECT_EQ(Store().UserEventRewardLogs.Data()[0]->EventRewardId, 1);
    // The id is now the server's, so the stale record was replaced and not merely kept.
    EXPECT_NE(Store().UserEventRewardLogs.Data()[0]->Id, 500);

    // Received already; 100 points needed; a premium step; a step of no event.
    struct Case {
        std::int32_t rewardId;
        int code;
    };
    // The user has 0 points. Step 1 was paid above, step 2 needs 100, step 4 is refused with the
    // same code as missing points, and 99 matches no step.
    for (const Case c : {Case{1, 3001}, Case{2, 3002}, Case{4, 3002}, Case{99, DevServer::GameCodes::UnknownEntry}}) {
        // The codes gather over the whole test, so each round starts empty to compare exactly one.
        _resultCodes.clear();
        AnswerDialogs(1);
        EXPECT_FALSE(Await(api.ReceiveEventReward(c.rewardId))) << c.rewardId;
        EXPECT_EQ(_resultCodes, std::vector<int>{c.code}) << c.rewardId;
    }
    // Four refusals later, both the client's stores and the server's records still hold the one
    // payment.
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 3);
    EXPECT_EQ(Store().UserEventRewardLogs.Count(), 1);
    EXPECT_EQ(ServerUser()->Deliveries.size(), 1u);
    EXPECT_EQ(ServerUser()->EventRewardLogs.size(), 1u);
}

TEST_F(EventAPITest, TheHomeNamesTheRunningEventAndTheHeartReportRaisesItsPoints) {
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_GT(Store().UserEvent.EventId, 0);  // the title loads the event data on this

    // The third argument is a total and not an increase: 150 followed by 120 leaves 150, where
    // adding them up would give 270.
    ASSERT_TRUE(Await(home.HeartCount(0, 0, 150, 0)));
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, 150);
    ASSERT_TRUE(Await(home.HeartCount(0, 0, 120, 0)));  // a lower total never takes points away
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, 150);
    EventAPI api;
    ASSERT_TRUE(Await(api.GetEventData()));
    EXPECT_EQ(Store().UserEvent.ClickCount, 150);
    EXPECT_TRUE(Await(api.ReceiveEventReward(2)));  // the step of 100 points
}

TEST_F(EventAPITest, AnswersWithoutMembersSkipOnlyThoseStores) {
    EventAPI api;
    ASSERT_TRUE(Await(api.GetEventData()));
    Store().UserEventRewardLogs.Update(Log(500, 3));
    Store().UserDeliveryItems.SetData(Present(900, 1));
    Store().LocalSaveData.EventTapCount = 480;

    // Registering the path again takes the place of the game's own handler. The empty reward list
    // clears that store from 4 to 0, while the absent event and user event leave theirs, and the
    // tap counter stays at 480 because there are no points to copy.
    _server->AddEndpoint("/event/get_event_data", [](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"event_rewards\":[],\"user_event_reward_logs\":[]}");
    });
    // Carries the log but no delivery, so the log for step 3 is replaced while the present box
    // keeps its single entry.
    _server->AddEndpoint("/event/receive_event_reward", [](const DevServer::Request&) {
        return DevServer::Answer::Ok("{\"user_event_reward_log\":{\"id\":9,\"event_reward_id\":3}}");
    });
    ASSERT_TRUE(Await(api.GetEventData()));
    EXPECT_EQ(Store().Event.Id, 1);
    EXPECT_EQ(Store().EventRewards.Count(), 0);
    EXPECT_EQ(Store().EventBuffs.Count(), 0);
    EXPECT_EQ(Store().UserEvent.EventId, 1);
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, 480);
    ASSERT_EQ(Store().UserEventRewardLogs.Count(), 1);

    ASSERT_TRUE(Await(api.ReceiveEventReward(3)));
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 1);
    ASSERT_EQ(Store().UserEventRewardLogs.Count(), 1);
    EXPECT_EQ(Store().UserEventRewardLogs.Data()[0]->Id, 9);
}

}  // namespace
