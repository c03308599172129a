// The missions tab's left time on the server clock, its sub-tab buttons, the rows' painting and the balloon, and
// the progress bar's scale.

#include "tests/app/home/mission/MissionFixture.h"

#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "framework/network/ServerDateTime.h"

namespace MissionTest {
namespace {

using Orvane::Network::ServerDateTime;
using Sys::DateTime;
using Sys::TimeSpan;

class TabMissionViewTest : public MissionFixture {
protected:
    std::string LeftTime() const { return Model().LeftTime().Value(); }
    bool LeftTimeShown() const { return View()._objLeftTime->ActiveSelf(); }
    // Converts the fixture's end the way the rows test expects of the model, so offsets from it
    // are exact distances to the end of the event.
    static DateTime End() { return LmrUtils::GetDateTime(EventEnd); }
};

TEST_F(TabMissionViewTest, TheDailyLeftTimeCountsWholeSecondsToMidnight) {
    EnterWith({{1, 1}});
    OpenTab();
    // 0.6 seconds remain until midnight, and they show as one second, not as zero.
    ServerDateTime::SetServerTime(DateTime(2025, 3, 1, 23, 59, 59, 400));
    Model().UpdateLeftTime();
    EXPECT_EQ(LeftTime(), "00:00:01 left");
    EXPECT_EQ(View()._txtLeftTime->GetText(), "00:00:01 left");
    // At exactly midnight the count already aims at the next one, so it shows a full day and not
    // 00:00:00.
    ServerDateTime::SetServerTime(DateTime(2025, 3, 2, 0, 0, 0));
    Model().UpdateLeftTime();
    EXPECT_EQ(LeftTime(), "1.00:00:00 left") << "a whole day at midnight";
    EXPECT_TRUE(LeftTimeShown());

    // The clock ticks every second while the tab shows, and not while it is hidden.
    ServerDateTime::SetServerTime(DateTime(2025, 3, 2, 12, 0, 0));
    // A little more than one period, so at least one tick falls inside. Where it falls within the
    // second is not fixed, which is why two texts are accepted.
    StepSeconds(1.1);
    const std::string ticked = LeftTime();
    EXPECT_TRUE(ticked == "12:00:00 left" || ticked == "11:59:59 left") << ticked;
    Tab()->SetTabActive(false);
    // Six hours further on, so a tick that still ran would change the text visibly.
    ServerDateTime::SetServerTime(DateTime(2025, 3, 2, 18, 0, 0));
    StepSeconds(2.5);
    EXPECT_EQ(LeftTime(), ticked) << "hidden: no ticks";
}

TEST_F(TabMissionViewTest, TheEventLeftTimeIsInDaysThenHoursAndTheRowsEmptyOnTheFirstTickAfterTheEnd) {
    EnterWith({{201, 1}, {1, 1}});
    OpenTab();
    // The first switch to the event tab computes the left time before the rows, from the previous build's end:
    // there was none yet.
    Model().ChangeMissionTab(3);
    EXPECT_EQ(LeftTime(), "");
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{201}));
    EXPECT_TRUE(LeftTimeShown()) << "the event tab with rows";

    // 53 hours are two days and five hours; from a day upwards only the whole days are shown.
    ServerDateTime::SetServerTime(End() - TimeSpan::FromHours(53));
    Model().UpdateLeftTime();
    EXPECT_EQ(LeftTime(), "2 days left");
    // Below one day the text changes to hours, minutes and seconds, and the half second is
    // dropped: 2.5 shows as 02.
    ServerDateTime::SetServerTime(End() - TimeSpan::FromSeconds(5 * 3600 + 3 * 60 + 2.5));
    Model().UpdateLeftTime();
    EXPECT_EQ(LeftTime(), "05:03:02 left");

    // Half a second before the end: the next tick still counts, the one after comes past the end.
    ServerDateTime::SetServerTime(End() - TimeSpan::FromSeconds(0.5));
    // Two ticks fit into 2.1 seconds wherever the first one falls, and the second is then past the
    // end, which is only 0.5 seconds away.
    StepSeconds(2.1);
    EXPECT_TRUE(RowIds().empty()) << "emptied by the first tick after the end";
    EXPECT_EQ(LeftTime(), "");
    EXPECT_FALSE(LeftTimeShown());
    EXPECT_TRUE(View()._txtNone->GetGameObject().ActiveSelf());
}

TEST_F(TabMissionViewTest, SubTabButtonsSelectTheCategoryAndShowTheSelectedOne) {
    EnterWith({{1, 1}, {103, 1}});
    OpenTab();
    // Checks every sub-tab and not just the selected one, so a button that keeps its selected look
    // after a switch is caught.
    auto check = [&](std::int32_t selected) {
        for (const auto& [id, button] : View().BtnTabs()) {
            // Categories count from 1 and the sprite lists from 0.
            const std::size_t entry = static_cast<std::size_t>(id - 1);
            const bool on = id == selected;
            // The selected sub-tab's own button is locked, so it cannot be pressed a second time.
            EXPECT_EQ(button->IsInteractable(), !on) << "sub-tab " << id;
            EXPECT_EQ(button->BaseImg()->GetSprite(), on ? View()._sprTabEnable[entry] : View()._sprTabDisable[entry]);
            EXPECT_EQ(button->BaseTxt()->GetColor(), on ? LmrConst::ColorFontEnable : LmrConst::ColorFontNormal);
        }
    };
    check(1);
    EXPECT_TRUE(LeftTimeShown());
    // Kept for comparison after the switch: the free tab hides the left time object but leaves the
    // model's text alone.
    const std::string daily = LeftTime();

    View()._btnMissionF->Press();
    Step();
    // The model and the view each hold the selected category, and both must follow the press.
    EXPECT_EQ(Model().SelectTab().Value(), 2);
    EXPECT_EQ(View().MissionTabId(), 2);
    check(2);
    EXPECT_EQ(RowIds(), (std::vector<std::int32_t>{103}));
    EXPECT_FALSE(LeftTimeShown()) << "the free tab has no left time";
    EXPECT_EQ(LeftTime(), daily) << "and does not change it";

    View()._btnMissionE->Press();
    Step();
    check(3);
    EXPECT_TRUE(RowIds().empty());
    // On the event tab the left time depends on the rows: with mission 201 listed it shows, here
    // it does not.
    EXPECT_FALSE(LeftTimeShown()) << "the event tab without rows";
    EXPECT_TRUE(View()._txtNone->GetGameObject().ActiveSelf());
}

TEST_F(TabMissionViewTest, ARowShowsItsMissionAndItsGetButtonOnlyWhileTheRewardWaits) {
    EnterWith({{2, 2, 1500}, {1, 1}});
    OpenTab();
    auto done = Item(2);
    auto open = Item(1);
    // Both row objects are read below, so the test stops here if either is missing.
    ASSERT_TRUE(done && open);
    EXPECT_EQ(done->_txtName->GetText(), "Tap 1000 times");
    EXPECT_EQ(done->_txtRewardNum->GetText(), "x1500");
    EXPECT_EQ(done->_txtBalloon->GetText(), "報酬:Heart");
    EXPECT_EQ(done->_txtProgress->GetText(), "1500/1000");
    // 1500/1000 would scale the bar to 1.5 and draw it past its frame, while the text keeps the
    // real count.
    EXPECT_FLOAT_EQ(done->_imgProgressBar->GetTransform().LocalScale().x, 1.0f) << "held at a full bar";
    EXPECT_EQ(done->_imgBtnGet->GetSprite(), done->_sprEnable);
    EXPECT_EQ(done->_txtBtnGet->GetColor(), Engine::Color::White());
    EXPECT_EQ(done->_txtBtnGet->GetText(), "Claim");
    EXPECT_TRUE(done->_btnGet->IsInteractable());

    EXPECT_EQ(open->_txtProgress->GetText(), "0/1");
    EXPECT_FLOAT_EQ(open->_imgProgressBar->GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(open->_imgBtnGet->GetSprite(), open->_sprDisable);
    EXPECT_EQ(open->_txtBtnGet->GetColor(), MissionConst::ColorDisableLbl);
    EXPECT_EQ(open->_txtBtnGet->GetText(), "In progress");
    // Sprite, label colour and lock change together: only state 2, with its reward waiting, has a
    // button that can be pressed.
    EXPECT_FALSE(open->_btnGet->IsInteractable());

    // The reward icon toggles the balloon naming the reward.
    EXPECT_FALSE(done->_objBalloon->ActiveSelf());
    done->_btnIcon->Press();
    Step();
    EXPECT_TRUE(done->_objBalloon->ActiveSelf());
    done->_btnIcon->Press();
    Step();
    EXPECT_FALSE(done->_objBalloon->ActiveSelf());
}

// ProgressScale is static and needs no scene, so this runs without the fixture.
TEST(MissionItemProgress, TheBarIsProgressOverGoalHeldToAFullBarAndFullWithoutAGoal) {
    struct Case {
        std::int32_t current, goal;
        float scale;
    };
    // A goal of 0 or below gives a full bar whatever the count, which also avoids dividing by
    // zero. A negative count is held at 0, so -5 of 10 gives 0. The last two cases use the largest
    // 32-bit values: equal ones must give exactly full, and 1 of 2147483647 must stay a tiny scale
    // above zero.
    for (const Case& c : {Case{25, 100, 0.25f}, Case{0, 100, 0.0f}, Case{150, 100, 1.0f}, Case{100, 100, 1.0f},
                          Case{-5, 10, 0.0f}, Case{0, 0, 1.0f}, Case{7, 0, 1.0f}, Case{3, -2, 1.0f},
                          Case{2147483647, 2147483647, 1.0f}, Case{1, 2147483647, 1.0f / 2147483647.0f}})
        EXPECT_FLOAT_EQ(MissionItem::ProgressScale(c.current, c.goal), c.scale) << c.current << "/" << c.goal;
}

}  // namespace
}  // namespace MissionTest
