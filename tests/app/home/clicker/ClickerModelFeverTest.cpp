// The tapping model's fever and battle on the manual clock against the devserver: the gauge and its states, the
// fever started through the server's skill 20001, the battle with its gauge, overkill and win bonus, the
// restore at start-up, and a fever the server refuses.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "app/home/clicker/BattleConst.h"
#include "app/home/clicker/PowerUpConst.h"
#include "tests/app/home/clicker/PlayFixture.h"

namespace {

using namespace ClickerTest;
using FeverState = LmrConst::FeverState;
using BattleState = BattleConst::BattleState;

// Runs a started model through gauge, fever and battle, comparing what it holds with what it
// published on the way. Start hangs recorders on the model's streams, so a test can check the
// order of states and count events, not just the final values. StartWithFullGauge calls Start
// itself, while StartBattleAt expects it to have run. Saved loads a second copy of the records,
// which tells what was written from what only the live store holds. BattlePointTest reuses all of
// this for a table of classmates.
class ClickerModelFeverTest : public PlayFixture {
protected:
    // The recorders are attached after the start-up, so they see something published during it
    // only if the stream replays it. They are tied to _model, but the vectors and counters are not
    // cleared: a test that destroys the model and calls Start again goes on collecting in the same
    // ones.
    void Start() {
        ASSERT_TRUE(StartModel());
        Model().RepFeverState().Subscribe([this](FeverState s) { _feverStates.push_back(s); }).AddTo(_model);
        Model().RepBattleState().Subscribe([this](BattleState s) { _battleStates.push_back(s); }).AddTo(_model);
        Model().OnPowerUp().Subscribe([this](const ClickerModel::PowerUpState& p) {
            // Other power-ups must stay out, since the banner test compares each entry with the
            // one before it.
            if (p.Id == PowerUpConst::PowerUpFever) _banners.push_back(p);
        }).AddTo(_model);
        Model().OnOverkill().Subscribe([this] { ++_overkills; }).AddTo(_model);
        Model().OnWinBonus().Subscribe([this] { ++_winBonuses; }).AddTo(_model);
        Model().OnSendWinCount().Subscribe([this] { ++_winCounts; }).AddTo(_model);
    }
    // A full gauge, seen by the next check.
    void StartWithFullGauge() {
        // The gauge has to be in the store before the start-up, because the model takes its
        // opening value from there. The state is still Charging afterwards and becomes Max only
        // through the explicit check below.
        Store().LocalSaveData.FeverGage = 100;
        Start();
        Model().CheckFeverTime();
        ASSERT_EQ(Model().RepFeverState().Value(), FeverState::Max);
    }
    // A battle at this level against "DORSEN_POWER" 500.
    void StartBattleAt(std::int32_t battleLv) {
        // The level goes in first because the battle's maximum is worked out from it at the start:
        // level 3 gives 3 x 500 = 1500.
        PlayRecord().BattleLv = battleLv;
        Model().StartBattle();
    }
    // The records as a new run of the app reads them.
    static std::unique_ptr<LocalSaveData> Saved() {
        // A fresh object is loaded instead of reading Store(), so a value changed in memory but
        // not written does not show up here.
        auto saved = std::make_unique<LocalSaveData>();
        saved->Load();
        return saved;
    }

    std::vector<FeverState> _feverStates;
    std::vector<BattleState> _battleStates;
    std::vector<ClickerModel::PowerUpState> _banners;
    int _overkills = 0;
    int _winBonuses = 0;
    int _winCounts = 0;
};

TEST_F(ClickerModelFeverTest, TheGaugeFillsWhileChargingTimesThePindleSumAndStopsAtTheMaximum) {
    SeedRunning({{80004, 60}});  // 80004 sums 3
    // One short of the maximum, so a tap worth 3 overshoots (99 + 3 = 102) and the clamp itself is
    // tested, not an exact hit.
    Store().LocalSaveData.FeverGage = 99;
    Start();
    EXPECT_EQ(Model().FeverGage().Value(), 99);
    Model().Tap();
    EXPECT_EQ(Model().FeverGage().Value(), 100) << "not 102";
    EXPECT_EQ(Store().LocalSaveData.FeverGage, 100) << "the in-memory mirror";
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Charging) << "until the next check";
    // Long enough for the periodic check to come round once; the tap alone moves the gauge but not
    // the state.
    Play(1.1);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Max);
    ASSERT_FALSE(_banners.empty());
    EXPECT_FALSE(_banners.back().IsActive) << "the change is published, inactive";

    // In Max taps do not move the gauge; below the maximum it is no longer Max.
    Model().Tap();
    Model().Tap();
    EXPECT_EQ(Model().FeverGage().Value(), 100);
    Model().SetFeverGage(99);
    Model().CheckFeverTime();
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Charging);
}

TEST_F(ClickerModelFeverTest, AFeverRunsItsBattleWhileTheServerSaysThenEndsForOneCheck) {
    SeedHome(10, 0);
    StartWithFullGauge();
    // Taken before the request, so the wait for the fever's end further down is measured from no
    // later than its start.
    const Sys::DateTime started = ServerNow();
    Await(Model().RunFeverTime());
    EXPECT_EQ(Paths().back(), "/home/use_skill");
    EXPECT_EQ(Model().FeverGage().Value(), 0);
    EXPECT_EQ(Store().LocalSaveData.FeverGage, 0);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Run);
    EXPECT_TRUE(Model().IsFeverTime());
    EXPECT_TRUE(Model().IsBattle());
    EXPECT_EQ(Model().RepBattleState().Value(), BattleState::Battling);
    EXPECT_EQ(Model().BattleGageMax(), 500);
    EXPECT_EQ(Saved()->LocalPlayData().BattleGageMax, 500) << "the battle's start is saved";

    // Every gain doubles; the battle time counts down from the fever's end.
    Step();
    // Read after one frame. Without the doubling the two powers would be 10 and 20.
    EXPECT_EQ(Model().TapPow().Value(), 20);
    EXPECT_EQ(Model().BonusPow().Value(), 40);
    Play(5);
    // The battle starts with about 30 seconds, so 5 played seconds leave about 25, with a second
    // of tolerance either way.
    EXPECT_LT(Model().BattleSec().Value(), 26);
    EXPECT_GT(Model().BattleSec().Value(), 24);

    // The banner every second, with the whole seconds left.
    _banners.clear();
    Play(4);
    // The loop starts at the second entry and would pass without checking anything on an empty or
    // one-element list, so a minimum is required first.
    ASSERT_GE(_banners.size(), 3u);
    for (std::size_t i = 1; i < _banners.size(); ++i) {
        EXPECT_TRUE(_banners[i].IsActive);
        EXPECT_EQ(_banners[i].Value, _banners[i - 1].Value - 1);
    }
    EXPECT_EQ(_banners.back().Text, PowerUpConst::Find(PowerUpConst::PowerUpFever)->Description);

    // Unwon, the battle is lost when the fever's time is up; the fever shows End for one check, then Charging.
    SetFrameStep(0.25);
    // 31.5 seconds lie past the fever's roughly 30. The 1.1 seconds after it leave room for the
    // check that turns End into Charging.
    RunUntil([&] { return ServerNow() > started.AddSeconds(31.5); }, 60);
    Play(1.1);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Charging);
    EXPECT_EQ(Model().RepBattleState().Value(), BattleState::None);
    // Only the last three entries matter, as earlier ones hold the Max of the full gauge and
    // whatever was replayed on subscribing. The range needs at least three entries to be valid.
    const std::vector<FeverState> tail(_feverStates.end() - 3, _feverStates.end());
    EXPECT_EQ(tail, (std::vector<FeverState>{FeverState::Run, FeverState::End, FeverState::Charging}));
    // Looks at every state published, so a win that appeared briefly and was overwritten would be
    // noticed too.
    for (BattleState s : _battleStates) EXPECT_NE(s, BattleState::ResultWin);
    EXPECT_FALSE(Model().IsBattleWin());
    EXPECT_EQ(_winBonuses, 0);
}

TEST_F(ClickerModelFeverTest, AFeverTheServerRefusesKeepsTheFullGaugeAndStartsNoBattle) {
    StartWithFullGauge();
    // Set after the start-up, which sends requests of its own, so that the refusal hits the skill
    // request.
    FailNext(DevServer::GameCodes::AlreadyDone);
    Await(Model().RunFeverTime());
    EXPECT_EQ(Paths().back(), "/home/use_skill");
    EXPECT_EQ(Model().FeverGage().Value(), 100);
    EXPECT_EQ(Store().LocalSaveData.FeverGage, 100);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Max);
    EXPECT_EQ(Model().RepBattleState().Value(), BattleState::None);
    Play(2);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Max) << "the player may start it again";
    EXPECT_EQ(Model().RepBattleState().Value(), BattleState::None);

    // The refusal held for one request only, and the gauge was not refilled in between: the kept
    // 100 is enough to start now.
    Await(Model().RunFeverTime());
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Run);
    EXPECT_EQ(Model().RepBattleState().Value(), BattleState::Battling);
}

struct BattlePointCase {
    std::vector<std::pair<std::int32_t, double>> classmates;
    // Two times the pindle sum: with no classmates the sum counts as 1 and gives 2, with 80005 it
    // is 2 and gives 4.
    double expected;
};

class BattlePointTest : public ClickerModelFeverTest, public ::testing::WithParamInterface<BattlePointCase> {};

TEST_P(BattlePointTest, ABonusHeartAddsTwoTimesThePindleSumToALevelThreeBattle) {
    SeedRunning(GetParam().classmates);
    Start();
    StartBattleAt(3);
    // 3 x 500, far above the few points added below, so the clamp at the maximum cannot hide a
    // wrong sum.
    EXPECT_EQ(Model().BattleGageMax(), 1500);
    Model().TapBonus(0);
    EXPECT_EQ(PlayRecord().BattleGage.Value(), GetParam().expected);
    Model().AddBattleGage(-50);
    EXPECT_EQ(PlayRecord().BattleGage.Value(), GetParam().expected) << "negative points are ignored";
}

INSTANTIATE_TEST_SUITE_P(PindleSums, BattlePointTest,
                         ::testing::Values(BattlePointCase{{}, 2}, BattlePointCase{{{80005, 60}}, 4}));

TEST_F(ClickerModelFeverTest, AWinSavesAndCountsAndAfterItEveryTwentyPointsAreOneOverkillWithoutCarry) {
    Start();
    StartBattleAt(1);
    Model().AddBattleGage(499);
    EXPECT_EQ(_winCounts, 0);
    // 499 + 30 = 529, which is 29 over the maximum. Had the surplus counted, it would already have
    // made an overkill of 20.
    Model().AddBattleGage(30);
    EXPECT_EQ(Model().RepBattleState().Value(), BattleState::ResultWin);
    EXPECT_EQ(PlayRecord().BattleGage.Value(), 500) << "held at the maximum";
    EXPECT_TRUE(Model().IsBattleWin());
    EXPECT_EQ(_winCounts, 1);
    EXPECT_TRUE(Saved()->LocalPlayData().IsBattleWin);
    // Set with the win and saved with it; it marks a bonus still to be granted and is false again
    // once the start-up has granted it.
    EXPECT_TRUE(Saved()->LocalPlayData().IsBattleAfterBonus);
    EXPECT_EQ(_overkills, 0) << "the winning points count toward no overkill";

    // 25 at once: one overkill, the counter back at 0 (19 more give none, one more gives the next).
    Model().AddBattleGage(25);
    EXPECT_EQ(_overkills, 1);
    // If the 5 points above 20 had been carried, these 19 would make 24 and raise the next
    // overkill too early.
    Model().AddBattleGage(19);
    EXPECT_EQ(_overkills, 1);
    Model().AddBattleGage(1);
    EXPECT_EQ(_overkills, 2);

    // 25 single taps: one overkill, 5 left (15 more give the next).
    for (int i = 0; i < 25; ++i) Model().Tap();
    // A tap is worth one point here, so the twentieth raises the overkill and the last five start
    // the next count.
    EXPECT_EQ(_overkills, 3);
    // 5 + 14 = 19, one short of the next overkill.
    for (int i = 0; i < 14; ++i) Model().Tap();
    EXPECT_EQ(_overkills, 3);
    Model().Tap();
    EXPECT_EQ(_overkills, 4);
    EXPECT_EQ(_winCounts, 1);
}

TEST_F(ClickerModelFeverTest, AWonFeverThatEndedWhileThePlayerWasAwayIsGrantedAtStartUp) {
    StartWithFullGauge();
    // Must be set before the fever, which starts the battle. Level 4 makes the maximum 4 x 500 =
    // 2000 and later decides the granted points and the new level.
    PlayRecord().BattleLv = 4;
    Await(Model().RunFeverTime());
    // Exactly the maximum, so the battle is won with no points over.
    Model().AddBattleGage(2000);
    ASSERT_EQ(Model().RepBattleState().Value(), BattleState::ResultWin);
    EXPECT_EQ(_winBonuses, 0) << "granted after the closing cut-in";

    // Quit and come back while the fever still runs: the won battle resumes.
    Engine::Object::Destroy(&_model->GetGameObject());
    // Just one second away, so most of the fever's 30 are left when the model is built again.
    Play(1);
    Start();
    EXPECT_EQ(Model().RepBattleState().Value(), BattleState::ResultWin);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Charging) << "the first check sets Run";
    Play(1.1);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Run);
    EXPECT_GT(Model().BattleSec().Value(), 20);

    // Quit during the won fever and come back after it ended: level + 1, the season-pass points, the bonus.
    Engine::Object::Destroy(&_model->GetGameObject());
    // Longer than a whole fever, so it is over however much of it was left.
    Play(35);
    // Cleared before the start-up that grants the bonus, so the 400 checked below comes from that
    // grant alone.
    Store().LocalSaveData.PassportTapCount = 0;
    Start();
    EXPECT_EQ(Model().RepBattleState().Value(), BattleState::None);
    EXPECT_EQ(Model().BattleLv(), 5);
    EXPECT_EQ(Store().LocalSaveData.PassportTapCount, 400) << "100 x min(50, 4)";
    EXPECT_EQ(_winBonuses, 1) << "replayed to the late subscriber";
    EXPECT_EQ(Saved()->LocalPlayData().BattleLv, 5);
    EXPECT_FALSE(Saved()->LocalPlayData().IsBattleAfterBonus);
    Play(1.1);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Charging) << "a fever that ended away never shows End";
    // The list was never cleared, so this covers all three starts of the model in this test.
    for (FeverState s : _feverStates) EXPECT_NE(s, FeverState::End);

    // Granted once.
    Model().RequestWinBonus();
    // A second grant would have made it 6.
    EXPECT_EQ(Model().BattleLv(), 5);
}

TEST_F(ClickerModelFeverTest, TheGaugeLivesOnlyInMemory) {
    Store().LocalSaveData.FeverGage = 57;
    Start();
    EXPECT_EQ(Model().FeverGage().Value(), 57);
    // Saved explicitly, so the 0 read back means that the gauge is left out of the records, not
    // that nothing was written.
    Store().LocalSaveData.SaveLocalPlayData();
    EXPECT_EQ(Saved()->FeverGage, 0) << "a new run of the app starts at 0";
}

TEST_F(ClickerModelFeverTest, TheBattleTextsAreTheHerosOwn) {
    EXPECT_EQ(BattleConst::FormatBattleLv, "本日のDorsenLv:{0}");
    EXPECT_EQ(BattleConst::FormatBattleSec, "TIME:{0:0.0}");
    // Fatal on purpose, since the lines below index up to 8.
    ASSERT_EQ(BattleConst::MsgBattleWin.size(), 9u);
    EXPECT_EQ(BattleConst::MsgBattleWin[1], "くっ…^Lumoraさんめ");
    EXPECT_EQ(BattleConst::MsgBattleWin[8], "心が…^ザワつく…");
}

TEST_F(ClickerModelFeverTest, TheNeededPointsWrapAsA32BitProduct) {
    EXPECT_EQ(BattleConst::CalcBattleGage(20), 10000);
    // (2^31 - 1) x 500 keeps its low 32 bits: -500.
    EXPECT_EQ(BattleConst::CalcBattleGage(std::numeric_limits<std::int32_t>::max()), -500.0);
}

}  // namespace
