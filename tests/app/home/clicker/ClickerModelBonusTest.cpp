// The tapping model's bonus hearts on the manual clock: the waves and their countdown, the launch, the motion,
// the split, the score of a heart without a slot, and the hearts saved on leaving and brought back.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "app/home/clicker/Bonus.h"
#include "platform/engine/Time.h"
#include "tests/app/home/clicker/PlayFixture.h"

namespace {

using namespace ClickerTest;

// Drives the tapping model's bonus hearts frame by frame and reads the result from its 64 slots,
// the stock and the play record. A test seeds the server's player or the saved counts first,
// because Start builds the model from them, then launches or taps hearts and steps the clock.
// Start also records each show and hide notification with its game time, and the wave tests
// measure their waits from that record. Tests that tap or launch without stepping see the values
// before any motion.
class ClickerModelBonusTest : public PlayFixture {
protected:
    void Start() {
        ASSERT_TRUE(StartModel());
        // This must follow StartModel, which creates _model. Tying the subscription to the model
        // ends it with that model, so a second Start in one test records the new model only.
        Model().ShowBonus().Subscribe([this](const ClickerModel::SlotShow& s) {
            _shows.push_back({s, Engine::Time::TimeAsDouble()});
        }).AddTo(_model);
    }
    // Refers into the live model, so a value needed from before a step or tap must be copied
    // first. The index has to be 0 to 63: the cast would turn -1 into a huge one.
    const Bonus& Slot(std::int32_t slot) const { return _model->Bonuses()[static_cast<std::size_t>(slot)]; }
    int ShownCount() const {
        return static_cast<int>(std::count_if(_model->Bonuses().begin(), _model->Bonuses().end(),
                                              [](const Bonus& b) { return b.IsShow; }));
    }
    // Hidden slots leave no gap, so a position in the result is not a slot number: levels 1, 4, 4
    // in slots 0, 5 and 9 would read the same as in 0, 1 and 2.
    std::vector<std::int32_t> ShownLevels() const {
        std::vector<std::int32_t> levels;
        for (const Bonus& b : _model->Bonuses())
            if (b.IsShow) levels.push_back(b.Lv);
        return levels;
    }
    // Game times at which slot 0 was shown or hidden.
    std::vector<double> Times(bool isShow) const {
        std::vector<double> times;
        for (const auto& [show, time] : _shows)
            if (show.Slot == 0 && show.IsShow == isShow) times.push_back(time);
        return times;
    }

    struct ShowAt {
        ClickerModel::SlotShow show;
        double time;
    };
    // Grows over the whole test; a test that starts a second model clears it first.
    std::vector<ShowAt> _shows;
};

TEST_F(ClickerModelBonusTest, AWaveWithoutTapsAgesOutAfterItsLifeAndTheNextComesAMinuteLater) {
    Start();
    const double started = Engine::Time::TimeAsDouble();
    float highest = -100;
    // Half-second frames keep the half hour short, and they set the tolerances below: 1.01 allows
    // two frames, 1.51 three.
    SetFrameStep(0.5);
    // The second heart is due at about 61 + 1800 + 61 = 1922 seconds, just inside the 1923 played
    // here.
    while (Engine::Time::TimeAsDouble() < started + 60 + 1800 + 63) {
        Step();
        if (Slot(0).IsShow) highest = std::max(highest, Slot(0).Pos.y);
        EXPECT_LE(ShownCount(), 1);
    }
    const std::vector<double> shown = Times(true);
    const std::vector<double> hidden = Times(false);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NEAR(shown[0] - started, 61, 1.01) << "the countdown, then the launch in the next frame";
    // The hides: the start-up's empty slots, the age-out, the next wave's empty slots.
    ASSERT_GE(hidden.size(), 3u);
    // Takes the first hide after the first show, which skips the hides of the empty slots at
    // start-up.
    const double agedOut = *std::find_if(hidden.begin(), hidden.end(), [&](double t) { return t > shown[0]; });
    EXPECT_NEAR(agedOut - shown[0], 1800, 1.01);
    EXPECT_NEAR(shown[1] - agedOut, 61, 1.51) << "scheduled in the frame after, a minute's wait";
    EXPECT_LE(highest, ClickerModel::ScreenTopY + 0.1f) << "it bobs below the top";
    // The upper bound alone would also pass for a heart that never rose, so this asks that it
    // climbed into view.
    EXPECT_GT(highest, 1.5f);
}

struct WaitCase {
    std::vector<std::pair<std::int32_t, double>> classmates;  // of type 80006
    bool skillRuns;                                            // 21002
    double wait;                                               // the first heart's time after start-up
};

class BonusWaitTest : public ClickerModelBonusTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(BonusWaitTest, TheWaveWaitsAMinuteLessTheClassmatesAndTheSkill) {
    // The running classmates and skill must be seeded before Start, so that the first wave's
    // countdown already takes them into account.
    SeedRunning(GetParam().classmates);
    if (GetParam().skillRuns) SeedSkillRunning(21002, 600);
    Start();
    const double started = Engine::Time::TimeAsDouble();
    Play(GetParam().wait + 2);
    const std::vector<double> shown = Times(true);
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR(shown[0] - started, GetParam().wait, 0.76);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, BonusWaitTest,
    ::testing::Values(WaitCase{{}, false, 60.5}, WaitCase{{}, true, 35.5}, WaitCase{{{80006, 600}}, true, 25.5},
                      // 60 - 40 - 25 is below 0: the next frame starts the wave, the one after launches.
                      WaitCase{{{80006, 600}, {80007, 600}}, true, 0.5}));

TEST_F(ClickerModelBonusTest, ALevelFiveFamilyTakesThirtyOneTapsForThirtyOneTimesTheBonusPower) {
    SeedHome(10, 0);
    Start();
    Step();
    ASSERT_EQ(Model().BonusPow().Value(), 20);
    Model().InitDivision(1, 0);
    EXPECT_EQ(Model().BonusLv(0), 5);
    const double stock = Model().Stock().Value();
    double gained = 0;
    // The limit of 100 ends the loop if hearts never run out, and the count check then fails.
    int taps = 0;
    // Each tap turns a heart into two of the level below, and a level-1 heart vanishes, so a
    // level-5 family takes 1 + 2 + 4 + 8 + 16 = 31 taps. No frame runs in between, so nothing
    // moves or ages out.
    for (; taps < 100 && ShownCount() > 0; ++taps) {
        const std::int32_t slot =
            static_cast<std::int32_t>(std::find_if(Model().Bonuses().begin(), Model().Bonuses().end(),
                                                   [](const Bonus& b) { return b.IsShow; }) -
                                      Model().Bonuses().begin());
        gained += Model().TapBonus(slot);
    }
    EXPECT_EQ(taps, 31);
    EXPECT_EQ(gained, 31 * 20);
    EXPECT_EQ(Model().Stock().Value(), stock + 31 * 20);
    EXPECT_EQ(PlayRecord().BonusNumLv1, 0);

    // The next frame ends the wave and schedules the next one a minute later.
    const double ended = Engine::Time::TimeAsDouble();
    Play(62);
    const std::vector<double> shown = Times(true);
    ASSERT_GE(shown.size(), 2u);
    // The last show is the new wave's; the earlier one is the launch made by hand above.
    EXPECT_NEAR(shown.back() - ended, 61, 0.76);
}

TEST_F(ClickerModelBonusTest, AHeartWithoutAFreeSlotScoresItsWholeFamilyAtOnce) {
    SeedHome(10, 0);
    // Set before Start, so the restored hearts fill all 64 slots and no half can find a place.
    PlayRecord().BonusNumLv3 = 64;
    Start();
    Step();
    ASSERT_EQ(ShownCount(), 64);
    EXPECT_EQ(Model().GetOpenSlot(), -1);

    // A level-3 heart tapped: itself, and its level-2 half scored as 3 taps.
    double stock = Model().Stock().Value();
    const std::int32_t points = Store().LocalSaveData.PassportTapCount;
    // The return value covers the tapped heart alone, 20, while the stock gains 80: the half
    // without a slot is worth 2 * 2 - 1 = 3 taps of 20. The tapped slot itself stays in use, one
    // level lower.
    EXPECT_EQ(Model().TapBonus(5), 20);
    EXPECT_EQ(Model().Stock().Value(), stock + 20 + 3 * 20);
    EXPECT_EQ(Model().BonusLv(5), 2);
    EXPECT_EQ(ShownCount(), 64);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, points + 4 * 2 * 1) << "four hearts' season-pass points";

    // A level-5 launch: 31 taps' worth.
    stock = Model().Stock().Value();
    Model().InitDivision(-1, 1);
    // A launch without a slot still pays its whole family, 31 * 20 = 620, and no shown heart is
    // replaced.
    EXPECT_EQ(Model().Stock().Value(), stock + 31 * 20);
    EXPECT_EQ(ShownCount(), 64);
}

TEST_F(ClickerModelBonusTest, ATappedHeartTurnsUpwardFasterAndItsMirrorImageTakesTheNextSlot) {
    Start();
    Model().InitDivision(1, 0);
    ASSERT_EQ(Slot(0).Dir.y, 0.5f);
    Model().TapBonus(0);
    EXPECT_EQ(Slot(0).Dir.y, 2.5f) << "rising at 0.5";
    EXPECT_EQ(Slot(0).Lv, 4);
    EXPECT_EQ(Slot(1).Lv, 4);
    // The halves part from one point: same x position, same upward speed, opposite sideways speed.
    EXPECT_EQ(Slot(1).Dir.x, -Slot(0).Dir.x);
    EXPECT_EQ(Slot(1).Dir.y, 2.5f);
    EXPECT_EQ(Slot(1).Pos.x, Slot(0).Pos.x);

    // Falling after the top: twice the speed, upward.
    SetFrameStep(0.05);
    RunUntil([&] { return Slot(0).Dir.y < 0; }, 30);
    // Copied before the tap because Slot(0) changes with it. A fall of -0.3 would become a rise of
    // 0.6.
    const float falling = Slot(0).Dir.y;
    ASSERT_LT(falling, 0);
    Model().TapBonus(0);
    EXPECT_EQ(Slot(0).Dir.y, -2 * falling);
    EXPECT_EQ(Slot(0).Lv, 3);
}

TEST_F(ClickerModelBonusTest, AHeartTurnsOnlyWhenItMovesOutwardPastTheSideLimit) {
    Start();
    Model().InitDivision(1, 0);   // at +4.1, moving right: turned in at once
    Model().InitDivision(-1, 0);  // at -4.1, moving left
    SetFrameStep(0.05);
    Step();
    EXPECT_LT(Slot(0).Dir.x, 0);
    EXPECT_GT(Slot(1).Dir.x, 0);
    // The checks in the loop run only when a heart is past the limit; these flags prove that both
    // cases really came up.
    bool passedRightLimitMovingLeft = false;
    bool turnedAtRightLimit = false;
    for (int frame = 0; frame < 400; ++frame) {
        // Taken before the step, so that a crossing can be told from a heart that was already
        // outside.
        const float before = Slot(1).Pos.x;
        Step();
        if (Slot(0).Pos.x > ClickerModel::SideLimit) {
            // Turning on position alone would flip this heart outward again while it is still
            // coming in.
            EXPECT_LT(Slot(0).Dir.x, 0) << "moving left at x = " << Slot(0).Pos.x << " it keeps its way";
            passedRightLimitMovingLeft |= Slot(0).Pos.x > 3.28f && Slot(0).Pos.x < 3.33f;
        }
        if (before <= ClickerModel::SideLimit && Slot(1).Pos.x > ClickerModel::SideLimit) {
            EXPECT_LT(Slot(1).Dir.x, 0) << "moving right at x = " << Slot(1).Pos.x << " it turns";
            turnedAtRightLimit = true;
        }
    }
    EXPECT_TRUE(passedRightLimitMovingLeft);
    EXPECT_TRUE(turnedAtRightLimit);
}

TEST_F(ClickerModelBonusTest, HeartsLeftOnScreenComeBackInTheirSlotsAtTheNextVisit) {
    PlayRecord().BonusNumLv2 = 1;
    PlayRecord().BonusNumLv4 = 2;
    Start();
    ASSERT_EQ(ShownLevels(), (std::vector<std::int32_t>{2, 4, 4}));
    Model().TapBonus(0);  // 2 -> 1 in slot 0 and 1 in slot 3
    ASSERT_EQ(Model().BonusLv(3), 1);
    // A level-1 heart leaves no halves, so slot 3 is empty again and is not counted on leaving.
    Model().TapBonus(3);  // gone
    ASSERT_EQ(ShownLevels(), (std::vector<std::int32_t>{1, 4, 4}));

    // Leaving: the presenter counts the hearts into the play record and saves it.
    Model().SaveActiveBonus();
    // Writes out the counts that SaveActiveBonus has just put into the play record, so the order
    // of the two matters.
    Store().LocalSaveData.SaveLocalPlayData();
    DestroyModel();
    // A separate object loads the data afresh, which shows that the counts were really stored and
    // not just kept in memory.
    LocalSaveData saved;
    saved.Load();
    EXPECT_EQ(saved.LocalPlayData().BonusNumLv1, 1);
    EXPECT_EQ(saved.LocalPlayData().BonusNumLv4, 2);
    // The level-2 count was 1 at the start, so saving replaces the old counts and does not add to
    // them.
    EXPECT_EQ(saved.LocalPlayData().BonusNumLv2, 0);

    _shows.clear();
    Start();
    EXPECT_EQ(Slot(0).Lv, 1);
    EXPECT_EQ(Slot(1).Lv, 4);
    EXPECT_EQ(Slot(2).Lv, 4);
    EXPECT_EQ(ShownCount(), 3);
    // Only levels are saved, so the test asks for a place and a speed within bounds and not for
    // the old ones.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_GE(Slot(slot).Pos.x, -3.0f);
        EXPECT_LE(Slot(slot).Pos.x, 3.0f);
        EXPECT_GE(Slot(slot).Pos.y, -4.0f);
        EXPECT_LE(Slot(slot).Pos.y, 2.5f);
        EXPECT_LE(std::abs(Slot(slot).Dir.x), 1.0f);
        EXPECT_LE(std::abs(Slot(slot).Dir.y), 1.0f);
    }
    EXPECT_EQ(PlayRecord().BonusNumLv4, 2) << "the counts stay until the next save";
    // Brought back, the hearts move at once: no wave countdown.
    const Engine::Vector2 before = Slot(0).Pos;
    Step(2);
    EXPECT_TRUE(Slot(0).Pos.x != before.x || Slot(0).Pos.y != before.y);
}

struct SavedCounts {
    // Index 0 is level 1 and index 4 is level 5.
    std::array<std::int32_t, 5> counts;
    std::vector<std::int32_t> levels;  // level of each restored slot, in slot order
};

// The copies go after head, so Repeat(3, 24, Repeat(2, 40)) is forty 2s followed by twenty-four
// 3s.
std::vector<std::int32_t> Repeat(std::int32_t level, int times, std::vector<std::int32_t> head = {}) {
    head.insert(head.end(), static_cast<std::size_t>(times), level);
    return head;
}

class SavedCountsTest : public ClickerModelBonusTest, public ::testing::WithParamInterface<SavedCounts> {};

TEST_P(SavedCountsTest, APlayRecordFromElsewhereBringsBackAtMostSixtyFourHearts) {
    const auto& counts = GetParam().counts;
    PlayRecord().BonusNumLv1 = counts[0];
    PlayRecord().BonusNumLv2 = counts[1];
    PlayRecord().BonusNumLv3 = counts[2];
    PlayRecord().BonusNumLv4 = counts[3];
    PlayRecord().BonusNumLv5 = counts[4];
    Start();
    EXPECT_EQ(ShownLevels(), GetParam().levels);
    // A second of play with the restored hearts, to see that the frames run with such counts too.
    Play(1);
}

constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// Slots fill from level 1 upward and negative counts are taken as none. In the first case 40
// level-2 hearts leave room for 24 of the 40 level-3 ones; in the second, level 1 takes all 64 and
// the level-5 heart is dropped. Adding its two largest counts would overflow 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Counts, SavedCountsTest,
    ::testing::Values(SavedCounts{{-5, 40, 40, 0, 0}, Repeat(3, 24, Repeat(2, 40))},
                      SavedCounts{{IntMax, IntMax, 0, 0, 1}, Repeat(1, 64)},
                      SavedCounts{{IntMin, 0, 0, -1, 2}, Repeat(5, 2)}, SavedCounts{{0, 0, 0, 0, 0}, {}}));

TEST_F(ClickerModelBonusTest, ASlotOutsideTheSixtyFourIsIgnored) {
    SeedHome(10, 0);
    Start();
    // One real heart gives a wrongly accepted slot something to change.
    Model().InitDivision(1, 0);
    const double stock = Model().Stock().Value();
    // The values next to both ends of 0 to 63, and two far outside.
    for (std::int32_t id : {-1, 64, 1000, IntMin}) {
        EXPECT_EQ(Model().TapBonus(id), 0) << id;
        EXPECT_EQ(Model().BonusLv(id), 0) << id;
        // Returns nothing to compare, so its effect is judged by the stock and the levels after
        // the loop.
        Model().TapDivision(id);
    }
    EXPECT_EQ(Model().Stock().Value(), stock);
    EXPECT_EQ(ShownLevels(), std::vector<std::int32_t>{5});
}

TEST_F(ClickerModelBonusTest, AWonBattleReleasesFourBigHeartsAndTheBottomBarSetsTheLaunchHeight) {
    Start();
    EXPECT_EQ(Model().ScreenBtmY(), -9.0f);
    // Set before the launch, since the hearts start at the bottom in force at that moment: -6 +
    // 2.15 = -3.85.
    Model().SetBottomY(-6);
    EXPECT_EQ(Model().ScreenBtmY(), -6 + 2.15f);
    Model().FeverAfterBonus();
    ASSERT_EQ(ShownLevels(), (std::vector<std::int32_t>{5, 5, 5, 5}));
    // Two hearts from each side, the left pair mirroring the right in x and sharing its upward
    // speeds. No frame runs after the launch, so the exact starting values can be compared.
    const std::vector<std::array<float, 3>> expected{
        {4.1f, 1, 1}, {4.1f, 0.5f, 2}, {-4.1f, -1, 1}, {-4.1f, -0.5f, 2}};  // x, velocity x, velocity y
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(Slot(slot).Pos.x, expected[slot][0]) << slot;
        EXPECT_EQ(Slot(slot).Pos.y, -6 + 2.15f) << slot;
        EXPECT_EQ(Slot(slot).Dir.x, expected[slot][1]) << slot;
        EXPECT_EQ(Slot(slot).Dir.y, expected[slot][2]) << slot;
    }
}

}  // namespace
