/*
 * Checks that an item grant request and its answer keep their content between JSON text and C++
 * members. A table pairs each literal with a lambda that inspects the parsed model, and one loop
 * runs the entries; the second test starts from models built in code and compares the text they
 * write. Whole strings are compared, so key order, null handling and number format are all pinned
 * along with the values. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(DebugModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Case folds a model type, a literal and a lambda into one element type, so different models
    // fit in the same vector. The numbers in the literals count upward, so a member filled from
    // the wrong key shows up as a wrong value.
    const std::vector<RoundTripCase> cases{
        Case<AddItemRequest>(
            R"({"item_id":1,"count":2})",
            [](const AddItemRequest& m) {
                EXPECT_EQ(m.ItemId, 1);
                EXPECT_EQ(m.Count, 2);
            }),
        Case<AddItemResponse>(
            R"({"user":{"user_id":4,"nickname":"s5","platform_id":6,"free_crystal":7,)"
            R"("login_at":"2024-04-09T09:08:30.1234567Z","login_days":9,"continuous_login_days":10,"tutorial_state":11,)"
            R"("tutorial_sequence":4294967308,"achievement_updated_at":"2024-04-14T09:13:30.1234567Z","state":14,)"
            R"("state_changed_at":null,"crystal":16},"user_home":{"id":18,"user_id":19,"repeat_type":20,"music_id":21,)"
            R"("place_item_id":22,"level":23,"heart_count":24.5,"heart_updated_at":"2024-04-26T09:25:30.1234567Z",)"
            R"("return_heart_count":26.5,"event_heart_count":27.5,"total_play_time":28},"user_items":[{"id":30,"user_id":31,)"
            R"("item_id":32,"item_count":33},null],"user_level_items":[{"id":35,"user_id":36,"category":37,"item_id":38,)"
            R"("level":39,"limit_over":40},null],"user_musics":[{"id":42,"user_id":43,"music_id":44,"is_repeat":45},null],)"
            R"("user_skills":[{"id":47,"user_id":48,"skill_id":49,"level":50,"buf_end_at":null,)"
            R"("next_usable_at":"2024-04-25T09:52:30.1234567Z"},null],"user_event":{"id":54,"user_id":55,"event_id":56,)"
            R"("click_count":57,"click_updated_at":"2024-04-03T09:58:30.1234567Z"}})",
            [](const AddItemResponse& m) {
                // ASSERT leaves the lambda on a null pointer, which keeps the dereferences below
                // from running. User fields not compared here, such as tutorial_sequence
                // 4294967308 (2^32 + 12, too big for 32 bits), are held by the write-back.
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 4);
                EXPECT_EQ(m.User->Crystal, 16);
                ASSERT_NE(m.UserHome, nullptr);
                EXPECT_EQ(m.UserHome->Id, 18);
                EXPECT_EQ(m.UserHome->TotalPlayTime, 28);
                ASSERT_NE(m.UserItems, nullptr);
                ASSERT_EQ(m.UserItems->size(), 2u);
                // A null list entry stays in place as a null pointer and counts towards the size:
                // one object plus one null gives 2.
                EXPECT_EQ((*m.UserItems)[1], nullptr);
                ASSERT_NE((*m.UserItems)[0], nullptr);
                EXPECT_EQ((*m.UserItems)[0]->Id, 30);
                EXPECT_EQ((*m.UserItems)[0]->ItemCount, 33);
                ASSERT_NE(m.UserLevelItems, nullptr);
                ASSERT_EQ(m.UserLevelItems->size(), 2u);
                EXPECT_EQ((*m.UserLevelItems)[1], nullptr);
                ASSERT_NE((*m.UserLevelItems)[0], nullptr);
                EXPECT_EQ((*m.UserLevelItems)[0]->Id, 35);
                EXPECT_EQ((*m.UserLevelItems)[0]->LimitOver, 40);
                ASSERT_NE(m.UserMusics, nullptr);
                ASSERT_EQ(m.UserMusics->size(), 2u);
                EXPECT_EQ((*m.UserMusics)[1], nullptr);
                ASSERT_NE((*m.UserMusics)[0], nullptr);
                EXPECT_EQ((*m.UserMusics)[0]->Id, 42);
                EXPECT_EQ((*m.UserMusics)[0]->IsRepeat, 45);
                ASSERT_NE(m.UserSkills, nullptr);
                ASSERT_EQ(m.UserSkills->size(), 2u);
                EXPECT_EQ((*m.UserSkills)[1], nullptr);
                ASSERT_NE((*m.UserSkills)[0], nullptr);
                EXPECT_EQ((*m.UserSkills)[0]->Id, 47);
                // The seven fraction digits .1234567 must survive in full, so Utc gets 1234567 as
                // its last argument.
                ExpectTime((*m.UserSkills)[0]->NextUsableAt, Utc(2024, 4, 25, 9, 52, 30, 1234567));
                ASSERT_NE(m.UserEvent, nullptr);
                EXPECT_EQ(m.UserEvent->Id, 54);
                ExpectTime(m.UserEvent->ClickUpdatedAt, Utc(2024, 4, 3, 9, 58, 30, 1234567));
            }),
    };
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

TEST(DebugModelsTest, GrantRequestWritesItsTwoNumbers) {
    AddItemRequest request;
    request.ItemId = 11003;
    request.Count = 500;
    EXPECT_EQ(Write(request), R"({"item_id":11003,"count":500})");
    // An answer with nothing set still writes its seven keys, with null for objects and lists
    // alike.
    EXPECT_EQ(Write(AddItemResponse{}), R"({"user":null,"user_home":null,"user_items":null,"user_level_items":null,)"
                                        R"("user_musics":null,"user_skills":null,"user_event":null})");
}

}  // namespace
