// GachaAPI against the local game server: campaigns, draws and their stores, and the callbacks' failure roads.

#include <gtest/gtest.h>

#include "app/api/BasicAPI.h"
#include "app/api/GachaAPI.h"
#include "app/api/LoginAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;
using Server::Models::GachaItemObject;

// Exercises the gacha calls, whose results arrive through callbacks, except for the campaign load,
// which is awaited. Tests start a call, then run the loop until a counter raised by the callback
// shows that the answer came; the same counter reveals a callback that ran twice. Successful draws
// change the gem balance and the item stores, and failed calls must leave the stores as they were.
// Where a failure opens a dialog, its answer is queued before the call.
class GachaAPITest : public EndpointFixture {
protected:
    void SignedIn() {
        SignIn();
    }
    struct Draw {
        int calls = 0;
        bool ok = false;
        GachaAPI::List<GachaItemObject> items;
    };
    // The wrapper is gone when this returns, before the answer arrives, so a draw must not depend
    // on it staying alive. The callback keeps a reference to the caller's Draw, which has to live
    // until calls rises.
    void Play(std::int32_t group, Draw& draw) {
        GachaAPI api;
        api.PlayGacha(group, [&draw](bool ok, GachaAPI::List<GachaItemObject> items) {
            ++draw.calls;
            draw.ok = ok;
            draw.items = std::move(items);
        });
    }
};

TEST_F(GachaAPITest, BackToBackDrawsEachStoreTheBalanceAndTheDrawnItems) {
    SignedIn();
    Draw single, ten;
    Play(1, single);  // back to back: the queue sends them one after the other
    // Despite its name this is group 1 again, so the two draws cost 2 x 30 = 60 gems.
    Play(1, ten);
    RunUntil([&] { return single.calls && ten.calls; });
    EXPECT_EQ(single.calls, 1);
    EXPECT_EQ(ten.calls, 1);
    ASSERT_TRUE(single.ok && ten.ok);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems - 60);  // group 1: 30 gems each
    for (const auto& item : *single.items) EXPECT_TRUE(Store().HasItem(item->ItemId));
}

TEST_F(GachaAPITest, ADrawTheUserCannotPayCallsBackOnceWithFalseAndStoresNothing) {
    SignedIn();
    Draw first, second;
    Play(2, first);  // ten items for 300 gems
    RunUntil([&] { return first.calls > 0; });
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.items->size(), 10u);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems - 300);
    // Counted after the paid draw, so any item stored by the refused one would show as a
    // difference.
    const int levelItems = Store().UserLevelItems.Count();
    AnswerDialogs(1);
    Play(3, second);  // one gacha ticket, and the user holds none
    RunUntil([&] { return second.calls > 0; });
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.ok);
    EXPECT_FALSE(second.items);
    EXPECT_EQ(Store().UserLevelItems.Count(), levelItems);
    EXPECT_EQ(Store().GemF(), DevServer::GameState::StartingFreeGems - 300);
}

TEST_F(GachaAPITest, RatesAndHistoryGoToTheCallerAndFailWithTheirOwnValues) {
    SignedIn();
    Draw draw;
    Play(1, draw);
    RunUntil([&] { return draw.calls > 0; });
    GachaAPI api;
    int logCalls = 0;
    std::int32_t count = 0;
    api.GetGachaLogs(0, 10, [&](bool ok, std::int32_t total, auto rows) {
        ++logCalls;
        EXPECT_TRUE(ok);
        count = total;
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->size(), 1u);
    });
    RunUntil([&] { return logCalls > 0; });
    EXPECT_EQ(count, 1);

    // The rates of the open campaign: per category, and per prize; each table adds up to 100 percent.
    int rateCalls = 0;
    api.GetGachaEmissionRate(1, [&](bool ok, auto categories, auto items) {
        // Raised before the fatal assertions: those leave just the callback, and the loop outside
        // would otherwise keep waiting for the count.
        ++rateCalls;
        ASSERT_TRUE(ok);
        ASSERT_TRUE(categories && items);
        double sum = 0;
        for (const auto& c : *categories) sum += std::stod(c->Rate.Value());
        EXPECT_NEAR(sum, 100, 0.05);
        ASSERT_EQ(items->size(), 1u);
        sum = 0;
        for (const auto& r : *items->front()->LotRate) sum += std::stod(r->Rate.Value());
        EXPECT_NEAR(sum, 100, 0.05);
    });
    RunUntil([&] { return rateCalls > 0; });

    AnswerDialogs(1);
    // The server refuses this one by itself, without an injected fault, so just the dialog's
    // answer is queued.
    api.GetGachaEmissionRate(2, [&](bool ok, auto categories, auto items) {
        ++rateCalls;
        EXPECT_FALSE(ok);
        EXPECT_FALSE(categories);
        EXPECT_FALSE(items);
    });
    RunUntil([&] { return rateCalls > 1; });
    FailNext(3000);
    api.GetGachaLogs(0, 10, [&](bool ok, std::int32_t total, auto rows) {
        ++logCalls;
        EXPECT_FALSE(ok);
        // A failure reports -1, which keeps it apart from an empty history with a total of 0.
        EXPECT_EQ(total, -1);
        EXPECT_FALSE(rows);
    });
    RunUntil([&] { return logCalls > 1; });
    EXPECT_EQ(rateCalls, 2);
    EXPECT_EQ(logCalls, 2);
}

TEST_F(GachaAPITest, CampaignsAreStoredAndAFailureLeavesThem) {
    SignedIn();
    GachaAPI api;
    ASSERT_TRUE(Await(api.GetGacha()));
    EXPECT_EQ(Store().GachaCampaigns.Count(), 1);  // the sample's second campaign has ended
    FailNext(3000);
    EXPECT_FALSE(Await(api.GetGacha()));
    EXPECT_EQ(Store().GachaCampaigns.Count(), 1);
}

}  // namespace
