// The tapping model's stock, powers, growth, taps, automatic income, effect texts, play record and quit.

#include "app/home/clicker/ClickerModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "app/common/state/LocalSaveData.h"
#include "app/home/clicker/LvUpConst.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "tests/app/home/clicker/ClickerFixture.h"

namespace {

using namespace ClickerTest;

class ClickerModelTest : public ClickerFixture {};

// Compared as one value, so that a failed expectation prints all three powers together.
struct Powers {
    double tap, bonus, autoPow;
    bool operator==(const Powers&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Powers& p) {
    return os << "tap " << p.tap << ", bonus " << p.bonus << ", auto " << p.autoPow;
}

// Reads the current values without running a frame. The tests step once beforehand so that the
// powers have been worked out.
Powers PowersOf(const ClickerModel& model) {
    return {model.TapPow().Value(), model.BonusPow().Value(), model.AutoPow().Value()};
}

// At level 10 the powers are 10, 20 and 10. The new items count only when a level-up makes the
// powers grow again: at level 11 the tap gives 11, the bonus 22 + 1 = 23 (7 x 15 / 100 = 1.05,
// truncated) and the automatic income 11 + 1 = 12.
TEST_F(ClickerModelTest, PowersFollowTheBaseLevelAndRegrowAtTheNextLevelUp) {
    SeedHome(10, 1000);
    ASSERT_TRUE(StartModel());
    Step();
    EXPECT_EQ(Model().BaseLv().Value(), 10);
    EXPECT_EQ(PowersOf(Model()), (Powers{10, 20, 10})) << "the base level's own row adds nothing";
    EXPECT_EQ(Model().TapPower(), 10);
    EXPECT_EQ(LmrUtils::TapPower(), 10) << "the shared rule agrees";

    // A costume (auto + 5 x 20 x 1 costume / 100) and an accessory (bonus + 7 x 15 x 1 / 100, truncated) arrive.
    Seed([](DevServer::GameUser& user) {
        user.LevelItems = {LevelItem(30001, 5), LevelItem(40001, 7)};
    });
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    Step();
    EXPECT_EQ(PowersOf(Model()), (Powers{10, 20, 10})) << "the item levels alone do not regrow";

    const double stock = Model().Stock().Value();
    ASSERT_TRUE(Model().LvUpBase());
    // The price of 40 leaves the stock at once, before the next frame brings the new powers.
    EXPECT_EQ(Model().Stock().Value(), stock - 40);
    Step();
    EXPECT_EQ(PowersOf(Model()), (Powers{11, 23, 12}));
}

TEST_F(ClickerModelTest, TheStockAndTheUnsentHeartsHoldAtTheLargestDouble) {
    ASSERT_TRUE(StartModel());
    // Otherwise an automatic payment could slip into the unsent hearts, and the last report would
    // not be 0.
    Model().DebugAutoToZero();
    constexpr double max = std::numeric_limits<double>::max();
    Model().AddStock(max);
    // Without a limit this sum would overflow to infinity.
    Model().AddStock(max);
    Model().Tap();
    EXPECT_EQ(Model().Stock().Value(), max);
    ASSERT_TRUE(Await(Model().HeartPolling()));
    const auto report = LastBody<M::UpdateHeartCountRequest>("/home/update_heart_count");
    EXPECT_EQ(report.AddHeartCount, max);
    EXPECT_EQ(report.TotalHeartCount, max);

    // A payment lowers the stock and leaves the unsent hearts alone.
    Model().AddStock(-max);
    // The first report used up the unsent hearts, and the negative amount was not counted among
    // them, so there is nothing left to report.
    ASSERT_TRUE(Await(Model().HeartPolling()));
    EXPECT_EQ(LastBody<M::UpdateHeartCountRequest>("/home/update_heart_count").AddHeartCount, 0);
}

TEST_F(ClickerModelTest, EveryChangeOfTheStockIsPublishedEvenAZeroOne) {
    ASSERT_TRUE(StartModel());
    std::vector<double> diffs;
    Model().Diff().Subscribe([&](double d) { diffs.push_back(d); }).AddTo(_model);
    Model().AddStock(5);
    Model().AddStock(0);
    Model().AddStock(0);
    Model().AddStock(-2);
    // The leading 0 is the current value, handed over on subscribing. The four changes follow, and
    // the repeated zero would be lost if equal values were skipped.
    EXPECT_EQ(diffs, (std::vector<double>{0, 5, 0, 0, -2}));
    EXPECT_EQ(Model().Stock().Value(), 3);
}

TEST_F(ClickerModelTest, ATapAddsTheTapPowerAndTellsOfItself) {
    SeedHome(4, 0);
    ASSERT_TRUE(StartModel());
    Step();
    int taps = 0;
    Model().OnTap().Subscribe([&] { ++taps; }).AddTo(_model);
    // Read after the step, because the first frame already pays the automatic income. No frame
    // runs between here and the check, so the difference is the two taps of 4 alone.
    const double before = Model().Stock().Value();
    Model().Tap();
    Model().Tap();
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(Model().Stock().Value(), before + 8);
}

// The income is paid once a second by engine time. A frame that spans several cycles pays once and
// starts a new cycle, so the missed ones are not made up for: three payments of 3 give 9 in the
// end.
TEST_F(ClickerModelTest, TheAutomaticIncomePaysOncePerCycleAndOnceForALongFrame) {
    SeedHome(3, 0);
    StepSeconds(1.0);  // the engine time counts from the application's start
    ASSERT_TRUE(StartModel());
    int payments = 0;
    Model().OnAutoAdd().Subscribe([&] { ++payments; }).AddTo(_model);
    const double start = Model().Stock().Value();

    Step();
    EXPECT_EQ(payments, 1) << "the first frame pays at once";
    EXPECT_EQ(Model().Stock().Value(), start + 3);
    EXPECT_GE(Model().AutoCharge().Value(), 1.0f);

    StepSeconds(0.5);
    EXPECT_EQ(payments, 1);
    EXPECT_NEAR(Model().AutoCharge().Value(), 0.5f, 0.05f);

    // Raised so that the frame of 2.5 s is not cut down to the usual limit on a frame's length.
    Engine::Time::SetMaximumDeltaTime(10);
    SetFrameStep(2.5);
    Step();
    EXPECT_EQ(payments, 2) << "one payment, whatever the frame's length";
    SetFrameStep(1.0 / 60.0);
    Step();
    EXPECT_EQ(payments, 2) << "the cycle restarts from the long frame";
    EXPECT_LT(Model().AutoCharge().Value(), 0.1f);
    StepSeconds(1.0);
    EXPECT_EQ(payments, 3);
    EXPECT_EQ(Model().Stock().Value(), start + 9);

    Model().DebugAutoToZero();
    Step();
    EXPECT_EQ(Model().AutoPow().Value(), 0);
    // The second call switches the automatic income back on, as the power of 3 at the next frame
    // shows.
    Model().DebugAutoToZero();
    Step();
    EXPECT_EQ(Model().AutoPow().Value(), 3);
}

TEST_F(ClickerModelTest, EveryRowPublishesItsEffectTextAndAnOwnedClassmateNone) {
    SeedHome(12, 0);
    Seed([](DevServer::GameUser& user) {
        user.LevelItems = {LevelItem(30001, 5), LevelItem(80001, 2)};
    });
    ASSERT_TRUE(StartModel());
    std::map<std::int32_t, ClickerModel::ItemDesc> texts;
    // Subscribed only after the start, yet the texts published before are still delivered.
    Model().OnChangeDesc().Subscribe([&](const ClickerModel::ItemDesc& d) { texts[d.ItemId] = d; }).AddTo(_model);

    ASSERT_TRUE(texts.count(LvUpConst::BaseLvId));
    EXPECT_EQ(texts[LvUpConst::BaseLvId].Desc, "Base power +12");
    EXPECT_EQ(texts[30001].Category, 3);
    // 5 levels x 20 x 1 owned costume / 100 = 1 heart a second.
    EXPECT_EQ(texts[30001].Desc, "Automatic +1/s");
    EXPECT_EQ(texts[30002].Desc, "Automatic +0/s") << "a level-0 item still has its text";
    ASSERT_TRUE(texts.count(80001));
    EXPECT_EQ(texts[80001].Category, 8);
    EXPECT_TRUE(texts[80001].Desc.IsNull()) << "an owned classmate has no text";

    // A classmate the player does not own is looked up like any other item: it has no level-up row.
    Model().UpdateItemDesc(80002, 0);
    EXPECT_EQ(texts[80002].Desc, "");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "アイテム効果が設定されていないアイテムです itemId:80002"));
}

// The base level's button costs 11. From 5 the stock goes to 25, 5 and 15, so the button turns on,
// off and on again, but a late subscriber gets just its last state. Publishing again moves a
// button to the end, which is why 20001 follows the rows in table order.
TEST_F(ClickerModelTest, ALateSubscriberGetsTheLatestStateOfEachButtonInTableOrder) {
    SeedHome(1, 5);
    ASSERT_TRUE(StartModel());
    Model().AddStock(20);  // the base level's button can be pressed now
    Model().AddStock(-20);
    Model().AddStock(10);
    std::vector<std::int32_t> ids;
    std::map<std::int32_t, LvUpButtonInfo> states;
    Model().OnChangeLvUpBtn().Subscribe([&](const std::shared_ptr<LvUpButtonInfo>& b) {
        ids.push_back(b->BtnId);
        states[b->BtnId] = *b;
    }).AddTo(_model);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{21001, 21002, 21003, 30001, 30002, 30003, 40001, 40002, 40003, 50001,
                                              50002, 50003, 20001}))
        << "one item per button; the base level's, published again last, comes last";
    EXPECT_TRUE(states[20001].CanLvUp);
    EXPECT_EQ(states[20001].NextCost, 11);
}

TEST_F(ClickerModelTest, NewSongsAreEnteredOnceAndTheFeverGaugeComesFromTheMemoryRecord) {
    // Set before the start, since the model takes the gauge from this record when it starts.
    Store().LocalSaveData.FeverGage = 42;
    Seed([](DevServer::GameUser& user) {
        M::UserMusic song;
        song.MusicId = 60002;
        user.Musics = {song};
    });
    auto& entries = Store().LocalSaveData.LocalPlayData().SongEntry;
    entries.erase(60002);
    ASSERT_TRUE(StartModel());
    EXPECT_TRUE(entries.at(60002)) << "the songs notification entered it";
    // Returns whether a song was newly entered: false while 60002 is there, true once it has been
    // erased again.
    EXPECT_FALSE(Model().UpdateHasSongs());
    entries.erase(60002);
    EXPECT_TRUE(Model().UpdateHasSongs());
    EXPECT_EQ(Model().FeverGage().Value(), 42);
}

// The tap leaves an unsent heart on purpose: shutting down writes the local record but must not
// start a request.
TEST_F(ClickerModelTest, QuittingSavesThePlayRecordAndSendsNothing) {
    ASSERT_TRUE(StartModel());
    Model().Tap();
    Store().LocalSaveData.LocalPlayData().WinCount = 17;
    const std::size_t calls = ReceivedCount();
    Engine::PlayerLoop::Shutdown();
    EXPECT_EQ(ReceivedCount(), calls);
    // A fresh object that loads from storage, so the count can come only from what the shutdown
    // wrote and not from memory.
    LocalSaveData saved;
    saved.Load();
    EXPECT_EQ(saved.LocalPlayData().WinCount, 17);
}

}  // namespace
