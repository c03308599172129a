// The tapping model's event and season-pass points: the level factor and its caps, the event count and its buff
// rate, and both counters stopping at the largest int.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "tests/app/home/clicker/PlayFixture.h"

namespace {

using namespace ClickerTest;

// Checks how taps, bonus hearts and won battles feed two counters in the saved data, one for the
// event and one for the season pass. The season-pass points grow with the battle level up to a
// cap, the event points with the buff rate. To control the event, the start-up is split: the store
// is filled from the server, the test replaces the event data, and only then is the model
// initialized.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

class ClickerModelPointsTest : public PlayFixture {
protected:
    // The start-up with an event running whose buffs make the rate `rate` (the player owns the buffed item).
    void StartWithEvent(std::int32_t rate) {
        Seed([](DevServer::GameUser& user) { user.LevelItems = {LevelItem(30001, 1)}; });
        CreateModel();
        // Fills the store without initializing the model, which leaves a gap to put in the event
        // and its buff before the model reads them.
        ASSERT_TRUE(Await(_model->InitializeApiConnect(true)));
        Store().Event.SetData(std::make_shared<M::Event>());
        auto buff = std::make_shared<M::EventBuff>();
        buff->ItemId = 30001;
        // The rate is 1 plus the buffs of owned items, so a rate of 3 needs a buff of 2. Item
        // 30001 was given to the player above for this reason.
        buff->BuffValue = rate - 1;
        Store().EventBuffs.SetData(buff);
        Store().UserEvent.CalcBuffRate(Store().EventBuffs.Data());
        ASSERT_EQ(Store().UserEvent.BuffRate(), rate);
        BindStoreNotifications();
        _model->Initialize();
        Model().EventPoint().Subscribe([this](std::int32_t) { ++_eventPublished; }).AddTo(_model);
    }
    std::int32_t Passport() const { return Store().LocalSaveData.PassportTapCount; }

    // May already count a value replayed on subscribing, so tests compare it with an earlier
    // reading, not with 0.
    int _eventPublished = 0;
};

struct LevelCase {
    std::int32_t battleLv;
    // Gains of one action each, not running totals. Level 20 is capped at 10 for a tap and a bonus
    // heart (1 x 10 and 2 x 10) but not for a win (100 x 20); level 60 is capped there as well
    // (100 x 50).
    std::int32_t tap, bonus, win;
};

class PassportLevelTest : public ClickerModelPointsTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    // The points of a tap, a bonus heart and a won battle at the case's battle level.
    void ExpectPoints() {
        const LevelCase& c = GetParam();
        PlayRecord().BattleLv = c.battleLv;
        // Needed because this runs twice in one test and the counter adds up.
        Store().LocalSaveData.PassportTapCount = 0;
        Model().AddPassportPointTap();
        EXPECT_EQ(Passport(), c.tap);
        Model().AddPassportPointBonus();
        EXPECT_EQ(Passport(), c.tap + c.bonus);
        Model().AddPassportPointBattleWin();
        EXPECT_EQ(Passport(), c.tap + c.bonus + c.win);
    }
};

TEST_P(PassportLevelTest, TheBattleLevelIsTheFactorUpToItsCapBeforeAndAfterStartUp) {
    {
        SCOPED_TRACE("the values before start-up");
        CreateModel();
        ExpectPoints();
    }
    {
        SCOPED_TRACE("the game constants 1, 2, 100, 10 and 50");
        ASSERT_TRUE(StartModel());
        ExpectPoints();
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PassportLevelTest,
                         ::testing::Values(LevelCase{4, 4, 8, 400}, LevelCase{20, 10, 20, 2000},
                                           LevelCase{60, 10, 20, 5000}));

TEST_F(ClickerModelPointsTest, DuringAnEventATapAddsItsPointsTimesTheBuffRate) {
    Store().LocalSaveData.EventTapCount = 5;
    StartWithEvent(3);
    EXPECT_TRUE(Model().IsEventDuring());
    EXPECT_EQ(Model().EventPoint().Value(), 5);
    Model().Tap();
    // 5 from before plus 2 x 3.
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, 11) << "2 x 3";
    EXPECT_EQ(Model().EventPoint().Value(), 11);
    Model().TapBonus(0);
    // 11 + 30 = 41.
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, 41) << "10 x 3 for a bonus heart";
}

TEST_F(ClickerModelPointsTest, WithoutAnEventTapsLeaveTheEventCountAlone) {
    Store().LocalSaveData.EventTapCount = 5;
    CreateModel();
    ASSERT_TRUE(Await(_model->InitializeApiConnect(true)));
    Store().Event.Clear();  // the sample tables' event is over
    BindStoreNotifications();
    _model->Initialize();
    EXPECT_FALSE(Model().IsEventDuring());
    // The model shows 0 although the store still holds 5.
    EXPECT_EQ(Model().EventPoint().Value(), 0);
    Model().Tap();
    Model().TapBonus(0);
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, 5);
    EXPECT_EQ(Model().EventPoint().Value(), 0);
}

TEST_F(ClickerModelPointsTest, BothCountersStopAtTheLargestInt) {
    StartWithEvent(3);
    // A tap adds 6 here, 3 more than there is room for, so a plain addition would overflow.
    Store().LocalSaveData.EventTapCount = IntMax - 3;
    Store().LocalSaveData.PassportTapCount = IntMax - 1;
    const int published = _eventPublished;
    Model().Tap();
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, IntMax);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, IntMax);
    Model().Tap();
    EXPECT_EQ(Store().LocalSaveData.EventTapCount, IntMax);
    EXPECT_EQ(Model().EventPoint().Value(), IntMax);
    EXPECT_EQ(_eventPublished, published + 2) << "published at every raise, also an unchanged one";
    Model().AddPassportPoint(IntMax, IntMax);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, IntMax);
}

}  // namespace
