/*
 * Checks the delivery models' JSON mapping in two ways. A table of literals covers each model in
 * both directions: a case pairs a JSON text with a lambda that inspects the object read from it,
 * and the loop at the end of the test runs the cases. Two smaller tests then cover what full
 * literals cannot show: how a list pointer that is null differs in the output from an empty list,
 * and what a reader leaves behind when a key is absent. No state is shared between the tests, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(PresentBoxModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Numbers keep rising through the table, so a key read into the wrong integer member gives a
    // visible mismatch instead of passing by chance. Keep this when adding a case. The literals
    // must also stay compact and keep their key order, because the written text is compared with
    // them exactly.
    const std::vector<RoundTripCase> cases{
        Case<UserDeliveryItem>(
            R"({"id":1,"user_id":2,"reason_id":3,"reason_value":4,"expire":5,"item_id":6,"item_count":7,"state":8,)"
            R"("state_changed_at":null,"created_date":"2024-03-11T10:10:00Z"})",
            [](const UserDeliveryItem& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.UserId, 2);
                EXPECT_EQ(m.ReasonId, 3);
                EXPECT_EQ(m.ReasonValue, 4);
                EXPECT_EQ(m.Expire, 5);
                EXPECT_EQ(m.ItemId, 6);
                EXPECT_EQ(m.ItemCount, 7);
                EXPECT_EQ(m.State, 8);
                // A JSON null becomes an empty optional, and it must be written back as an
                // explicit null, not dropped, for the round trip to match.
                EXPECT_FALSE(m.StateChangedAt.has_value());
                // This time has no fraction, so the writer must not add one; the times ending in
                // .1234567 elsewhere in the table cover the seven-digit form.
                ExpectTime(m.CreatedDate, Utc(2024, 3, 11, 10, 10, 0));
            }),
        Case<GetDeliveryItemsRequest>(
            R"({"page":11,"categories":[12,-12]})",
            [](const GetDeliveryItemsRequest& m) {
                EXPECT_EQ(m.Page, 11);
                // The list is held by pointer, so it is checked before the next line dereferences
                // it. A failing ASSERT returns from this lambda only, not from the whole test.
                ASSERT_NE(m.Categories, nullptr);
                // The negative twin of 12 shows that the elements are signed and that the order is
                // kept.
                EXPECT_EQ(*m.Categories, (std::vector<std::int32_t>{12, -12}));
            }),
        Case<GetDeliveryItemLogsRequest>(
            R"({"page":13,"categories":[14,-14]})",
            [](const GetDeliveryItemLogsRequest& m) {
                EXPECT_EQ(m.Page, 13);
                ASSERT_NE(m.Categories, nullptr);
                EXPECT_EQ(*m.Categories, (std::vector<std::int32_t>{14, -14}));
            }),
        Case<GetDeliveryItemsResponse>(
            R"({"max_count":15,"max_page":16,"user_delivery_items":[{"id":18,"user_id":19,"reason_id":20,"reason_value":21,)"
            R"("expire":22,"item_id":23,"item_count":24,"state":25,"state_changed_at":"2024-04-27T09:26:30.1234567Z",)"
            R"("created_date":"2024-03-28T10:27:00Z"},null]})",
            [](const GetDeliveryItemsResponse& m) {
                EXPECT_EQ(m.MaxCount, 15);
                EXPECT_EQ(m.MaxPage, 16);
                ASSERT_NE(m.UserDeliveryItems, nullptr);
                ASSERT_EQ(m.UserDeliveryItems->size(), 2u);
                // A null inside the array stays an element of its own: the size is 2 and the
                // second pointer is null. Skipping it would shorten the list and change the text
                // written back.
                EXPECT_EQ((*m.UserDeliveryItems)[1], nullptr);
                ASSERT_NE((*m.UserDeliveryItems)[0], nullptr);
                EXPECT_EQ((*m.UserDeliveryItems)[0]->Id, 18);
                // The fractional state_changed_at of this element has no check of its own here;
                // only the comparison of the written text covers it.
                ExpectTime((*m.UserDeliveryItems)[0]->CreatedDate, Utc(2024, 3, 28, 10, 27, 0));
            }),
        Case<ReceiveDeliveryItemsRequest>(
            R"({"ids":[28,-28]})",
            [](const ReceiveDeliveryItemsRequest& m) {
                ASSERT_NE(m.Ids, nullptr);
                EXPECT_EQ(*m.Ids, (std::vector<std::int32_t>{28, -28}));
            }),
        Case<ReceiveDeliveryItemsResponse>(
            R"({"user":{"user_id":30,"nickname":"s31","platform_id":32,"free_crystal":33,)"
            R"("login_at":"2024-04-07T09:34:30.1234567Z","login_days":35,"continuous_login_days":36,"tutorial_state":37,)"
            R"("tutorial_sequence":4294967334,"achievement_updated_at":null,"state":40,)"
            R"("state_changed_at":"2024-04-14T09:41:30.1234567Z","crystal":42},"user_items":[{"id":44,"user_id":45,)"
            R"("item_id":46,"item_count":47},null],"user_level_items":[{"id":49,"user_id":50,"category":51,"item_id":52,)"
            R"("level":53,"limit_over":54},null],"user_musics":[{"id":56,"user_id":57,"music_id":58,"is_repeat":59},null],)"
            R"("user_delivery_items":[{"id":61,"user_id":62,"reason_id":63,"reason_value":64,"expire":65,"item_id":66,)"
            R"("item_count":67,"state":68,"state_changed_at":null,"created_date":"2024-03-15T10:10:00Z"},null],)"
            R"("change_count":71})",
            [](const ReceiveDeliveryItemsResponse& m) {
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 30);
                // The first and last keys of the nested user stand for the whole object, and the
                // write-back covers those between. Among them is tutorial_sequence 4294967334,
                // which is 2^32 + 38 and would come back as 38 if it were cut to 32 bits.
                EXPECT_EQ(m.User->Crystal, 42);
                ASSERT_NE(m.UserItems, nullptr);
                ASSERT_EQ(m.UserItems->size(), 2u);
                EXPECT_EQ((*m.UserItems)[1], nullptr);
                ASSERT_NE((*m.UserItems)[0], nullptr);
                EXPECT_EQ((*m.UserItems)[0]->Id, 44);
                // As with the user, the first and last keys of the element are sampled; the same
                // pattern repeats for the lists below.
                EXPECT_EQ((*m.UserItems)[0]->ItemCount, 47);
                ASSERT_NE(m.UserLevelItems, nullptr);
                ASSERT_EQ(m.UserLevelItems->size(), 2u);
                EXPECT_EQ((*m.UserLevelItems)[1], nullptr);
                ASSERT_NE((*m.UserLevelItems)[0], nullptr);
                EXPECT_EQ((*m.UserLevelItems)[0]->Id, 49);
                EXPECT_EQ((*m.UserLevelItems)[0]->LimitOver, 54);
                ASSERT_NE(m.UserMusics, nullptr);
                ASSERT_EQ(m.UserMusics->size(), 2u);
                EXPECT_EQ((*m.UserMusics)[1], nullptr);
                ASSERT_NE((*m.UserMusics)[0], nullptr);
                EXPECT_EQ((*m.UserMusics)[0]->Id, 56);
                EXPECT_EQ((*m.UserMusics)[0]->IsRepeat, 59);
                ASSERT_NE(m.UserDeliveryItems, nullptr);
                ASSERT_EQ(m.UserDeliveryItems->size(), 2u);
                EXPECT_EQ((*m.UserDeliveryItems)[1], nullptr);
                ASSERT_NE((*m.UserDeliveryItems)[0], nullptr);
                EXPECT_EQ((*m.UserDeliveryItems)[0]->Id, 61);
                ExpectTime((*m.UserDeliveryItems)[0]->CreatedDate, Utc(2024, 3, 15, 10, 10, 0));
                // This key follows four nested lists, so a correct 71 also shows that the reader
                // returned to the outer object after the last of them.
                EXPECT_EQ(m.ChangeCount, 71);
            }),
    };
    // Nothing has been checked until this point: building the table only stores the texts and
    // lambdas.
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

TEST(PresentBoxModelsTest, RequestsWriteTheirLists) {
    GetDeliveryItemsRequest contents;
    // An allocated but empty list is written as [], while the untouched pointer of the log request
    // below is written as null. Code that fills these requests must therefore choose between the
    // two on purpose.
    contents.Categories = std::make_shared<std::vector<std::int32_t>>();
    EXPECT_EQ(Write(contents), R"({"page":0,"categories":[]})");
    // The key is still written when its list is null, and the unset page appears as 0.
    EXPECT_EQ(Write(GetDeliveryItemLogsRequest{}), R"({"page":0,"categories":null})");
    ReceiveDeliveryItemsRequest receive;
    receive.Ids = std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{5, 9});
    EXPECT_EQ(Write(receive), R"({"ids":[5,9]})");
}

// Here state_changed_at is missing altogether, where the table above has it as null. Both must end
// as an empty optional, and the other missing keys must not make the read fail.
TEST(PresentBoxModelsTest, DeliveryWithoutStateChangeTime) {
    const auto m = Read<UserDeliveryItem>(R"({"id":3,"state":1,"created_date":"2024-03-01T00:00:00Z"})");
    EXPECT_EQ(m.State, 1);
    EXPECT_FALSE(m.StateChangedAt.has_value());
    ExpectTime(m.CreatedDate, Utc(2024, 3, 1, 0, 0, 0));
}

}  // namespace
