// PresentBoxAPI against the local game server: the contents and history pages, the receipt with its stores and
// changed rewards, the devserver's paging and receipt rules, and the failure roads.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "app/api/PresentBoxAPI.h"
#include "platform/core/Debug.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;
using Server::Models::UserDeliveryItem;

// The tests put presents into the server's box with Deliver, fetch them into the client's store
// through the API, and receive them by delivery id. Results are then compared on both sides, the
// store and the server's user record. A present has to be fetched before the client's box shows
// it, and the ids that Deliver returns tie the two sides together.
class PresentBoxAPITest : public EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        SignIn();
        _userId = Store().UserData.User()->UserId;
    }
    // Adds to the server's box only and returns the id of the delivery, not of the item; two
    // deliveries of one item have different ids.
    std::int32_t Deliver(std::int32_t itemId, std::int32_t count) { return _game->DeliverForTest(_userId, itemId, count); }
    // Keeps the order of the store, so comparisons on the result check the order as well as the
    // contents.
    static std::vector<std::int32_t> Ids(const RuntimeCollectionBase<UserDeliveryItem>& c) {
        std::vector<std::int32_t> ids;
        for (const auto& d : c.Data()) ids.push_back(d->Id);
        return ids;
    }
    // Covers plain items. Songs and costumes are held in stores of their own, which the tests read
    // directly.
    static std::int32_t Held(std::int32_t itemId) { return Store().UserItems.GetItemNum(itemId); }

    std::int32_t _userId = 0;
};

TEST_F(PresentBoxAPITest, ReceiptGrantsMovesToTheHistoryAndCountsASongAlreadyOwnedAsChanged) {
    const std::int32_t gems = Deliver(DevServer::GameState::FreeGemItemId, 500);
    const std::int32_t olives = Deliver(12001, 3);
    const std::int32_t song = Deliver(60002, 1);
    const std::int32_t songAgain = Deliver(60002, 1);
    const std::int32_t costume = Deliver(30001, 1);

    Sys::ScopedLogCapture log;
    PresentBoxAPI api;
    ASSERT_TRUE(Await(api.GetDeliveryItems(0, {})));
    // An empty category list is sent as an empty array and means no filter.
    EXPECT_EQ(_server->Received().back().Json, "{\"page\":0,\"categories\":[]}");
    // Newest first.
    EXPECT_EQ(Ids(Store().UserDeliveryItems), (std::vector<std::int32_t>{costume, songAgain, song, olives, gems}));
    EXPECT_TRUE(log->Contains("<color=green>DeliveryItems取得完了</color>"));

    ASSERT_TRUE(Await(api.ReceiveDeliveryItems({gems, song, songAgain})));
    // Position 1 is just after the opening brace, so the ids come first in the body, beginning
    // with the first one passed in.
    EXPECT_EQ(_server->Received().back().Json.find("\"ids\":[" + std::to_string(gems) + ","), 1u);
    EXPECT_TRUE(log->Contains("<color=green>ReceiveDeliveryItems完了</color>"));
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems + 500);
    EXPECT_EQ(Store().UserMusics.GetItemNum(60002), 1);
    // The first copy of the song is granted as a song. The second finds it owned and is the one
    // changed reward.
    EXPECT_EQ(Store().UserDeliveryItems.ChangeCount, 1);
    EXPECT_EQ(Held(11003), 100);  // the second copy of the song, changed into points
    EXPECT_EQ(Ids(Store().UserDeliveryItems), (std::vector<std::int32_t>{costume, olives}));
    EXPECT_EQ(Store().UserDeliveryLogs.Count(), 0);  // a receipt leaves the history alone

    ASSERT_TRUE(Await(api.GetDeliveryItemLogs(0, {})));
    EXPECT_TRUE(log->Contains("<color=green>DeliveryItemLogs取得完了</color>"));
    // All three received presents reach the history, including the copy that was changed into
    // points.
    ASSERT_EQ(Store().UserDeliveryLogs.Count(), 3);
    for (const auto& d : Store().UserDeliveryLogs.Data()) {
        EXPECT_EQ(d->State, 1);
        EXPECT_TRUE(d->StateChangedAt.has_value());
    }

    // Receiving the rest empties the box (with a notification) and clears the last count of changed rewards.
    int signals = 0;
    ScopedSub sub(Store().OnUpdatePresentBox().Subscribe([&] { ++signals; }));
    // Zeroed again after subscribing, so that only signals caused by the receipt are counted.
    signals = 0;
    ASSERT_TRUE(Await(api.ReceiveDeliveryItems({olives, costume})));
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 0);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(Store().UserDeliveryItems.ChangeCount, 0);
    EXPECT_EQ(Held(12001), 3);
    EXPECT_EQ(Store().UserLevelItems.GetItemNum(30001), 1);
}

TEST_F(PresentBoxAPITest, RefusedReceiptsChangeNothingOnEitherSide) {
    const std::int32_t gems = Deliver(DevServer::GameState::FreeGemItemId, 500);
    const std::int32_t olives = Deliver(12001, 3);
    PresentBoxAPI api;
    ASSERT_TRUE(Await(api.GetDeliveryItems(0, {})));
    ASSERT_TRUE(Await(api.ReceiveDeliveryItems({gems})));
    ASSERT_EQ(Store().UserDeliveryItems.Count(), 1);
    // A marker that no receipt here would produce; a refused call must not reset it.
    Store().UserDeliveryItems.ChangeCount = 7;

    _resultCodes.clear();
    const auto gemsBefore = Store().GemF();
    // Kept to check below that the store still holds the same user, not a newly stored one.
    const auto userBefore = Store().UserData.User();
    struct Case {
        std::vector<std::int32_t> ids;
        int code;
    };
    // The first three cases include the olives, which could be received on their own. They must
    // still be in the box at the end, so a receipt is granted whole or not at all.
    const Case cases[] = {
        {{olives, gems}, 1001},     // one already received: the other is not received either
        {{olives, olives}, 1001},   // the same delivery twice
        {{olives, 987654}, 1002},   // no such delivery
        {{}, DevServer::GameCodes::BadRequest},
    };
    for (const auto& c : cases) {
        _resultCodes.clear();
        AnswerDialogs(1);
        EXPECT_FALSE(Await(api.ReceiveDeliveryItems(c.ids)));
        EXPECT_EQ(_resultCodes, std::vector<int>{c.code});
    }
    // The request itself is valid this time, and only the injected failure stops it.
    FailNext(9001);
    EXPECT_FALSE(Await(api.ReceiveDeliveryItems({olives})));

    EXPECT_EQ(Store().UserData.User(), userBefore);
    EXPECT_EQ(Store().GemF(), gemsBefore);
    EXPECT_EQ(Held(12001), 0);
    EXPECT_EQ(Ids(Store().UserDeliveryItems), std::vector<std::int32_t>{olives});
    EXPECT_EQ(Store().UserDeliveryItems.ChangeCount, 7);
    const auto user = _game->FindUser(_userId);
    ASSERT_TRUE(user);
    ASSERT_EQ(user->Deliveries.size(), 1u);
    EXPECT_EQ(user->Deliveries[0].Id, olives);
    // The single history entry is the gem receipt from before the refusals.
    EXPECT_EQ(user->DeliveryLogs.size(), 1u);
}

TEST_F(PresentBoxAPITest, PagesOfFiftyFilteredByCategoryAndMergedIntoTheStore) {
    for (int i = 0; i < 60; ++i) Deliver(12001, 1);
    // Delivered last, so it is the newest of 61 presents and heads the first unfiltered page.
    const std::int32_t song = Deliver(60003, 1);
    PresentBoxAPI api;

    ASSERT_TRUE(Await(api.GetDeliveryItems(0, {6})));
    EXPECT_EQ(Ids(Store().UserDeliveryItems), std::vector<std::int32_t>{song});

    ASSERT_TRUE(Await(api.GetDeliveryItems(0, {})));
    // The page holds the song and 49 olives. With the song already in the store, that makes 1 + 49
    // = 50 and not 51.
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 50);  // the song was held already and kept its place
    EXPECT_EQ(Store().UserDeliveryItems.Data().front()->Id, song);
    ASSERT_TRUE(Await(api.GetDeliveryItems(1, {})));
    // The second page brings the remaining 11 olives: 50 + 11 = 61.
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 61);
    ASSERT_TRUE(Await(api.GetDeliveryItems(2, {})));  // past the last page: an empty page changes nothing

    int signals = 0;
    ScopedSub sub(Store().OnUpdatePresentBox().Subscribe([&] { ++signals; }));
    signals = 0;
    // No present is of category 9, so the answer is empty: the store keeps its 61 entries and
    // sends no notification.
    ASSERT_TRUE(Await(api.GetDeliveryItems(0, {9})));
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 61);

    _resultCodes.clear();
    AnswerDialogs(2);
    // A page below zero and a negative category are both refused as bad requests.
    EXPECT_FALSE(Await(api.GetDeliveryItems(-1, {})));
    EXPECT_FALSE(Await(api.GetDeliveryItemLogs(0, {-6})));
    EXPECT_EQ(_resultCodes, (std::vector<int>{DevServer::GameCodes::BadRequest, DevServer::GameCodes::BadRequest}));

    FailNext(9001);
    EXPECT_FALSE(Await(api.GetDeliveryItemLogs(0, {})));
    EXPECT_EQ(Store().UserDeliveryLogs.Count(), 0);
}

TEST_F(PresentBoxAPITest, AReceiptAnswerWithoutMembersKeepsTheUserAndEmptiesTheBox) {
    const std::int32_t gems = Deliver(DevServer::GameState::FreeGemItemId, 500);
    PresentBoxAPI api;
    ASSERT_TRUE(Await(api.GetDeliveryItems(0, {})));
    const auto userBefore = Store().UserData.User();
    // Replaced only after the box has been fetched, so there is a present in the store for the
    // bare answer to clear.
    _server->AddEndpoint("/item/receive_delivery_items",
                         [](const DevServer::Request&) { return DevServer::Answer::Ok("{\"change_count\":2}"); });
    ASSERT_TRUE(Await(api.ReceiveDeliveryItems({gems})));
    EXPECT_EQ(Store().UserData.User(), userBefore);
    // A missing user is skipped, but a missing list of presents counts as an empty one.
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 0);
    EXPECT_EQ(Store().UserDeliveryItems.ChangeCount, 2);
}

}  // namespace
