/*
 * Checks how the shop models map to JSON, first with a table of complete literals that are read,
 * inspected and written back, then with two tests of partial input and default objects. The table
 * proves that each key reaches its member; the later tests pin down the difference between absent,
 * null and zero, which the full literals cannot show. Each test builds its own objects, so none
 * depends on another having run.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(ShopModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // The values count upwards across the cases, and strings carry their position too, as in "s3",
    // so that two members of the same type cannot be swapped unnoticed.
    const std::vector<RoundTripCase> cases{
        Case<ShopListObject>(
            R"({"id":1,"shop_id":2,"text_key":"s3","desc_key":"s4","group_id":5,"item_id":6,"cost_type":7,"cost_item":8,)"
            R"("cost_value":9,"sort_id":10,"max_stock":11,"reset_type":12,"icon_name":"s13","buy_count":14})",
            [](const ShopListObject& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.ShopId, 2);
                EXPECT_EQ(m.TextKey, "s3");
                EXPECT_EQ(m.DescKey, "s4");
                EXPECT_EQ(m.GroupId, 5);
                EXPECT_EQ(m.ItemId, 6);
                EXPECT_EQ(m.CostType, 7);
                EXPECT_EQ(m.CostItem, 8);
                EXPECT_EQ(m.CostValue, 9);
                EXPECT_EQ(m.SortId, 10);
                EXPECT_EQ(m.MaxStock, 11);
                EXPECT_EQ(m.ResetType, 12);
                EXPECT_EQ(m.IconName, "s13");
                // BuyCount is optional, yet it can be compared with a plain number: an empty
                // optional is unequal to any value, so this also fails when nothing was read.
                EXPECT_EQ(m.BuyCount, 14);
            }),
        Case<BuyChangeItemRequest>(
            R"({"shop_id":null,"shop_item_set_id":16,"buy_num":17})",
            [](const BuyChangeItemRequest& m) {
                // The shop id may be missing, unlike the two numbers after it, and must go back
                // out as null to match the literal.
                EXPECT_FALSE(m.ShopId.has_value());
                EXPECT_EQ(m.ShopItemSetId, 16);
                EXPECT_EQ(m.BuyNum, 17);
            }),
        Case<BuyChangeItemResponse>(
            R"({"user_items":[{"id":19,"user_id":20,"item_id":21,"item_count":22},null],"user_level_items":[{"id":24,)"
            R"("user_id":25,"category":26,"item_id":27,"level":28,"limit_over":29},null],"user_musics":[{"id":31,)"
            R"("user_id":32,"music_id":33,"is_repeat":34},null]})",
            [](const BuyChangeItemResponse& m) {
                ASSERT_NE(m.UserItems, nullptr);
                ASSERT_EQ(m.UserItems->size(), 2u);
                // The trailing null in each of the three arrays must survive as a null pointer, so
                // code that walks these lists has to test each element before using it.
                EXPECT_EQ((*m.UserItems)[1], nullptr);
                ASSERT_NE((*m.UserItems)[0], nullptr);
                EXPECT_EQ((*m.UserItems)[0]->Id, 19);
                // Checking the first and last keys of the element is enough here, since the exact
                // text comparison catches a loss in between.
                EXPECT_EQ((*m.UserItems)[0]->ItemCount, 22);
                ASSERT_NE(m.UserLevelItems, nullptr);
                ASSERT_EQ(m.UserLevelItems->size(), 2u);
                EXPECT_EQ((*m.UserLevelItems)[1], nullptr);
                ASSERT_NE((*m.UserLevelItems)[0], nullptr);
                EXPECT_EQ((*m.UserLevelItems)[0]->Id, 24);
                EXPECT_EQ((*m.UserLevelItems)[0]->LimitOver, 29);
                ASSERT_NE(m.UserMusics, nullptr);
                ASSERT_EQ(m.UserMusics->size(), 2u);
                EXPECT_EQ((*m.UserMusics)[1], nullptr);
                ASSERT_NE((*m.UserMusics)[0], nullptr);
                EXPECT_EQ((*m.UserMusics)[0]->Id, 31);
                EXPECT_EQ((*m.UserMusics)[0]->IsRepeat, 34);
            }),
        Case<GetChangeItemListResponse>(
            R"({"shop_item_list":[{"id":36,"shop_id":37,"text_key":"s38","desc_key":"s39","group_id":40,"item_id":41,)"
            R"("cost_type":42,"cost_item":43,"cost_value":44,"sort_id":45,"max_stock":46,"reset_type":47,"icon_name":"s48",)"
            R"("buy_count":49},null]})",
            [](const GetChangeItemListResponse& m) {
                // This response and the next use the same key and element type but are separate
                // models, so each has its own literal; a change to one mapping would not show up
                // in the other's case.
                ASSERT_NE(m.ShopItemList, nullptr);
                ASSERT_EQ(m.ShopItemList->size(), 2u);
                EXPECT_EQ((*m.ShopItemList)[1], nullptr);
                ASSERT_NE((*m.ShopItemList)[0], nullptr);
                EXPECT_EQ((*m.ShopItemList)[0]->Id, 36);
                EXPECT_EQ((*m.ShopItemList)[0]->BuyCount, 49);
            }),
        Case<GetShopItemListResponse>(
            R"({"shop_item_list":[{"id":51,"shop_id":52,"text_key":"s53","desc_key":"s54","group_id":55,"item_id":56,)"
            R"("cost_type":57,"cost_item":58,"cost_value":59,"sort_id":60,"max_stock":61,"reset_type":62,"icon_name":"s63",)"
            R"("buy_count":64},null]})",
            [](const GetShopItemListResponse& m) {
                ASSERT_NE(m.ShopItemList, nullptr);
                ASSERT_EQ(m.ShopItemList->size(), 2u);
                EXPECT_EQ((*m.ShopItemList)[1], nullptr);
                ASSERT_NE((*m.ShopItemList)[0], nullptr);
                EXPECT_EQ((*m.ShopItemList)[0]->Id, 51);
                EXPECT_EQ((*m.ShopItemList)[0]->BuyCount, 64);
            }),
        Case<ShopItem>(
            R"({"id":65,"group_id":66,"item_id":67,"val":68})",
            [](const ShopItem& m) {
                EXPECT_EQ(m.Id, 65);
                EXPECT_EQ(m.GroupId, 66);
                EXPECT_EQ(m.ItemId, 67);
                // The key is the short "val", and the member follows it.
                EXPECT_EQ(m.Val, 68);
            }),
    };
    // The cases are taken by reference, which avoids copying their texts and lambdas.
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// An absent or null buy_count gives an empty optional, but 0 is a real value and must not be
// folded into it. A caller that treats both as "no count" loses that distinction.
TEST(ShopModelsTest, PurchaseLimitAbsentNullOrZero) {
    EXPECT_FALSE(Read<ShopListObject>(R"({"id":1})").BuyCount.has_value());
    EXPECT_FALSE(Read<ShopListObject>(R"({"id":1,"buy_count":null})").BuyCount.has_value());
    EXPECT_EQ(Read<ShopListObject>(R"({"id":1,"buy_count":0})").BuyCount, 0);
    // Default strings are written as null, not as "", and default numbers as 0. Of the numeric
    // keys only buy_count is null, because its member is optional. All keys are present even
    // though nothing was set.
    EXPECT_EQ(Write(ShopListObject{}), R"({"id":0,"shop_id":0,"text_key":null,"desc_key":null,"group_id":0,)"
                                       R"("item_id":0,"cost_type":0,"cost_item":0,"cost_value":0,"sort_id":0,)"
                                       R"("max_stock":0,"reset_type":0,"icon_name":null,"buy_count":null})");
}

// An optional that holds a value is written as the bare number, with no wrapper: ShopId 3 gives
// "shop_id":3, in the same form as the plain integers beside it.
TEST(ShopModelsTest, ExchangeRequestWritesBareNumbers) {
    BuyChangeItemRequest request;
    request.ShopId = 3;
    request.ShopItemSetId = 120;
    request.BuyNum = 2;
    EXPECT_EQ(Write(request), R"({"shop_id":3,"shop_item_set_id":120,"buy_num":2})");
    // The key user_musics is left out of this text, so its pointer stays null although the two
    // other lists are present. Callers must check each list separately.
    EXPECT_EQ(Read<BuyChangeItemResponse>(R"({"user_items":[],"user_level_items":[]})").UserMusics, nullptr);
}

}  // namespace
