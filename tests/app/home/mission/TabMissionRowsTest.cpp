// The missions tab's rows and counters: which missions are listed per category and in what order, their titles
// and labels, the device counters raised to the server's counts, and the reports and fetch of each opening.

#include "tests/app/home/mission/MissionFixture.h"

#include "app/common/state/LmrUtils.h"

namespace MissionTest {
namespace {

using Path = std::vector<std::string>;

// The tests seed missions on the server as {id, state, count}, fetch them into the model and read
// the rows back. Where requests matter, a test takes ReceivedCount() first, so that only calls
// made after that point are compared.
class TabMissionRowsTest : public MissionFixture {};

struct RowCase {
    const char* name;
    std::vector<Seeded> missions;
    std::int32_t category;
    std::vector<std::int32_t> rows;
};

// In the first case state 2 puts mission 2 on top, 1 and 3 share state 1 and keep their seeded
// order, and 4 with state 0 comes last. 101 belongs to category 2 and drops out.
TEST_F(TabMissionRowsTest, RowsListTheSelectedCategoryHighestStateFirstWithoutReceivedOrUnlistableMissions) {
    const std::vector<RowCase> cases = {
        {"states, stable within a state", {{1, 1}, {2, 2}, {3, 1}, {4, 0}, {101, 2}}, 1, {2, 1, 3, 4}},
        {"received missions are not listed", {{1, 3}, {2, 1}, {3, 2}}, 1, {3, 2}},
        {"a target the item table lacks", {{101, 1}, {102, 2}, {103, 0}, {104, 2}, {106, 1}}, 2, {104, 101, 106, 103}},
        {"event: over unless hidden", {{201, 1}, {202, 1}, {203, 0}, {1, 2}}, 3, {201, 203}},
        {"an empty category", {{1, 1}}, 2, {}},
    };
    // One model serves the whole loop, so a row left over from an earlier case fails the next one.
    // The last case expects category 2 to be empty although the third case filled it.
    EnterWith({});
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        SeedMissions(c.missions);
        Model().ChangeMissionTab(c.category);
        Fetch();  // the tab stays hidden: every change of the user's missions rebuilds the rows
        EXPECT_FALSE(Model().IsShowMissionTab);
        EXPECT_EQ(RowIds(), c.rows);
        for (const auto& row : Model().MissionItems()) EXPECT_EQ(row->Category, c.category);
    }
    // Read after a case that selects category 2 and seeds no event mission, so the end time has to
    // hold without event rows on show.
    EXPECT_EQ(Model().Tab3EndTime(), LmrUtils::GetDateTime(EventEnd)) << "the running event's end";
}

TEST_F(TabMissionRowsTest, RowsCarryTheTitleFormsProgressRewardAndStateLabel) {
    EnterWith({{1, 1}, {2, 2, 1500}, {101, 0, 3}, {104, 1, 7}});
    Fetch();
    const auto tap = Row(2);
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->MissionName, "Tap 1000 times") << "no target: the goal fills {0}";
    EXPECT_EQ(tap->StepCurrent, 1500);
    // The row keeps the count above the goal, 1500 of 1000; only the bar painted from it is held
    // to full.
    EXPECT_EQ(tap->StepMax, 1000);
    EXPECT_EQ(tap->RewardItemId, 10001);
    EXPECT_EQ(tap->RewardItemNum, 1500);
    // The row carries the unfilled pattern, and the painted row puts the two steps into it, here
    // 1500/1000.
    EXPECT_EQ(tap->ProgressFormat, "{0}/{1}");
    EXPECT_EQ(tap->BtnLabel, "Claim");
    EXPECT_EQ(Row(1)->MissionName, "Log in");
    EXPECT_EQ(Row(1)->BtnLabel, "In progress");

    // No fetch follows: changing the category rebuilds the rows from the missions the client
    // already holds.
    Model().ChangeMissionTab(2);
    EXPECT_EQ(Row(101)->MissionName, "Raise Base level to level 10") << "the target's name and the goal";
    EXPECT_EQ(Row(101)->BtnLabel, "Hidden");
    EXPECT_EQ(Row(104)->MissionName, "Tap {0} times") << "neither target nor goal: the format as it is";
}

TEST_F(TabMissionRowsTest, ARebuildRaisesTheDeviceCountersToTheServersCountsAndNeverLowersThem) {
    PlayRecord().TapCountD = 120;
    PlayRecord().TapCountF = 500;
    PlayRecord().WinCount = 4;
    // Missions 2 and 104 both feed TapCountD, so it becomes the largest of 120, 150 and 90, and
    // the received state of 104 does not exclude it. 103 offers TapCountF only 10 against 500, and
    // 106 lifts WinCount from 4 to 9.
    EnterWith({{2, 1, 150}, {104, 3, 90}, {103, 1, 10}, {106, 2, 9}, {201, 1, 33}});
    Fetch();
    EXPECT_EQ(PlayRecord().TapCountD, 150) << "the largest count of any type-104 mission";
    EXPECT_EQ(PlayRecord().TapCountF, 500) << "never lowered";
    EXPECT_EQ(PlayRecord().TapCountE, 33) << "of another category than the one shown";
    EXPECT_EQ(PlayRecord().WinCount, 9);

    // The next opening reports the raised counter.
    const std::size_t from = ReceivedCount();
    OpenTab();
    const auto reports = Bodies<M::AchieveMissionRequest>("/mission/achieve_mission", from);
    ASSERT_FALSE(reports.empty());
    // TapCountD is reported before the other counters and mission 2 is the first it reaches, so
    // the front request must carry 150 and not the device's earlier 120.
    EXPECT_EQ(reports.front().MissionId, 2);
    EXPECT_EQ(reports.front().Value, 150);
}

TEST_F(TabMissionRowsTest, AddConditionRaisesTheFourCountersOnlyAndHoldsThemInRange) {
    EnterWith({});
    PlayRecord().TapCountE = 2147483000;
    TabMissionPresenter& tab = *Tab();
    tab.AddCondition(TabMissionPresenter::ConditionTapD, 3);
    tab.AddCondition(TabMissionPresenter::ConditionTapF, 2);
    // 2147483000 + 1000 would pass the 32-bit maximum by 353, so the counter has to stop at
    // 2147483647 instead of wrapping to a negative count.
    tab.AddCondition(TabMissionPresenter::ConditionTapE, 1000);
    tab.AddCondition(TabMissionPresenter::ConditionWin, 1);
    // This condition belongs to none of the four counters. The exact values below would show it if
    // the 50 landed in one of them.
    tab.AddCondition(MissionConst::DcSkill, 50);
    EXPECT_EQ(PlayRecord().TapCountD, 3);
    EXPECT_EQ(PlayRecord().TapCountF, 2);
    EXPECT_EQ(PlayRecord().TapCountE, 2147483647);
    EXPECT_EQ(PlayRecord().WinCount, 1);
}

TEST_F(TabMissionRowsTest, OpeningReportsEachCounterToEveryMissionOfItsTypeInOrderThenFetches) {
    PlayRecord().TapCountD = 7;
    PlayRecord().TapCountF = 8;
    PlayRecord().TapCountE = 9;
    PlayRecord().WinCount = 3;
    // Complete and received missions are reported too; 1 and 3 are counted by the server alone.
    EnterWith({{106, 1}, {1, 1}, {2, 2}, {201, 1}, {104, 3}, {3, 1}, {103, 1}});
    Fetch();  // the reports go to the missions the client holds (the title fetched them)
    const std::size_t from = ReceivedCount();
    OpenTab();
    // Seven missions are held, but 1 and 3 have no device counter, which leaves five reports. The
    // fetch comes last, so its answer can include what the reports changed.
    EXPECT_EQ(Paths(from), (Path{"/mission/achieve_mission", "/mission/achieve_mission", "/mission/achieve_mission",
                                 "/mission/achieve_mission", "/mission/achieve_mission", "/mission/get_user_missions"}));
    std::vector<std::pair<std::int32_t, std::int32_t>> reports;
    for (const auto& r : Bodies<M::AchieveMissionRequest>("/mission/achieve_mission", from))
        reports.emplace_back(r.MissionId, r.Value);
    // The order goes counter by counter, D, F, E and then wins, and not by the seeded list, where
    // 106 came first.
    EXPECT_EQ(reports, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 7}, {104, 7}, {103, 8}, {201, 9}, {106, 3}}));
    EXPECT_TRUE(Model().IsShowMissionTab);
    EXPECT_TRUE(View().GetGameObject().ActiveSelf());
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{2, 1, 3}));
}

TEST_F(TabMissionRowsTest, OpeningWithoutMissionsReportsNothingButFetches) {
    EnterWith({});
    const std::size_t from = ReceivedCount();
    OpenTab();
    // With no missions held there is nothing to report to, and the fetch must not depend on a
    // report having been sent.
    EXPECT_EQ(Paths(from), (Path{"/mission/get_user_missions"}));
    EXPECT_TRUE(RowIds().empty());
    EXPECT_TRUE(View()._txtNone->GetGameObject().ActiveSelf());
}

TEST_F(TabMissionRowsTest, AFailedReportIsFollowedByTheNextReportAndTheFetch) {
    PlayRecord().TapCountD = 5;
    EnterWith({{2, 1}, {104, 1}, {1, 1}});
    Fetch();
    const std::size_t from = ReceivedCount();
    // Armed after Fetch() because the failure hits the next request, which is now the report of
    // mission 2.
    FailNext(3000, Orvane::Network::DialogButtonType::Close);
    OpenTab();
    EXPECT_EQ(Paths(from), (Path{"/mission/achieve_mission", "/mission/achieve_mission", "/mission/get_user_missions"}));
    EXPECT_EQ(_dialog->opened.size(), 1u);
    // Both missions have state 1, so the seeded order 2, 1 remains; sorting by id would turn it
    // round.
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{2, 1}));
    EXPECT_FALSE(Log().Contains("★MissionData取得失敗"));
}

TEST_F(TabMissionRowsTest, AFailedFetchKeepsTheRowsAndIsLogged) {
    EnterWith({{1, 1}, {3, 1}});
    Fetch();
    // The server now holds something else than the client: a fetch that got through would leave
    // one row in state 2.
    SeedMissions({{1, 2}});
    // Missions 1 and 3 are not reported, so the first request of the opening is the fetch, and
    // that is the one that fails.
    FailNext(3000, Orvane::Network::DialogButtonType::Close);
    OpenTab();
    EXPECT_TRUE(Log().Contains("★MissionData取得失敗"));
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(Row(1)->MissionState, 1);
}

}  // namespace
}  // namespace MissionTest
