/*
 * Checks the JSON mapping of the user record and the item, skill and effect records around it. A
 * table of full literals is read, inspected member by member and written back, and the tests after
 * it cover what complete input hides: spellings that differ between similar records, keys to be
 * ignored, the output of untouched objects, and the limits of 32-bit and 64-bit integers. Each
 * test reads or builds its own objects, so the order in which they run does not matter.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(UserModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Integers rise through the whole table, so a value landing in a neighbouring member of the
    // same type is noticed. A new case should carry on with unused numbers.
    const std::vector<RoundTripCase> cases{
        Case<User>(
            R"({"user_id":1,"nickname":"s2","platform_id":3,"free_crystal":4,"login_at":"2024-04-06T09:05:30.1234567Z",)"
            R"("login_days":6,"continuous_login_days":7,"tutorial_state":8,"tutorial_sequence":4294967305,)"
            R"("achievement_updated_at":"2024-04-11T09:10:30.1234567Z","state":11,"state_changed_at":null,"crystal":13})",
            [](const User& m) {
                EXPECT_EQ(m.UserId, 1);
                EXPECT_EQ(m.Nickname, "s2");
                EXPECT_EQ(m.PlatformId, 3);
                EXPECT_EQ(m.FreeCrystal, 4);
                // The seven fractional digits are compared in full, as 1234567 units of 100
                // nanoseconds.
                ExpectTime(m.LoginAt, Utc(2024, 4, 6, 9, 5, 30, 1234567));
                EXPECT_EQ(m.LoginDays, 6);
                EXPECT_EQ(m.ContinuousLoginDays, 7);
                EXPECT_EQ(m.TutorialState, 8);
                // 4294967305 is 2^32 + 9, so a 32-bit member would hold 9 here. The ll suffix
                // keeps the expected value 64 bits wide on each platform.
                EXPECT_EQ(m.TutorialSequence, 4294967305ll);
                ExpectTime(m.AchievementUpdatedAt, Utc(2024, 4, 11, 9, 10, 30, 1234567));
                EXPECT_EQ(m.State, 11);
                // Of the three times in this record one is null, so a single literal covers both
                // forms of an optional time.
                EXPECT_FALSE(m.StateChangedAt.has_value());
                EXPECT_EQ(m.Crystal, 13);
            }),
        Case<UserItem>(
            R"({"id":14,"user_id":15,"item_id":16,"item_count":17})",
            [](const UserItem& m) {
                EXPECT_EQ(m.Id, 14);
                EXPECT_EQ(m.UserId, 15);
                EXPECT_EQ(m.ItemId, 16);
                EXPECT_EQ(m.ItemCount, 17);
            }),
        Case<UserLevelItem>(
            R"({"id":18,"user_id":19,"category":20,"item_id":21,"level":22,"limit_over":23})",
            [](const UserLevelItem& m) {
                EXPECT_EQ(m.Id, 18);
                EXPECT_EQ(m.UserId, 19);
                EXPECT_EQ(m.Category, 20);
                EXPECT_EQ(m.ItemId, 21);
                EXPECT_EQ(m.Level, 22);
                EXPECT_EQ(m.LimitOver, 23);
            }),
        Case<UserSkill>(
            R"({"id":24,"user_id":25,"skill_id":26,"level":27,"buf_end_at":"2024-04-01T09:28:30.1234567Z",)"
            R"("next_usable_at":"2024-04-02T09:29:30.1234567Z"})",
            [](const UserSkill& m) {
                EXPECT_EQ(m.Id, 24);
                EXPECT_EQ(m.UserId, 25);
                EXPECT_EQ(m.SkillId, 26);
                EXPECT_EQ(m.Level, 27);
                ExpectTime(m.BufEndAt, Utc(2024, 4, 1, 9, 28, 30, 1234567));
                ExpectTime(m.NextUsableAt, Utc(2024, 4, 2, 9, 29, 30, 1234567));
            }),
        Case<UserClassmate>(
            R"({"id":30,"user_id":31,"classmate_item_id":32,"buff_end_at":null})",
            [](const UserClassmate& m) {
                EXPECT_EQ(m.Id, 30);
                EXPECT_EQ(m.UserId, 31);
                EXPECT_EQ(m.ClassmateItemId, 32);
                // The JSON key here is "buff_end_at" with a double f, although the member is
                // spelled like the one in the skill and consumable records, whose key is
                // "buf_end_at". Making the keys uniform would break this round trip.
                EXPECT_FALSE(m.BufEndAt.has_value());
            }),
        Case<UserConsumableItem>(
            R"({"id":34,"user_id":35,"consumable_item_id":36,"buf_end_at":"2024-04-10T09:37:30.1234567Z"})",
            [](const UserConsumableItem& m) {
                EXPECT_EQ(m.Id, 34);
                EXPECT_EQ(m.UserId, 35);
                EXPECT_EQ(m.ConsumableItemId, 36);
                ExpectTime(m.BufEndAt, Utc(2024, 4, 10, 9, 37, 30, 1234567));
            }),
        Case<UpdateItems>(
            R"({"userItem":[{"id":39,"user_id":40,"item_id":41,"item_count":42},null],"userLevelItem":[{"id":44,"user_id":45,)"
            R"("category":46,"item_id":47,"level":48,"limit_over":49},null],"userSkill":[{"id":51,"user_id":52,"skill_id":53,)"
            R"("level":54,"buf_end_at":"2024-04-28T09:55:30.1234567Z","next_usable_at":"2024-04-01T09:56:30.1234567Z"},null],)"
            R"("userMusic":[{"id":58,"user_id":59,"music_id":60,"is_repeat":61},null]})",
            [](const UpdateItems& m) {
                // The keys of this model are camel case and singular, yet each holds a list; the
                // records inside keep their underscore keys, so both styles meet in one text.
                ASSERT_NE(m.UserItem, nullptr);
                ASSERT_EQ(m.UserItem->size(), 2u);
                // A null entry is kept as a null pointer, here and in the three lists below, so
                // the size includes it.
                EXPECT_EQ((*m.UserItem)[1], nullptr);
                ASSERT_NE((*m.UserItem)[0], nullptr);
                EXPECT_EQ((*m.UserItem)[0]->Id, 39);
                EXPECT_EQ((*m.UserItem)[0]->ItemCount, 42);
                ASSERT_NE(m.UserLevelItem, nullptr);
                ASSERT_EQ(m.UserLevelItem->size(), 2u);
                EXPECT_EQ((*m.UserLevelItem)[1], nullptr);
                ASSERT_NE((*m.UserLevelItem)[0], nullptr);
                EXPECT_EQ((*m.UserLevelItem)[0]->Id, 44);
                EXPECT_EQ((*m.UserLevelItem)[0]->LimitOver, 49);
                ASSERT_NE(m.UserSkill, nullptr);
                ASSERT_EQ(m.UserSkill->size(), 2u);
                EXPECT_EQ((*m.UserSkill)[1], nullptr);
                ASSERT_NE((*m.UserSkill)[0], nullptr);
                EXPECT_EQ((*m.UserSkill)[0]->Id, 51);
                // The last key of a skill is a time, so the sample check compares it through the
                // time helper and not as an integer.
                ExpectTime((*m.UserSkill)[0]->NextUsableAt, Utc(2024, 4, 1, 9, 56, 30, 1234567));
                ASSERT_NE(m.UserMusic, nullptr);
                ASSERT_EQ(m.UserMusic->size(), 2u);
                EXPECT_EQ((*m.UserMusic)[1], nullptr);
                ASSERT_NE((*m.UserMusic)[0], nullptr);
                EXPECT_EQ((*m.UserMusic)[0]->Id, 58);
                EXPECT_EQ((*m.UserMusic)[0]->IsRepeat, 61);
            }),
        Case<ItemObject>(
            R"({"item_id":62,"item_count":63})",
            [](const ItemObject& m) {
                EXPECT_EQ(m.ItemId, 62);
                EXPECT_EQ(m.ItemCount, 63);
            }),
    };
    // Building the table runs no checks; the reads and comparisons happen in this loop.
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// Each record is given the spelling that belongs to the other. The id beside it is still read,
// which shows that the object was parsed and only the time key was passed over, leaving the
// optional empty.
TEST(UserModelsTest, EachRecordKnowsOnlyItsOwnSpellingOfTheEffectEnd) {
    const auto classmate = Read<UserClassmate>(R"({"classmate_item_id":80001,"buf_end_at":"2024-03-01T10:00:00Z"})");
    EXPECT_EQ(classmate.ClassmateItemId, 80001);
    EXPECT_FALSE(classmate.BufEndAt.has_value());
    const auto skill = Read<UserSkill>(R"({"skill_id":20001,"buff_end_at":"2024-03-01T10:00:00Z"})");
    EXPECT_EQ(skill.SkillId, 20001);
    EXPECT_FALSE(skill.BufEndAt.has_value());
    // With its own spelling the skill does read the time, so the empty result above comes from the
    // key and not from the value.
    ExpectTime(Read<UserSkill>(R"({"buf_end_at":"2024-03-01T10:00:00Z"})").BufEndAt, Utc(2024, 3, 1, 10, 0, 0));
}

// Neither underscore keys nor a capitalised first letter match. The pointers stay null, so a
// mismatch gives no error and looks the same to a caller as an answer without those lists.
TEST(UserModelsTest, UpdateItemsReadsCamelCaseKeysOnly) {
    const auto m = Read<UpdateItems>(
        R"({"user_item":[{"item_id":1}],"user_level_item":[],"user_skill":[],"user_music":[],"UserItem":[]})");
    EXPECT_EQ(m.UserItem, nullptr);
    EXPECT_EQ(m.UserLevelItem, nullptr);
    EXPECT_EQ(m.UserSkill, nullptr);
    EXPECT_EQ(m.UserMusic, nullptr);
}

// Skipping must consume a whole value, however deeply nested: after the object in "extra" and the
// arrays in "more" the reader has to land on the next key, or user_id and crystal would be lost.
// The miscased USER_ID comes first with 5, and the result 9 comes from the exact key.
TEST(UserModelsTest, UnknownAndMiscasedKeysAreSkipped) {
    const auto m = Read<User>(R"({"USER_ID":5,"extra":{"a":[1,{"b":null}]},"user_id":9,"more":[[]],"crystal":3})");
    EXPECT_EQ(m.UserId, 9);
    EXPECT_EQ(m.Crystal, 3);
}

// An untouched object still writes all its keys, in the same order as the full literals. Plain
// numbers appear as 0, while strings, times and the optional state appear as null, so a reader can
// tell an unset state from state 0.
TEST(UserModelsTest, DefaultsWriteEveryKey) {
    EXPECT_EQ(Write(User{}), R"({"user_id":0,"nickname":null,"platform_id":0,"free_crystal":0,"login_at":null,)"
                             R"("login_days":0,"continuous_login_days":0,"tutorial_state":0,"tutorial_sequence":0,)"
                             R"("achievement_updated_at":null,"state":null,"state_changed_at":null,"crystal":0})");
    EXPECT_EQ(Write(UserSkill{}),
              R"({"id":0,"user_id":0,"skill_id":0,"level":0,"buf_end_at":null,"next_usable_at":null})");
}

// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; parsing through a
// double would give 9007199254740992. The number must therefore be read as an integer all the way.
TEST(UserModelsTest, SequenceBeyondThirtyTwoBitsReadsInFull) {
    EXPECT_EQ(Read<User>(R"({"tutorial_sequence":9007199254740993})").TutorialSequence, 9007199254740993ll);
    // 2147483648 is one more than the largest signed 32-bit value. The read throws instead of
    // wrapping to -2147483648, so an id that is too large cannot turn into another one.
    EXPECT_THROW(Read<User>(R"({"user_id":2147483648})"), Json::JsonParseException);
}

}  // namespace
