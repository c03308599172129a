// ShopAPI against the local game server: the exchange listings, exchanges paid in points with their stock, and
// the failure roads that keep the store as it was.

#include "app/api/ShopAPI.h"

#include <gtest/gtest.h>

#include "app/api/BasicAPI.h"
#include "app/api/DebugAPI.h"
#include "app/api/LoginAPI.h"
#include "tests/app/api/EndpointFixture.h"

namespace {

using namespace ApiTest;
using Server::Models::ShopListObject;

constexpr std::int32_t Points = 11003;
constexpr std::int32_t TradeShop = 3;
// The sample exchange listings: item, price in points, stock (0: none kept).
constexpr std::int32_t TicketSet = 5, CostumeSet = 6, AccessorySet = 7, SongSet = 8;

class ShopAPITest : public EndpointFixture {
protected:
    void SetUp() override {
        EndpointFixture::SetUp();
        SignIn();
        DebugAPI debug;
        ASSERT_TRUE(Await(debug.AddItem(Points, 5000)));
    }
    const ShopListObject* Listing(std::int32_t id) {
        for (const auto& l : Store().ShopItems.Data())
            if (l->Id == id) return l.get();
        return nullptr;
    }
};

TEST_F(ShopAPITest, TheListingsAreTheExchangesWithTheStockLeft) {
    ShopAPI api;
    ASSERT_TRUE(Await(api.GetTradeItemList()));
    std::vector<std::int32_t> ids;
    for (const auto& l : Store().ShopItems.Data()) ids.push_back(l->Id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{TicketSet, CostumeSet, AccessorySet, SongSet}));  // no store purchases
    const ShopListObject* ticket = Listing(TicketSet);
    EXPECT_EQ(ticket->ShopId, TradeShop);
    EXPECT_EQ(ticket->ItemId, 16001);
    EXPECT_EQ(ticket->CostItem, Points);
    EXPECT_EQ(ticket->CostValue, 1000);
    EXPECT_EQ(ticket->TextKey, "SHOP_TRADE_TICKET");
    EXPECT_EQ(ticket->BuyCount, 5);
    EXPECT_FALSE(Listing(AccessorySet)->BuyCount);  // no stock kept

    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, TicketSet, 2)));
    EXPECT_EQ(Listing(TicketSet)->BuyCount, 5);  // the listings change at the next fetch only
    ASSERT_TRUE(Await(api.GetTradeItemList()));
    EXPECT_EQ(Listing(TicketSet)->BuyCount, 3);
}

TEST_F(ShopAPITest, AnExchangePaysInPointsAndStoresTheHoldings) {
    ShopAPI api;
    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, TicketSet, 3)));
    EXPECT_EQ(Store().Point(), 2000);
    EXPECT_EQ(Store().GetItemNum(16001), 3);
    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, CostumeSet, 1)));
    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, SongSet, 1)));
    EXPECT_EQ(Store().Point(), 1200);
    EXPECT_TRUE(Store().HasCostume(30002));
    EXPECT_TRUE(Store().HasSong(60002));
    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, AccessorySet, 6)));  // 6 x 200, no stock limit
    EXPECT_EQ(Store().Point(), 0);
    EXPECT_TRUE(Store().HasAccessory(40002));
}

TEST_F(ShopAPITest, RefusedExchangesKeepTheHoldings) {
    ShopAPI api;
    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, TicketSet, 4)));
    struct Case {
        std::int32_t shop, set, num;
    };
    const Case refused[] = {
        {TradeShop, TicketSet, 2},      // one left in stock
        {TradeShop, AccessorySet, 6},   // 1200 points, 1000 held
        {TradeShop, CostumeSet, 0},     // quantity 1..99
        {TradeShop, CostumeSet, 100},
        {1, 1, 1},                      // a store purchase, not an exchange
        {1, CostumeSet, 1},             // the listing belongs to another shop
        {TradeShop, 999, 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::to_string(c.set) + " x" + std::to_string(c.num));
        AnswerDialogs(1);
        EXPECT_FALSE(Await(api.BuyTradeItem(c.shop, c.set, c.num)));
        EXPECT_EQ(Store().Point(), 1000);
        EXPECT_EQ(Store().GetItemNum(16001), 4);
        EXPECT_FALSE(Store().HasCostume(30002));
        EXPECT_FALSE(Store().HasAccessory(40002));
    }
    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, TicketSet, 1)));
    EXPECT_EQ(Store().Point(), 0);
}

TEST_F(ShopAPITest, FailedCallsLeaveTheStoreAsItWas) {
    ShopAPI api;
    ASSERT_TRUE(Await(api.GetTradeItemList()));
    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, SongSet, 1)));
    FailNext(3000);
    EXPECT_FALSE(Await(api.GetTradeItemList()));
    EXPECT_EQ(Store().ShopItems.Count(), 4);
    FailNext(3000);
    EXPECT_FALSE(Await(api.BuyTradeItem(TradeShop, CostumeSet, 1)));
    EXPECT_EQ(Store().Point(), 4500);
    EXPECT_FALSE(Store().HasCostume(30002));
    EXPECT_TRUE(Store().HasSong(60002));
    EXPECT_EQ(Store().UserMusics.Count(), 2) << "the bought song and the first one, held from the sign-up on";

    // An empty or missing list empties the listings.
    _server->AddEndpoint("/shop/get_change_item_list",
                         [](const DevServer::Request&) { return DevServer::Answer::Ok("{\"shop_item_list\":[]}"); });
    ASSERT_TRUE(Await(api.GetTradeItemList()));
    EXPECT_EQ(Store().ShopItems.Count(), 0);
    // An exchange answer without songs keeps the held songs.
    _server->AddEndpoint("/shop/buy_change_item",
                         [](const DevServer::Request&) { return DevServer::Answer::Ok("{\"user_items\":[]}"); });
    ASSERT_TRUE(Await(api.BuyTradeItem(TradeShop, CostumeSet, 1)));
    EXPECT_EQ(Store().Point(), 0);
    EXPECT_TRUE(Store().HasSong(60002));
}

}  // namespace
