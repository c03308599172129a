/*
 * Checks how the login bonus models are read from JSON and written back through the resolver chain
 * in ModelTestSupport.h. The first test is a table: each case reads a literal, hands the model to
 * its lambda, then writes the model and compares the text with the literal. The other tests cover
 * what a full literal can't show: a null list against an empty one, absent keys, and the text of a
 * default model.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(LoginBonusModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Keys in a literal must stand in the order the model writes them, without spaces, because the
    // last step of a case compares text. The numbers differ from key to key, so a value that lands
    // in the wrong member is noticed.
    const std::vector<RoundTripCase> cases{
        Case<LoginBonusObject>(
            R"({"loginBonus":[{"next":null,"prev":null,"type":4,"title_key":"s5","bonus_id":6,"day":7,"package_id":8},null],)"
            R"("isAddPassportBonus":true})",
            [](const LoginBonusObject& m) {
                ASSERT_NE(m.LoginBonus, nullptr);
                ASSERT_EQ(m.LoginBonus->size(), 2u);
                // A null entry keeps its place as a null pointer, which is why the size is 2 and
                // not 1.
                EXPECT_EQ((*m.LoginBonus)[1], nullptr);
                ASSERT_NE((*m.LoginBonus)[0], nullptr);
                EXPECT_EQ((*m.LoginBonus)[0]->Type, 4);
                EXPECT_EQ((*m.LoginBonus)[0]->PackageId, 8);
                EXPECT_TRUE(m.IsAddPassportBonus);
            }),
        Case<LoginBonusObjectBase>(
            R"({"next":[{"day":11,"package_id":12},null],"prev":[{"day":14,"package_id":15},null],"type":16,)"
            R"("title_key":"s17","bonus_id":18,"day":19,"package_id":20})",
            [](const LoginBonusObjectBase& m) {
                ASSERT_NE(m.Next, nullptr);
                ASSERT_EQ(m.Next->size(), 2u);
                EXPECT_EQ((*m.Next)[1], nullptr);
                ASSERT_NE((*m.Next)[0], nullptr);
                EXPECT_EQ((*m.Next)[0]->Day, 11);
                EXPECT_EQ((*m.Next)[0]->PackageId, 12);
                ASSERT_NE(m.Prev, nullptr);
                ASSERT_EQ(m.Prev->size(), 2u);
                EXPECT_EQ((*m.Prev)[1], nullptr);
                ASSERT_NE((*m.Prev)[0], nullptr);
                EXPECT_EQ((*m.Prev)[0]->Day, 14);
                EXPECT_EQ((*m.Prev)[0]->PackageId, 15);
                EXPECT_EQ(m.Type, 16);
                EXPECT_EQ(m.TitleKey, "s17");
                EXPECT_EQ(m.BonusId, 18);
                EXPECT_EQ(m.Day, 19);
                EXPECT_EQ(m.PackageId, 20);
            }),
        Case<LoginBonusItem>(
            R"({"day":21,"package_id":22})",
            [](const LoginBonusItem& m) {
                EXPECT_EQ(m.Day, 21);
                EXPECT_EQ(m.PackageId, 22);
            }),
        Case<LoginBonus>(
            R"({"id":23,"title_key":"s24","type":25,"period_start":"2024-03-27T10:26:00Z",)"
            R"("period_end":"2024-03-28T10:27:00Z","warranty_period":"2024-04-01T09:28:30.1234567Z"})",
            [](const LoginBonus& m) {
                EXPECT_EQ(m.Id, 23);
                EXPECT_EQ(m.TitleKey, "s24");
                EXPECT_EQ(m.Type, 25);
                ExpectTime(m.PeriodStart, Utc(2024, 3, 27, 10, 26, 0));
                ExpectTime(m.PeriodEnd, Utc(2024, 3, 28, 10, 27, 0));
                // The seven fraction digits are ticks of 100 ns, so .1234567 becomes 1234567 ticks
                // on top of 09:28:30.
                ExpectTime(m.WarrantyPeriod, Utc(2024, 4, 1, 9, 28, 30, 1234567));
            }),
    };
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// Null gives a null pointer and [] gives a pointer to an empty list, so a caller has to test the
// pointer before asking for the size.
TEST(LoginBonusModelsTest, NoBonusDueAsNullOrEmptyList) {
    const auto none = Read<LoginBonusObject>(R"({"loginBonus":null})");
    EXPECT_EQ(none.LoginBonus, nullptr);
    EXPECT_FALSE(none.IsAddPassportBonus);  // absent key
    const auto empty = Read<LoginBonusObject>(R"({"loginBonus":[]})");
    ASSERT_NE(empty.LoginBonus, nullptr);
    EXPECT_TRUE(empty.LoginBonus->empty());
}

// Null lists leave the entry's own members untouched, and the absent title_key leaves a null
// string.
TEST(LoginBonusModelsTest, EntryWithoutNeighbouringDaysKeepsToday) {
    const auto m = Read<LoginBonusObjectBase>(R"({"next":null,"prev":null,"type":1,"day":3,"package_id":501})");
    EXPECT_EQ(m.Next, nullptr);
    EXPECT_EQ(m.Prev, nullptr);
    EXPECT_EQ(m.Type, 1);
    EXPECT_EQ(m.Day, 3);
    EXPECT_EQ(m.PackageId, 501);
    EXPECT_TRUE(m.TitleKey.IsNull());
}

// A default date is written as year 1 without the Z of the UTC literals, while the unset
// warranty_period is written as null.
TEST(LoginBonusModelsTest, DefaultsWriteEveryKey) {
    EXPECT_EQ(Write(LoginBonus{}), R"({"id":0,"title_key":null,"type":0,"period_start":"0001-01-01T00:00:00",)"
                                   R"("period_end":"0001-01-01T00:00:00","warranty_period":null})");
}

}  // namespace
