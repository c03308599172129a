/*
 * Checks the mission models in both directions, from JSON text to members and from members to JSON
 * text. The table test feeds each literal through a read, a set of member checks and a write that
 * must reproduce the literal. It includes a response that nests several lists and a user object.
 * The second test starts from a partial object and from a request filled in by hand, to fix which
 * values an unset member is written with.
 */
#include <gtest/gtest.h>

#include "Server/Models/Models.h"
#include "tests/Server/Models/ModelTestSupport.h"

namespace {

using namespace Server::Models;
using namespace ModelTest;

// Every model of the family from a literal answer with every key set: the members read as written and the
// model writes back exactly the same compact text.
TEST(MissionModelsTest, LiteralsReadIntoTheirMembersAndWriteBackUnchanged) {
    // Building the table runs nothing yet; each entry only stores a closure holding the literal
    // and its check, and the loop at the end calls them one by one.
    const std::vector<RoundTripCase> cases{
        Case<UserMission>(
            R"({"id":1,"user_id":2,"mission_id":3,"state":4,"conditional_count":5,"achieved_times":6,)"
            R"("last_achieved_at":"2024-04-08T09:07:30.1234567Z","total_count":8})",
            [](const UserMission& m) {
                EXPECT_EQ(m.Id, 1);
                EXPECT_EQ(m.UserId, 2);
                EXPECT_EQ(m.MissionId, 3);
                EXPECT_EQ(m.State, 4);
                EXPECT_EQ(m.ConditionalCount, 5);
                EXPECT_EQ(m.AchievedTimes, 6);
                // This picks the ExpectTime overload for optionals, which first requires a value
                // and then compares both ticks and kind, so a time read as anything but UTC fails
                // even if the ticks agree.
                ExpectTime(m.LastAchievedAt, Utc(2024, 4, 8, 9, 7, 30, 1234567));
                EXPECT_EQ(m.TotalCount, 8);
            }),
        Case<AchieveMissionRequest>(
            R"({"mission_id":9,"value":10})",
            [](const AchieveMissionRequest& m) {
                EXPECT_EQ(m.MissionId, 9);
                EXPECT_EQ(m.Value, 10);
            }),
        Case<GetUserMissionsResponse>(
            R"({"user_missions":[{"id":12,"user_id":13,"mission_id":14,"state":15,"conditional_count":16,"achieved_times":17,)"
            R"("last_achieved_at":null,"total_count":19},null]})",
            [](const GetUserMissionsResponse& m) {
                ASSERT_NE(m.UserMissions, nullptr);
                ASSERT_EQ(m.UserMissions->size(), 2u);
                EXPECT_EQ((*m.UserMissions)[1], nullptr);
                ASSERT_NE((*m.UserMissions)[0], nullptr);
                EXPECT_EQ((*m.UserMissions)[0]->Id, 12);
                // TotalCount is optional, and an empty optional never equals a number, so this one
                // comparison also proves that the value is present.
                EXPECT_EQ((*m.UserMissions)[0]->TotalCount, 19);
            }),
        Case<ReceiveMissionRewardsRequest>(
            R"({"mission_ids":[20,-20]})",
            [](const ReceiveMissionRewardsRequest& m) {
                ASSERT_NE(m.MissionIds, nullptr);
                // The negative id shows that the sign survives. The extra parentheses are needed
                // because the macro would otherwise split its arguments at the comma inside the
                // braces.
                EXPECT_EQ(*m.MissionIds, (std::vector<std::int32_t>{20, -20}));
            }),
        Case<ReceiveMissionRewardsResponse>(
            R"({"user":{"user_id":22,"nickname":"s23","platform_id":24,"free_crystal":25,)"
            R"("login_at":"2024-04-27T09:26:30.1234567Z","login_days":27,"continuous_login_days":28,"tutorial_state":29,)"
            R"("tutorial_sequence":4294967326,"achievement_updated_at":"2024-04-04T09:31:30.1234567Z","state":32,)"
            R"("state_changed_at":null,"crystal":34},"user_items":[{"id":36,"user_id":37,"item_id":38,"item_count":39},null],)"
            R"("user_level_items":[{"id":41,"user_id":42,"category":43,"item_id":44,"level":45,"limit_over":46},null],)"
            R"("user_musics":[{"id":48,"user_id":49,"music_id":50,"is_repeat":51},null],"user_missions":[{"id":53,)"
            R"("user_id":54,"mission_id":55,"state":56,"conditional_count":57,"achieved_times":58,)"
            R"("last_achieved_at":"2024-04-04T09:59:30.1234567Z","total_count":null},null],"change_count":61})",
            [](const ReceiveMissionRewardsResponse& m) {
                // Only some members are checked by hand here; the rest rely on the text comparison
                // after the write. For example, tutorial_sequence 4294967326 is 2^32 + 30, so a
                // member cut to 32 bits would write 30 and fail there.
                ASSERT_NE(m.User, nullptr);
                EXPECT_EQ(m.User->UserId, 22);
                EXPECT_EQ(m.User->Crystal, 34);
                ASSERT_NE(m.UserItems, nullptr);
                ASSERT_EQ(m.UserItems->size(), 2u);
                EXPECT_EQ((*m.UserItems)[1], nullptr);
                ASSERT_NE((*m.UserItems)[0], nullptr);
                EXPECT_EQ((*m.UserItems)[0]->Id, 36);
                EXPECT_EQ((*m.UserItems)[0]->ItemCount, 39);
                ASSERT_NE(m.UserLevelItems, nullptr);
                ASSERT_EQ(m.UserLevelItems->size(), 2u);
                EXPECT_EQ((*m.UserLevelItems)[1], nullptr);
                ASSERT_NE((*m.UserLevelItems)[0], nullptr);
                EXPECT_EQ((*m.UserLevelItems)[0]->Id, 41);
                EXPECT_EQ((*m.UserLevelItems)[0]->LimitOver, 46);
                ASSERT_NE(m.UserMusics, nullptr);
                ASSERT_EQ(m.UserMusics->size(), 2u);
                EXPECT_EQ((*m.UserMusics)[1], nullptr);
                ASSERT_NE((*m.UserMusics)[0], nullptr);
                EXPECT_EQ((*m.UserMusics)[0]->Id, 48);
                // Comparing with 51 shows that the value is kept as a number, since a bool could
                // hold only 0 or 1.
                EXPECT_EQ((*m.UserMusics)[0]->IsRepeat, 51);
                ASSERT_NE(m.UserMissions, nullptr);
                ASSERT_EQ(m.UserMissions->size(), 2u);
                EXPECT_EQ((*m.UserMissions)[1], nullptr);
                ASSERT_NE((*m.UserMissions)[0], nullptr);
                EXPECT_EQ((*m.UserMissions)[0]->Id, 53);
                // The null counterpart of the 19 checked in the response above, so both states of
                // the optional are covered inside a list.
                EXPECT_FALSE((*m.UserMissions)[0]->TotalCount.has_value());
                EXPECT_EQ(m.ChangeCount, 61);
            }),
    };
    // A fatal assertion returns only from the function it stands in, so one failing case doesn't
    // keep later ones from running. The trace set in Case adds the type name to the failure
    // message.
    for (const RoundTripCase& c : cases) c.Run();
}

}  // namespace
namespace {

using namespace Server::Models;
using namespace ModelTest;

// Absent keys leave plain numbers at 0 and optionals empty. Writing then puts out all eight keys,
// so a two-key input grows into the full object, in the model's key order.
TEST(MissionModelsTest, OptionalProgressValuesWriteBackAsNull) {
    const auto m = Read<UserMission>(R"({"mission_id":1001,"conditional_count":4})");
    EXPECT_EQ(m.State, 0);
    EXPECT_FALSE(m.LastAchievedAt.has_value());
    EXPECT_FALSE(m.TotalCount.has_value());
    EXPECT_EQ(Write(m), R"({"id":0,"user_id":0,"mission_id":1001,"state":0,"conditional_count":4,)"
                        R"("achieved_times":0,"last_achieved_at":null,"total_count":null})");
    // Built from members instead of text, so this covers the write direction without a read before
    // it.
    AchieveMissionRequest report;
    report.MissionId = 1001;
    report.Value = 30;
    EXPECT_EQ(Write(report), R"({"mission_id":1001,"value":30})");
}

}  // namespace
