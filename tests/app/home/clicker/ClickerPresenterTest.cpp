// The tapping presenter in the Home scene as the program builds it, against the local game server: the start-up
// and its bindings, screen taps and the long press, bonus hearts, the ad balloon, the fever's start and end, the
// level-ups with their sound gate, skills and classmates, layout changes, leaving the home scene, the flush
// before an ad claim, and the presenters taken from the event bus being absent.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/ads/AdsConfirmDialogView.h"
#include "app/api/AdvertisementAPI.h"
#include "app/api/HomeAPI.h"
#include "app/common/ext/NumberExtensions.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/ui/CommonDialogView.h"
#include "app/common/ui/ReceivingView.h"
#include "app/home/clicker/CutInDialogView.h"
#include "app/home/clicker/EffectConst.h"
#include "app/home/clicker/EffectScene.h"
#include "app/home/clicker/SkillConst.h"
#include "app/wiring/NetworkWiring.h"
#include "platform/engine/Find.h"
#include "tests/app/home/HomeFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace {

using namespace ClickerTest;
using Engine::Vector2;
using Scene = SceneConst::Scene;

namespace M = ::Server::Models;
using PathList = std::vector<std::string>;
using FeverState = LmrConst::FeverState;

// Fixture shared by the tests here. A test seeds the server's user or the local store first, then
// calls EnterHome, then acts on the presenter and reads the model, the view, the played sounds and
// the paths the server received. The counting helpers measure from the entry to Home, so a sound
// or request from before it does not disturb the counts, while those of the start-up itself are
// included.
class ClickerPresenterTest : public HomeFixture {
protected:
    // The balloon's reward dialog, opened by a claim of placement 7 in the Home scene (the single layout with the
    // reward's text), answered with its button.
    void CloseRewardDialog(const std::string& content) {
        // The wait hands back no view, so the dialog is looked up again and checked before its
        // fields are read. A failed ASSERT ends this helper alone; the calling test carries on
        // after it.
        RunUntil([] { return bool(TestSupport::DialogTestHelper::TopView<ReceivingView>()); });
        auto reward = TestSupport::DialogTestHelper::TopView<ReceivingView>();
        ASSERT_TRUE(reward);
        EXPECT_TRUE(reward->_singleRootObj->ActiveSelf());
        EXPECT_EQ(reward->_singleReceivingContentText->GetText(), content);
        ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(Orvane::DialogButtonType::Decision))
            << "the reward dialog of the Home scene";
        Step(2);
    }
    // A player at base level 10 with plenty of hearts, past the tutorial.
    void SeedPlayer(double hearts = 1000000) { SeedHome(10, hearts); }
    // Counts from the index the audio log had at entry. The total keeps growing through a test, so
    // a later step compares it with a total taken earlier.
    int Played(const std::string& cue, int track = -2) const { return _audio->Count(cue, _audioAtEnter, track); }
    // The sound effects' tracks (the single-shot and jingle tracks are others).
    int PlayedOnEffectTracks(const std::string& cue) const {
        int n = 0;
        // The comparison adds 1 for an entry that has both the cue and a track from TrackSe
        // upwards. The same cue played on TrackSp is left out, which is how a balloon press is
        // told from a screen tap when both play SE_tap002.
        for (std::size_t i = _audioAtEnter; i < _audio->played.size(); ++i)
            n += _audio->played[i].cue == cue && _audio->played[i].track >= SoundManager::TrackSe;
        return n;
    }
    // Runs frames until the server has received `path` `count` times since Home was entered and the client has
    // taken every answer.
    void RunUntilPosted(const std::string& path, int count = 1) {
        // Recounts the whole list at every call, because requests are still arriving while the
        // frames run.
        auto posted = [&] {
            int n = 0;
            for (const auto& p : PathsSinceEnter()) n += p == path;
            return n;
        };
        // Both halves are needed: once the server has the request, the client may still be waiting
        // for the answer, and the callers go on to check state that the answer sets. The count
        // runs from the entry to Home, not from this call, so waiting for a second request to the
        // same path needs a count of 2.
        RunUntil([&] { return posted() >= count && Orvane::Network::NetworkModelBase::ApiRequests().empty(); });
        ASSERT_GE(posted(), count) << ::testing::PrintToString(PathsSinceEnter());
    }
    // Does not wait. To show that nothing was sent, run enough frames first for a request to have
    // gone out.
    int PostedCount(const std::string& path) const {
        int n = 0;
        for (const auto& p : PathsSinceEnter()) n += p == path;
        return n;
    }
};

// ---- Start-up ----------------------------------------------------------------------------------------------------

TEST_F(ClickerPresenterTest, TheStartUpFromTheTitleFetchesTheHomeAndShowsTheServersStock) {
    SeedHome(10, 1000);
    EnterHome();
    // A login start fetches the home only: no comeback hearts (the scene's account dialog asks for its own list).
    EXPECT_EQ(PostedCount("/home/get_home_info"), 1);
    EXPECT_EQ(PostedCount("/home/get_outgame_heart"), 0);
    EXPECT_EQ(Model().BaseLv().Value(), 10);
    // The labels are compared with the model's own values put through the same formatting, so the
    // test does not depend on the amounts a level 10 player has.
    EXPECT_EQ(View()._txtStock->GetText(), DoubleExtensions::ToReadableString(Model().Stock().Value()));
    EXPECT_EQ(View()._txtPower->GetText(), DoubleExtensions::ToReadableString(Model().TapPow().Value()));
    // The hearts stay above the bottom bar, whose position (its pivot) is the middle of the screen's lower edge.
    auto bar = Orvane::Events::GetReference<BottomBarPresenter>();
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->PosBottomBar().y, -HomeSetup::HomeCameraSize, 1e-3);
    // The limit follows the bar, 2.15 above its position. A start without the bar has to fall back
    // to the model's default, which a later test covers.
    EXPECT_FLOAT_EQ(Model().ScreenBtmY(), bar->PosBottomBar().y + 2.15f);
    // Set by the presenter's start-up along with the two tab references below. Without the mission
    // tab a tap still pays but is not counted for the missions.
    EXPECT_TRUE(Presenter()._isInitEvens);
    EXPECT_TRUE(Presenter()._tabMissionPresenter);
    EXPECT_TRUE(Presenter()._tabAccessoryPresenter);
    EXPECT_DOUBLE_EQ(Presenter().GetStock(), Model().Stock().Value());

    // No event: the counter is hidden until an event is said to run; then it shows the model's count.
    EXPECT_FALSE(View()._eventPointContainer->ActiveSelf());
    Presenter().UpdateEventPoint(true);
    EXPECT_TRUE(View()._eventPointContainer->ActiveSelf());
    EXPECT_EQ(View()._txtEventPoint->GetText(), std::to_string(Model().EventPoint().Value()));
    Presenter().UpdateEventPoint(false);
    EXPECT_FALSE(View()._eventPointContainer->ActiveSelf());
}

// ---- Screen taps -------------------------------------------------------------------------------------------------

TEST_F(ClickerPresenterTest, ScreenTapsPayTheTapPowerSoundOnTheSingleShotTrackAndCountForTheMissions) {
    SeedHome(10, 1000);
    EnterHome();
    // Power and stock are read before the first tap. The exact comparison afterwards holds only if
    // nothing but the five taps changes the stock in these frames.
    const double power = Model().TapPow().Value();
    const double before = Model().Stock().Value();
    const std::size_t sounds = _audio->played.size();
    // The effect totals are cumulative, so the test takes them before the taps and checks the
    // difference.
    const int taps = Emitted(EffectConst::Tap), hearts = Emitted(EffectConst::CircleHeart);
    for (int i = 0; i < 5; ++i) Press(TapPoint());
    EXPECT_DOUBLE_EQ(Model().Stock().Value(), before + 5 * power);
    EXPECT_EQ(_audio->Count("SE_tap002", sounds, SoundManager::TrackSp), 5);
    EXPECT_EQ(Emitted(EffectConst::Tap) - taps, 5);
    // Three hearts a tap: 5 taps give 15.
    EXPECT_EQ(Emitted(EffectConst::CircleHeart) - hearts, 15);
    EXPECT_EQ(Emitted(EffectConst::TapN), 0);
    EXPECT_EQ(Emitted(EffectConst::CircleNote), 0) << "no event runs";
    const LocalPlayData& record = PlayRecord();
    EXPECT_EQ(record.TapCountD, 5);
    EXPECT_EQ(record.TapCountF, 5);
    EXPECT_EQ(record.TapCountE, 5);
}

}  // namespace

namespace {

// What runs while the heroine is tapped, and what a tap then shows.
enum class TapSetting { Plain, SkillTapRunning, EventRate3 };
// One row of the parameterised tap test: what to set up, the burst that must appear and the number
// of notes expected beside it.
struct TapCase {
    TapSetting setting;
    const char* tapEffect;
    int notes;
};
// GoogleTest finds this overload through the type's namespace and uses it to print the parameter.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.tapEffect << " " << c.notes << " notes"; }

class ScreenTapEffectTest : public ClickerPresenterTest, public ::testing::WithParamInterface<TapCase> {};

// The tap's burst has two variants, and the setting decides which one goes out. The test checks
// that the expected one appears once and the other not at all, then the hearts, the notes and the
// place they come from.
TEST_P(ScreenTapEffectTest, ATapShowsItsBurstTheHeartsAndOneNotePerEventBuff) {
    const TapCase& c = GetParam();
    SeedPlayer();
    if (c.setting == TapSetting::SkillTapRunning) SeedSkillRunning(SkillConst::SkillA_TapBuf, 600);
    if (c.setting == TapSetting::EventRate3) {
        // An event whose buff on an owned costume makes the rate 3, as the title loads it.
        Seed([](DevServer::GameUser& user) { user.LevelItems.push_back(LevelItem(30001, 1)); });
        // The home information is fetched before the buff is calculated, so that the client's
        // store already knows the costume 30001 just given on the server. The buff names that same
        // item; with a BuffValue of 2 the rate must come out as 3, the number of notes the case
        // expects.
        HomeAPI home;
        ASSERT_TRUE(Await(home.GetHomeInfo()));
        Store().Event.SetData(std::make_shared<M::Event>());
        auto buff = std::make_shared<M::EventBuff>();
        buff->ItemId = 30001;
        buff->BuffValue = 2;
        Store().EventBuffs.SetData(buff);
        Store().UserEvent.CalcBuffRate(Store().EventBuffs.Data());
        ASSERT_EQ(Store().UserEvent.BuffRate(), 3);
    }
    EnterHome();
    // Picks the variant that must stay silent: for prefTapN1 it is the plain burst, for the other
    // cases TapN.
    const std::string other = c.tapEffect == EffectConst::Tap ? EffectConst::TapN : EffectConst::Tap;
    const Vector2 point = TapPoint();
    Press(point);
    EXPECT_EQ(Emitted(c.tapEffect), 1);
    EXPECT_EQ(Emitted(other), 0);
    EXPECT_EQ(Emitted(EffectConst::CircleHeart), 3);
    EXPECT_EQ(Emitted(EffectConst::CircleNote), c.notes);
    // Every burst goes out where the finger touched, in world units.
    const Engine::Vector3 world = Presenter()._camera->ScreenToWorldPoint({point.x, point.y, 0});
    // The first name is converted to std::string because a braced list in a range-for needs
    // elements of one single type.
    for (const std::string& name : {std::string(c.tapEffect), EffectConst::CircleHeart}) {
        const Engine::Vector3 at = Effects()->ParticleEffect(name)->GetTransform().Position();
        EXPECT_NEAR(at.x, world.x, 1e-4) << name;
        EXPECT_NEAR(at.y, world.y, 1e-4) << name;
    }
    EXPECT_EQ(Emitted(EffectConst::PowerNum), 1) << "the tap's number";
}

// The third case traced: the event rate is 3 and no tap skill runs, so one press gives one
// prefTap1, no TapN, three hearts and three notes. In the first two no event runs, so their notes
// are 0.
INSTANTIATE_TEST_SUITE_P(Settings, ScreenTapEffectTest,
                         ::testing::Values(TapCase{TapSetting::Plain, "prefTap1", 0},
                                           TapCase{TapSetting::SkillTapRunning, "prefTapN1", 0},
                                           TapCase{TapSetting::EventRate3, "prefTap1", 3}));

// ---- The long press ----------------------------------------------------------------------------------------------

class LongPressTest : public ClickerPresenterTest {
protected:
    // The classmate 80011 (Power 5 in the sample table) owned; running for `seconds` unless 0.
    void SeedClassmate(double seconds) {
        // A positive time makes the classmate owned and running. With 0 it is merely owned, so its
        // power-up is off until the test uses it. Both ways end with the usual player, so callers
        // need no SeedPlayer of their own.
        if (seconds > 0) {
            SeedRunning({{ClickerPresenter::LongPressFriendId, seconds}});
        } else {
            Seed([](DevServer::GameUser& user) { user.LevelItems.push_back(LevelItem(ClickerPresenter::LongPressFriendId, 1)); });
        }
        SeedPlayer();
    }
    int Taps() const { return Played("SE_tap002", SoundManager::TrackSp); }
};

// The repeat period is one second divided by the classmate's power: 1 / 5 = 0.2 s. The test
// follows one finger through press, hold, move and release, and counts the tap sounds on the
// single-shot track.
TEST_F(LongPressTest, AHeldFingerTapsAtMostPowerTimesASecondWhereItIsAndStopsAtItsRelease) {
    SeedClassmate(120);
    EnterHome();
    ASSERT_TRUE(Model().IsFriendPowerUp(ClickerPresenter::LongPressFriendId));
    EXPECT_FLOAT_EQ(Presenter().LongPressPeriod(), 0.2f);
    const Vector2 first = TapPoint();
    Engine::Input::InjectPress(0, first);
    Step();
    const int atPress = Taps();
    EXPECT_GE(atPress, 1);
    StepSeconds(2.0);
    // The taps of the press itself are subtracted. Two seconds hold 2.0 / 0.2 = 10 periods; 9 is
    // accepted as well because a repeat can only happen on a frame, so the last one may fall just
    // after the window.
    const int held = Taps() - atPress;
    EXPECT_GE(held, 9);
    EXPECT_LE(held, 10) << "at most 5 a second";

    // The finger moves: the next repeats tap where it is now.
    const Vector2 moved{first.x - 200, first.y - 300};
    // The finger moves without being lifted. The 0.5 s that follow hold two full periods, so at
    // least one repeat has placed the burst at the new point before its position is read.
    Engine::Input::InjectMove(0, moved);
    StepSeconds(0.5);
    const Engine::Vector3 world = Presenter()._camera->ScreenToWorldPoint({moved.x, moved.y, 0});
    const Engine::Vector3 at = Effects()->ParticleEffect(EffectConst::Tap)->GetTransform().Position();
    EXPECT_NEAR(at.x, world.x, 1e-4);
    EXPECT_NEAR(at.y, world.y, 1e-4);

    Engine::Input::InjectRelease(0, moved);
    Step();
    // Counted after the frame that handles the release, so a repeat due in that very frame is not
    // mistaken for one that came later.
    const int released = Taps();
    StepSeconds(1.0);
    EXPECT_EQ(Taps(), released) << "nothing after the release";
}

// The classmate is owned but not running. At 0.2 s a repeat would have fired about seven times in
// 1.5 s, so a count of 1 shows that the press alone tapped.
TEST_F(LongPressTest, WithoutTheClassmatesPowerUpAHeldFingerTapsOnce) {
    SeedClassmate(0);
    EnterHome();
    ASSERT_FALSE(Model().IsFriendPowerUp(ClickerPresenter::LongPressFriendId));
    Engine::Input::InjectPress(0, TapPoint());
    StepSeconds(1.5);
    EXPECT_EQ(Taps(), 1);
    Engine::Input::InjectRelease(0, TapPoint());
    Step();
}

// The order matters here: the finger goes down while no power-up runs, and the classmate is
// started under it. Using the classmate drops the finger being held, so repeating needs a new
// press.
TEST_F(LongPressTest, UsingTheClassmateWithAFingerRestingStartsNoRepeat) {
    SeedClassmate(0);
    EnterHome();
    Engine::Input::InjectPress(0, TapPoint());
    Step();
    ASSERT_EQ(Taps(), 1);
    const int oks = Played("SE_ok002");
    Presenter().UseFriend(ClickerPresenter::LongPressFriendId);
    EXPECT_EQ(Played("SE_ok002"), oks + 1);
    RunUntilPosted("/home/use_classmate_item");
    // Time enough for about seven repeats if the resting finger were still followed.
    StepSeconds(1.5);
    ASSERT_TRUE(Model().IsFriendPowerUp(ClickerPresenter::LongPressFriendId)) << "the classmate runs now";
    EXPECT_EQ(Taps(), 1) << "the resting finger was forgotten";
    Engine::Input::InjectRelease(0, TapPoint());
    Step();
    // A new press repeats.
    Engine::Input::InjectPress(0, TapPoint());
    StepSeconds(1.0);
    // The total includes the tap from before: 1 old tap, 1 for the new press and at least 4
    // repeats in the one second make 6.
    EXPECT_GE(Taps(), 1 + 5);
    Engine::Input::InjectRelease(0, TapPoint());
    Step();
}

// The classmate row of the long press with a power that allows no repeat, or no such row, while another
// classmate of its power-up type keeps the power-up running.
struct PowerCase {
    const char* name;
    // The complete JSON of the consumable_items table, which replaces the sample table for this
    // case.
    const char* rows;
};
void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.name; }

class LongPressPowerTest : public LongPressTest, public ::testing::WithParamInterface<PowerCase> {
protected:
    // The parent's version is named explicitly, since an unqualified call would call this override
    // again without end. The other sample tables stay as they are.
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(LongPressTest::MasterTables(), MasterTest::Table("consumable_items", GetParam().rows));
    }
};

TEST_P(LongPressPowerTest, APowerOfZeroOrLessOrNoRowRepeatsNothing) {
    // Both classmates run. The row 80012 has the power_up_type 80011, so the power-up counts as
    // running even when the row 80011 itself is missing, and the period is then the one thing left
    // that can stop the repeat.
    SeedRunning({{ClickerPresenter::LongPressFriendId, 120}, {80012, 120}});
    SeedPlayer();
    EnterHome();
    ASSERT_TRUE(Model().IsFriendPowerUp(ClickerPresenter::LongPressFriendId)) << "the power-up runs";
    // Zero means no repeat. Taken as a time to wait, it would let the held finger tap in every
    // frame, which the count of 1 below would catch.
    EXPECT_EQ(Presenter().LongPressPeriod(), 0.0f);
    Engine::Input::InjectPress(0, TapPoint());
    StepSeconds(1.5);
    EXPECT_EQ(Taps(), 1) << "the press alone: no repeat, neither once nor in every frame";
    Engine::Input::InjectRelease(0, TapPoint());
    Step();
    Press(TapPoint());
    EXPECT_EQ(Taps(), 2) << "taps still count";
}

// The preprocessor puts this row between neighbouring string literals, which the compiler joins
// into one JSON text. The rows before it end in a comma for that reason.
#define CLASSMATE_80012 R"({"id": 80012, "buf_type": 1, "run_sec": 30, "power_up_type": 80011, "power": 5})"
// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Powers, LongPressPowerTest,
    ::testing::Values(
        PowerCase{"Zero", R"({"list":[{"id": 80011, "buf_type": 1, "run_sec": 30, "power_up_type": 80011, "power": 0}, )"
                          CLASSMATE_80012 "]}"},
        PowerCase{"Negative", R"({"list":[{"id": 80011, "buf_type": 1, "run_sec": 30, "power_up_type": 80011, "power": -3}, )"
                              CLASSMATE_80012 "]}"},
        PowerCase{"NoRow", R"({"list":[)" CLASSMATE_80012 "]}"}),
    [](const ::testing::TestParamInfo<PowerCase>& info) { return std::string(info.param.name); });
#undef CLASSMATE_80012

}  // namespace

namespace {

// ---- Bonus hearts ------------------------------------------------------------------------------------------------

class BonusHeartTest : public ClickerPresenterTest {
protected:
    // One new level-5 heart, as the debug menu asks for it; its slot.
    std::int32_t AddHeart() {
        // The heart is requested first and looked up after a frame has run. Callers that depend on
        // it check that the slot is not negative.
        Presenter().DebugAddBonus();
        Step();
        return ShownHeart();
    }
    // A press on the heart of `slot` where it is now.
    void PressHeart(std::int32_t slot) { Press(ScreenOfSlot(slot)); }
};

TEST_F(BonusHeartTest, ALevelFiveHeartSoundsOnAnEffectTrackBurstsTenHeartsAtZMinusFiveAndCountsTwice) {
    SeedPlayer();
    EnterHome();
    const std::int32_t slot = AddHeart();
    ASSERT_GE(slot, 0);
    ASSERT_EQ(Model().BonusLv(slot), 5);
    const double before = Model().Stock().Value();
    PressHeart(slot);
    EXPECT_EQ(PlayedOnEffectTracks("SE_tap001"), 1);
    EXPECT_EQ(Played("SE_tap002"), 0) << "the tap area behind saw nothing";
    EXPECT_EQ(Emitted(EffectConst::CircleHeart), 10);
    EXPECT_FLOAT_EQ(Effects()->ParticleEffect(EffectConst::CircleHeart)->GetTransform().Position().z, -5.0f);
    EXPECT_EQ(Emitted(EffectConst::BonusNum), 1);
    // The gain is measured instead of calculated. The number shown on screen must be the same
    // amount, so nothing else may add hearts between the two readings.
    const double gain = Model().Stock().Value() - before;
    EXPECT_GT(gain, 0);
    auto scene = Engine::FindObjectOfType<EffectScene>();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->_txtEffects[EffectConst::TextEffectBonus]->GetText(), DoubleExtensions::ToReadableString(gain));
    // One press on a heart adds 2 to each of the three counters, where a screen tap adds 1.
    EXPECT_EQ(PlayRecord().TapCountD, 2);
    EXPECT_EQ(PlayRecord().TapCountF, 2);
    EXPECT_EQ(PlayRecord().TapCountE, 2);
    EXPECT_EQ(ActiveHurros(), 0) << "no fever";
    EXPECT_EQ(Model().BonusLv(slot), 4) << "split into two of the next level";
}

// The tap sends one flying heart and the bonus heart two more. The expected 3 is the sum, so the
// tap's heart must still be active when the bonus heart is pressed.
TEST_F(BonusHeartTest, DuringAFeverAHeartSendsTwoFlyingHeartsAndATapOne) {
    SeedPlayer();
    SeedSkillRunning(ClickerModel::FeverSkillId, 120);
    EnterHome();
    ASSERT_TRUE(Model().IsFeverTime());
    Press(TapPoint());
    EXPECT_EQ(ActiveHurros(), 1);
    PressHeart(AddHeart());
    EXPECT_EQ(ActiveHurros(), 3);
}

TEST_F(BonusHeartTest, WhileAnAccessoryIsDraggedHeartsAreIgnoredButScreenTapsAreNot) {
    SeedPlayer();
    EnterHome();
    auto accessories = Orvane::Events::GetReference<TabAccessoryPresenter>();
    ASSERT_TRUE(accessories);
    // The flag is set directly on the tab's view, so no real drag has to be played. The presenter
    // reads it when a heart is pressed.
    accessories->_view->IsDragAcc = true;
    const std::int32_t slot = AddHeart();
    PressHeart(slot);
    EXPECT_EQ(Played("SE_tap001"), 0);
    EXPECT_EQ(Model().BonusLv(slot), 5) << "the heart is untouched";
    EXPECT_EQ(Emitted(EffectConst::BonusNum), 0);
    Press(TapPoint());
    EXPECT_EQ(Played("SE_tap002", SoundManager::TrackSp), 1);
    // The ignored heart added nothing: had it counted, its 2 and the screen tap's 1 would make 3.
    EXPECT_EQ(PlayRecord().TapCountD, 1);

    accessories->_view->IsDragAcc = false;
    // The same heart works again once the flag is off, so the earlier press was refused because of
    // the drag and not because it missed the heart.
    PressHeart(slot);
    EXPECT_EQ(PlayedOnEffectTracks("SE_tap001"), 1);
}

// ---- The ad balloon ----------------------------------------------------------------------------------------------

class BalloonTest : public ClickerPresenterTest {
protected:
    // The flag is set before the base's SetUp so that the set-up already sees it.
    void SetUp() override {
        _balloonAtStart = true;
        ClickerPresenterTest::SetUp();
    }
    // The third reward is the only one drawn.
    std::pair<std::string, std::string> BalloonLists() const override { return {"10001,11002,10001", "0,0,1"}; }
};

TEST_F(BalloonTest, APressHandsTheDrawnIndexToTheOfferAndTheClaimGoesOutAfterTheFlush) {
    SeedPlayer();
    // With a skip ticket in hand the claim can be made through the dialog's skip button, without
    // showing an ad. The claim then carries StateSkipTicket.
    Seed([](DevServer::GameUser& user) {
        M::UserItem ticket;
        ticket.ItemId = LmrConst::ItemAdsSkip;
        ticket.ItemCount = 1;
        user.Items.push_back(ticket);
    });
    EnterHome();
    // Positions count from 0, so the third reward is 2. The first and the third entry are both
    // item 10001, so the item alone could not tell which position was drawn.
    ASSERT_EQ(Model().ChooseId(), 2);
    ASSERT_TRUE(View().BonusEvents()[ClickerModel::FluffyAdsSlot]->GetGameObject().ActiveSelf());
    Press(ScreenOfSlot(ClickerModel::FluffyAdsSlot));
    // The balloon plays the same cue as a screen tap. Only the track shows that the balloon took
    // the press and the tap area behind it did not.
    EXPECT_EQ(PlayedOnEffectTracks("SE_tap002"), 1);
    EXPECT_EQ(Played("SE_tap002", SoundManager::TrackSp), 0);
    auto offer = TestSupport::DialogTestHelper::TopView<AdsConfirmDialogView>();
    ASSERT_TRUE(offer) << "the offer of the balloon";
    // A level-up waits in the queue; the claim sends it first, then the hearts and the home information.
    Presenter().LvUpBase();
    // Taken after the level-up is asked for but while it still waits in the queue, so its request
    // is part of the list checked below.
    const std::size_t from = ReceivedCount();
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<AdsConfirmDialogView>(Orvane::DialogButtonType::Other,
                                                                           AdsConfirmDialogView::TagSkip));
    RunUntilPosted("/advertisement/receive_ad_reward");
    EXPECT_EQ(Paths(from), (PathList{"/home/level_up", "/home/update_heart_count", "/home/get_home_info",
                                     "/advertisement/receive_ad_reward"}));
    // The request as the server received it. It must carry the placement 7, the way it was paid
    // for and the position drawn at the start.
    const auto claim = LastBody<M::ReceiveAdRewardRequest>("/advertisement/receive_ad_reward");
    EXPECT_EQ(claim.AdvertisementId, 7);
    EXPECT_EQ(claim.State, AdMobManager::StateSkipTicket);
    EXPECT_EQ(claim.ChooseIndex, 2) << "the drawn position, not an item id";
    CloseRewardDialog("You got 1 x Heart");
}

}  // namespace

namespace {

// ---- The fever ---------------------------------------------------------------------------------------------------

// A full gauge at the start; "DORSEN_POWER" 5, so five taps win a battle of level 1.
class FeverTest : public ClickerPresenterTest {
protected:
    // Builds on the parent's constants and changes one value in the text. If the entry were not
    // found, find would return npos and replace would throw, so a change in the sample data shows
    // up at once instead of leaving the battle at 500.
    std::string Constants() const override {
        std::string constants = ClickerPresenterTest::Constants();
        const std::string from = R"("DORSEN_POWER", "value": "500")";
        constants.replace(constants.find(from), from.size(), R"("DORSEN_POWER", "value": "5")");
        return constants;
    }
    void EnterWithFullGauge() {
        SeedPlayer();
        // The gauge goes into the local save data before Home is entered, because the model takes
        // it from there. The 1.1 s that follow give the model time to report the full gauge as Max
        // and the button time to become usable.
        Store().LocalSaveData.FeverGage = 100;
        EnterHome();
        StepSeconds(1.1);
        ASSERT_EQ(Model().RepFeverState().Value(), FeverState::Max);
        ASSERT_TRUE(View()._btnFever->Interactable());
    }
    void PressFever() { Press(ScreenCentre(*View()._btnFever)); }
    static bool CutInOpen() { return bool(TestSupport::DialogTestHelper::TopView<CutInDialogView>()); }
    // The fever button, the opening cut-in and the server's start; the battle then runs.
    void StartFever() {
        PressFever();
        // The starting state lasts from the press until the fever runs. It covers the cut-in and
        // the wait for the server.
        ASSERT_TRUE(Presenter().IsFeverStarting());
        // Just longer than the opening cut-in of 5.7 s; the request to start the fever is made at
        // its end.
        StepSeconds(5.8);
        RunUntilPosted("/home/use_skill");
        StepSeconds(1.1);
        ASSERT_EQ(Model().RepFeverState().Value(), FeverState::Run);
        ASSERT_FALSE(Presenter().IsFeverStarting());
    }
};

// A second press is tried at two moments: while the cut-in covers the button, and after it has
// closed but before the server has answered. Neither may open another cut-in or send another
// request.
TEST_F(FeverTest, TheButtonPlaysTheOpeningCutInThenStartsTheFeverOnceHoweverOftenItIsPressed) {
    EnterWithFullGauge();
    PressFever();
    EXPECT_EQ(Played("Jin_cutin001", SoundManager::TrackJgl), 1);
    EXPECT_TRUE(CutInOpen());
    EXPECT_TRUE(Presenter().IsFeverStarting());
    StepSeconds(1.0);
    PressFever();  // over the cut-in
    EXPECT_EQ(Played("Jin_cutin001"), 1);
    EXPECT_EQ(Played("SE_ok002"), 0);

    // The cut-in ends after 5.7 s; the server's answer to the fever start is late, the gauge still full.
    StepSeconds(4.5);
    // About 5.5 s of the cut-in have passed here, just short of its end. The fault applies to the
    // next request, so it is set this late to hit the fever start, which goes out within the
    // following 0.3 s.
    DevServer::Fault late;
    late.DelayMs = 400;
    _server->InjectNext(late);
    StepSeconds(0.3);
    EXPECT_FALSE(CutInOpen());
    EXPECT_EQ(Played("SE_ok002"), 1);
    EXPECT_EQ(AnimationsPlaying(EffectConst::AnimeFeverTime, 1), 1);
    // With a step of 0 the frames go on but the game's time does not, so waiting for the delayed
    // answer uses up no fever or animation time.
    SetFrameStep(0);  // the clock stands while the answer is awaited
    ASSERT_EQ(Model().FeverGage().Value(), 100);
    ASSERT_TRUE(View()._btnFever->Interactable());
    // The gauge is still full and the button still enabled, so the starting state is what has to
    // refuse this press.
    PressFever();
    EXPECT_FALSE(CutInOpen()) << "no second cut-in";
    RunUntilPosted("/home/use_skill");
    // The normal step must be back before StepSeconds, as no time would pass with a step of 0.
    SetFrameStep(1.0 / 60.0);
    StepSeconds(1.1);
    EXPECT_EQ(Played("Jin_cutin001"), 1);
    EXPECT_EQ(PostedCount("/home/use_skill"), 1);
    EXPECT_EQ(LastBody<M::UseSkillRequest>("/home/use_skill").SkillId, ClickerModel::FeverSkillId);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Run);
    EXPECT_EQ(Model().FeverGage().Value(), 0);
    EXPECT_FALSE(Presenter().IsFeverStarting());
    EXPECT_TRUE(LoopOn(EffectConst::FeverLight));
}

// One outcome of the battle: the number of taps made during the fever, the closing jingle expected
// and whether the battle is won.
struct FeverEndCase {
    const char* name;
    int taps;
    const char* jingle;
    bool won;
};
void PrintTo(const FeverEndCase& c, std::ostream* os) { *os << c.name; }

class FeverEndTest : public FeverTest, public ::testing::WithParamInterface<FeverEndCase> {};

// The win takes effect in two stages. The mission count rises as soon as the battle is won, while
// the battle level, the hearts and the confetti wait for the closing cut-in to finish.
TEST_P(FeverEndTest, TheEndPlaysItsJingleAndCutInAndOnlyTheCutInsCallbackGrantsTheWin) {
    const FeverEndCase& c = GetParam();
    EnterWithFullGauge();
    StartFever();
    // Winning takes five taps at this strength, so the 6 of the won case are enough and the 0 of
    // the lost case leave the battle open until the time runs out.
    for (int i = 0; i < c.taps; ++i) Press(TapPoint());
    ASSERT_EQ(Model().IsBattleWin(), c.won);
    EXPECT_EQ(PlayRecord().WinCount, c.won ? 1 : 0) << "the mission count of a win";
    // Read while the fever still runs, as the starting point for the check that the level rises by
    // exactly 1, and only after the cut-in.
    const std::int32_t battleLv = PlayRecord().BattleLv;
    // The fever runs 30 s; the check after its end reports End once.
    const std::size_t sounds = _audio->played.size();
    RunUntil([&] { return Model().RepFeverState().Value() != FeverState::Run; });
    // One more frame lets the presenter react to the changed state with the jingle and the cut-in.
    Step();
    EXPECT_EQ(_audio->Count(c.jingle, sounds, SoundManager::TrackJgl), 1);
    EXPECT_TRUE(CutInOpen());
    // The closing cut-in ends between this check at 5 s and the next one at 6 s.
    StepSeconds(5.0);
    EXPECT_EQ(PlayRecord().BattleLv, battleLv) << "nothing granted before the cut-in's end";
    EXPECT_FALSE(LoopOn(EffectConst::FeverConfetti));
    StepSeconds(1.0);
    EXPECT_FALSE(CutInOpen());
    if (c.won) {
        EXPECT_EQ(PlayRecord().BattleLv, battleLv + 1);
        EXPECT_TRUE(LoopOn(EffectConst::FeverConfetti));
        int hearts = 0;
        // Adds 1 for a slot that is shown and holds level 5; hidden slots may still carry an old
        // level and must not count.
        for (const auto& heart : Model().Bonuses()) hearts += heart.IsShow && heart.Lv == 5;
        EXPECT_EQ(hearts, 4) << "the won battle's hearts";
        // The confetti was already on at the last check, so 5.1 s more take it past its 5 s.
        StepSeconds(5.1);
        EXPECT_FALSE(LoopOn(EffectConst::FeverConfetti)) << "off after 5 s";
    } else {
        EXPECT_EQ(PlayRecord().BattleLv, battleLv);
        // The same wait as after a win, so confetti that started late would be noticed too.
        StepSeconds(5.1);
        EXPECT_FALSE(LoopOn(EffectConst::FeverConfetti));
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, FeverEndTest,
                         ::testing::Values(FeverEndCase{"Won", 6, "Jin_cutin002", true},
                                           FeverEndCase{"Lost", 0, "Jin_cutin003", false}),
                         [](const ::testing::TestParamInfo<FeverEndCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// ---- Level-ups ---------------------------------------------------------------------------------------------------

TEST_F(ClickerPresenterTest, LevelUpsSoundAtMostOnceInHalfASecondAndAnimateEachTime) {
    // The sound has a gate of half a second and the animation has none. The calls come at 0 s, 0.2
    // s and 0.55 s: the first sounds, the second is silent and the third sounds again, while all
    // three animate.
    SeedPlayer();
    EnterHome();
    const int lvBefore = Model().BaseLv().Value();
    Presenter().LvUpBase();
    StepSeconds(0.2);
    Presenter().LvUpBase();
    EXPECT_EQ(Model().BaseLv().Value(), lvBefore + 2);
    EXPECT_EQ(Played("SE_ok002"), 1);
    EXPECT_EQ(AnimationsPlaying(EffectConst::AnimeLevelUp, 14), 2);
    // This makes 0.55 s since the last sound but 0.35 s since the silent level-up. If a silent
    // level-up restarted the gate, the third one would be silent as well.
    StepSeconds(0.35);
    Presenter().LvUpBase();
    EXPECT_EQ(Played("SE_ok002"), 2) << "half a second after the last sound";
    EXPECT_EQ(AnimationsPlaying(EffectConst::AnimeLevelUp, 14), 3);
    // Every entry of the family levels its own item up.
    Presenter().LvUpSkill(SkillConst::SkillA_TapBuf);
    EXPECT_EQ(Model().GetSkillLv(SkillConst::SkillA_TapBuf), 2);
}

TEST_F(ClickerPresenterTest, ARefusedLevelUpMakesNoSoundAndNoAnimation) {
    // With no hearts none of the five kinds of level-up can be paid for. The shared sound and
    // animation counts then cover all of them at once.
    SeedPlayer(0);
    EnterHome();
    const int lv = Model().BaseLv().Value();
    Presenter().LvUpBase();
    Presenter().LvUpSkill(SkillConst::SkillA_TapBuf);
    Presenter().LvUpCostume(30001);
    Presenter().LvUpAccessory(40001);
    Presenter().LvUpSpot(50001);
    Step();
    EXPECT_EQ(Model().BaseLv().Value(), lv);
    EXPECT_EQ(Played("SE_ok002"), 0);
    EXPECT_EQ(AnimationsPlaying(EffectConst::AnimeLevelUp, 14), 0);
}

// ---- Skills and classmates ---------------------------------------------------------------------------------------

struct SkillCase {
    std::int32_t skillId;
    const char* voice;
    const char* effect;
};
void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.skillId; }

// Runs the same test for each skill, as each has its own voice line and its own effect.
class UseSkillTest : public ClickerPresenterTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(UseSkillTest, AUsedSkillSpeaksItsLineLightsItsEffectForFiveSecondsAndSendsTheUse) {
    const SkillCase& c = GetParam();
    SeedPlayer();
    EnterHome();
    // The voice, the sound and the effect are checked straight after the call, with no frame in
    // between, so they do not wait for the server's answer.
    Presenter().UseSkill(c.skillId);
    EXPECT_EQ(Played(c.voice, SoundManager::TrackVic), 1);
    EXPECT_EQ(Played("SE_ok002"), 1);
    EXPECT_TRUE(LoopOn(c.effect));
    RunUntilPosted("/home/use_skill");
    EXPECT_EQ(LastBody<M::UseSkillRequest>("/home/use_skill").SkillId, c.skillId);
    // A fixed frame step makes the two waits add up predictably: the effect is still on after 4.5
    // s and must be off after 5.1 s.
    SetFrameStep(1.0 / 60.0);
    StepSeconds(4.5);
    EXPECT_TRUE(LoopOn(c.effect));
    StepSeconds(0.6);
    EXPECT_FALSE(LoopOn(c.effect));

    // Running now: a second use is refused and makes no sound.
    StepSeconds(1.1);
    // The total so far is the reference for the second use. The voice count stays at 1 for the
    // whole test.
    const int oks = Played("SE_ok002");
    Presenter().UseSkill(c.skillId);
    EXPECT_EQ(Played("SE_ok002"), oks);
    EXPECT_EQ(Played(c.voice), 1);
}

// The voice and effect names are written out, so a skill wired to the wrong line or effect fails
// its own case.
INSTANTIATE_TEST_SUITE_P(Skills, UseSkillTest,
                         ::testing::Values(SkillCase{21001, "001_skill_Activate", "Prf_Skill1"},
                                           SkillCase{21002, "002_skill_Activate", "Prf_Skill2"},
                                           SkillCase{21003, "003_skill_Activate", "Prf_Skill3"}));

TEST_F(ClickerPresenterTest, AClassmateNotOwnedIsRefusedWithoutASound) {
    SeedPlayer();
    EnterHome();
    // The player owns no classmate here. The refusal happens on the client: no sound, and no
    // request for the server to turn down.
    Presenter().UseFriend(ClickerPresenter::LongPressFriendId);
    Step();
    EXPECT_EQ(Played("SE_ok002"), 0);
    EXPECT_EQ(PostedCount("/home/use_classmate_item"), 0);
}

// ---- Layout ------------------------------------------------------------------------------------------------------

TEST_F(ClickerPresenterTest, LayoutChangesGiveTheHeroineHerNextTalkAndTheSpotGoesToTheServer) {
    Seed([](DevServer::GameUser& user) {
        user.Home.Level = 10;
        user.Home.HeartCount = 1000;
        user.Home.PlaceItemId = 50001;
        // Replaces the user's whole list, so the user owns exactly this costume and these two
        // spots. The placement below puts the costume on at the spot 50001, where the player
        // stands.
        user.LevelItems = {LevelItem(30001, 7), LevelItem(50001, 1), LevelItem(50002, 1)};
        M::UserPlacement worn;
        worn.SpotItemId = 50001;
        worn.PlacementType = 0;
        worn.PlaceItemId = 30001;
        user.Placements = {worn};
    });
    EnterHome();
    auto home = Orvane::Events::GetReference<HomePresenter>();
    ASSERT_TRUE(home);
    const std::size_t from = ReceivedCount();
    // Choosing the costume already worn sends nothing, yet it still gives the heroine the talk
    // that belongs to it. The half second leaves time for a request to show itself.
    Presenter().ChangeCostume(30001);
    StepSeconds(0.5);
    EXPECT_EQ(ReceivedCount(), from) << "the costume worn: nothing sent";
    Presenter().ChangeSpot(50002);
    RunUntilPosted("/home/set_layout");
    // The sample talks of the costume (9005) and of the spot (9007), the latest change first.
    EXPECT_EQ(home->PriorityTalks(), (std::vector<std::int32_t>{9007, 9005}));
    EXPECT_EQ(Store().SelectSpot(), 50002);
    // The server's own record is read. After the change of spot it must still hold one placement
    // with the costume 30001, neither lost nor doubled.
    const auto server = ServerUser();
    ASSERT_EQ(server->Placements.size(), 1u);
    EXPECT_EQ(server->Placements[0].PlaceItemId, 30001) << "the costume is still worn";
}

}  // namespace

namespace {

// ---- Leaving the home scene --------------------------------------------------------------------------------------

class LeaveHomeTest : public ClickerPresenterTest {
protected:
    // Looked up again at each use, so a test does not keep hold of a presenter across the scene
    // change.
    static Engine::Ref<SceneFadePresenter> Fade() { return Orvane::Events::GetReference<SceneFadePresenter>(); }
};

TEST_F(LeaveHomeTest, LeavingCoversTheScreenSavesTheHeartsHidesTheDebugMenuFlushesAndChangesScene) {
    SeedPlayer();
    EnterHome();
    // Two new hearts, one of them split once: two of level 4 and one of level 5.
    Presenter().DebugAddBonus();
    // Both hearts start at level 5. Pressing one splits it into two of level 4 and leaves the
    // other, which gives the saved counts of 2 and 1 further down.
    Presenter().DebugAddBonus();
    Step();
    Press(ScreenOfSlot(ShownHeart()));
    auto debug = Orvane::Events::GetReference<DebugPresenter>();
    ASSERT_TRUE(debug);
    const std::size_t from = ReceivedCount();
    auto leaving = Presenter().ChangeSceneHomeToOther(Scene::StoryList);
    // Checked before another frame runs: the cover must be asked for in the call itself, so the
    // player cannot tap on while the flush is under way.
    EXPECT_EQ(Fade()->View()->AlphaTarget(), 1.0f) << "covered at once";
    RunUntil([&] { return leaving.IsCompleted(); });
    ASSERT_TRUE(leaving.IsCompleted());
    EXPECT_EQ(debug->ShowDebugMenuCalls(), std::vector<bool>{false});
    // No level-up was queued, so the flush consists of the hearts and the home information alone.
    EXPECT_EQ(Paths(from), (PathList{"/home/update_heart_count", "/home/get_home_info"}));
    // A fresh object loaded from storage, so the check sees what was really saved and not the
    // running game's memory.
    LocalSaveData saved;
    saved.Load();
    EXPECT_EQ(saved.LocalPlayData().BonusNumLv4, 2);
    EXPECT_EQ(saved.LocalPlayData().BonusNumLv5, 1);
    Settle();
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "StoryList");
}

// Going to the gacha scene fetches its campaigns before anything is flushed. If that fails, the
// player stays: the cover is lifted, the home polling has not been stopped and the scene does not
// change.
TEST_F(LeaveHomeTest, AFailedGachaFetchLeavesThePlayerOnAnUncoveredHomeScreen) {
    SeedPlayer();
    EnterHome();
    // The program's call queue: its error dialog is the Home scene's own.
    NetworkWiring::Install();
    DevServer::Fault refused;
    refused.ResultCode = 3000;  // a code whose dialog closes the call
    // Set right before leaving, so that the refused request is the campaign fetch, the first one
    // this way out makes.
    _server->InjectNext(refused);
    auto leaving = Presenter().ChangeSceneHomeToOther(Scene::Gacha);
    RunUntil([] { return bool(TestSupport::DialogTestHelper::TopView<ErrorDialogView>()); });
    ASSERT_TRUE(TestSupport::DialogTestHelper::TopView<ErrorDialogView>()) << "the failing call waits for the player";
    EXPECT_EQ(Fade()->View()->AlphaTarget(), 1.0f);
    // The call stays open as long as the error dialog does, and so the screen stays covered until
    // the player answers it.
    EXPECT_FALSE(leaving.IsCompleted());
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision));
    RunUntil([&] { return leaving.IsCompleted(); });
    ASSERT_TRUE(leaving.IsCompleted());
    EXPECT_EQ(Fade()->View()->AlphaTarget(), 0.0f) << "uncovered";
    EXPECT_EQ(PostedCount("/home/update_heart_count"), 0) << "nothing flushed, the home polling goes on";
    Settle();
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
    EXPECT_TRUE(Model().IsInHomeScene());
}

TEST_F(LeaveHomeTest, TheGachaSceneIsEnteredOnceItsCampaignsAreFetched) {
    SeedPlayer();
    EnterHome();
    const std::size_t from = ReceivedCount();
    auto leaving = Presenter().ChangeSceneHomeToOther(Scene::Gacha);
    RunUntil([&] { return leaving.IsCompleted(); });
    ASSERT_TRUE(leaving.IsCompleted());
    const PathList paths = Paths(from);
    ASSERT_FALSE(paths.empty());
    // Only the first request is fixed here: the campaigns come before everything else that leaving
    // sends.
    EXPECT_EQ(paths.front(), "/gacha/get_gachas");
    Settle();
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Gacha");
}

// ---- The flush before an ad claim --------------------------------------------------------------------------------

// Placement 3 may be claimed again at once.
class AdClaimTest : public ClickerPresenterTest {
protected:
    // The three claims of the test follow each other directly, so a view limit or a waiting time
    // in the sample table could turn the later ones down.
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(ClickerPresenterTest::MasterTables(), MasterTest::Table("advertisements", R"({"list":[
            {"id": 3, "unit_name": "ShopGem", "android_unit_id": "unit-3", "view_count": 0, "cool_time": 0,
             "reward_type": 0, "reward_item_id": 11002, "reward_item_num": 10}]})"));
    }
};

TEST_F(AdClaimTest, AClaimInTheHomeSceneWaitsForTheTappingGamesFlush) {
    SeedPlayer();
    EnterHome();
    AdvertisementAPI api;
    Presenter().LvUpBase();
    // Changes only the scene the network layer is told about; the Home scene itself stays loaded.
    // The first claim therefore skips the flush, and the level-up made above stays in the queue.
    _scenes.current = Orvane::Network::SceneId::Gacha;
    std::size_t from = ReceivedCount();
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    EXPECT_EQ(Paths(from), PathList{"/advertisement/receive_ad_reward"}) << "another scene: no flush";

    _scenes.current = Orvane::Network::SceneId::Home;
    from = ReceivedCount();
    // The waiting level-up goes out now, ahead of the claim. That leaves the queue empty for the
    // third claim, whose list has no level-up in it.
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    EXPECT_EQ(Paths(from), (PathList{"/home/level_up", "/home/update_heart_count", "/home/get_home_info",
                                     "/advertisement/receive_ad_reward"}));
    from = ReceivedCount();
    ASSERT_TRUE(Await(api.ReceiveAdReward(3, 4, 0)));
    EXPECT_EQ(Paths(from), (PathList{"/home/update_heart_count", "/home/get_home_info",
                                     "/advertisement/receive_ad_reward"}))
        << "an empty queue: the hearts and the home information still go first";
}

}  // namespace

namespace {

// ---- Presenters the scene lacks ----------------------------------------------------------------------------------

TEST_F(ClickerPresenterTest, WithoutABottomBarAtTheScenesReadyStepTheHeartsKeepTheirOwnBottomEdge) {
    SeedPlayer();
    // The scene is changed directly instead of through EnterHome, because the bar has to go after
    // the scene has created it but before the ready step looks for it.
    SceneManager::Instance()->ChangeScene(Scene::Home, true);
    RunUntil([] { return bool(Engine::FindObjectOfType<BottomBarPresenter>()); });
    auto bar = Engine::FindObjectOfType<BottomBarPresenter>();
    ASSERT_TRUE(bar);
    // Removes the bar's component alone and leaves its object in the scene. Settle then carries
    // the start-up through to its end.
    Engine::Object::Destroy(bar.Get());
    Settle();
    auto presenter = Orvane::Events::GetReference<ClickerPresenter>();
    ASSERT_TRUE(presenter);
    EXPECT_TRUE(presenter->_isInitEvens);
    EXPECT_FLOAT_EQ(presenter->_model->ScreenBtmY(), ClickerModel::DefaultScreenBtmY);
}

TEST_F(ClickerPresenterTest, WithoutTheHomeScreensOtherPresentersEveryStepSkipsItsPart) {
    SeedPlayer();
    EnterHome();
    auto home = Engine::FindObjectOfType<HomePresenter>();
    ASSERT_TRUE(home);
    // Destroys the whole object, and with it every other component on it. The same is done below
    // for the objects of the debug menu and the tabs.
    Engine::Object::Destroy(&home->GetGameObject());
    auto standIns = Engine::FindObjectOfType<DebugPresenter>();
    ASSERT_TRUE(standIns);
    Engine::Object::Destroy(&standIns->GetGameObject());
    auto tabs = Engine::FindObjectOfType<TabMissionPresenter>();
    ASSERT_TRUE(tabs);
    Engine::Object::Destroy(&tabs->GetGameObject());
    // A frame passes so that the removed presenters are gone from the event bus. The check after
    // it makes sure the rest of the test really runs without them.
    Step();
    ASSERT_FALSE(Orvane::Events::GetReference<TabMissionPresenter>());
    Press(TapPoint());
    EXPECT_EQ(Played("SE_tap002", SoundManager::TrackSp), 1);
    // The tap still sounds, but the counting goes through the mission tab, so the record stays at
    // 0.
    EXPECT_EQ(PlayRecord().TapCountD, 0) << "no mission tab";
    EXPECT_FALSE(Presenter().IsAccessoryDrag());
    Presenter().DebugAddBonus();
    Step();
    Press(ScreenOfSlot(ShownHeart()));
    EXPECT_EQ(PlayedOnEffectTracks("SE_tap001"), 1) << "no accessory tab: nothing is dragged";
    Presenter().ChangeCostume(30001);
    // Leaving must reach its end without the presenters removed above. The exception count at the
    // end covers all the steps of this test.
    auto leaving = Presenter().ChangeSceneHomeToOther(Scene::StoryList);
    RunUntil([&] { return leaving.IsCompleted(); });
    EXPECT_TRUE(leaving.IsCompleted());
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0);
}

TEST_F(FeverTest, WithoutTheCutInDialogTheFeverButtonLogsAndStartsNothing) {
    EnterWithFullGauge();
    auto cutIn = Orvane::Events::GetReference<CutInDialogView>();
    ASSERT_TRUE(cutIn);
    Engine::Object::Destroy(&cutIn->GetGameObject());
    Step();
    PressFever();
    // Longer than the 5.7 s of the cut-in, so a fever started after a cut-in that never appeared
    // would have sent its request by now.
    StepSeconds(6.0);
    EXPECT_EQ(Played("Jin_cutin001"), 0);
    EXPECT_EQ(PostedCount("/home/use_skill"), 0);
    EXPECT_EQ(Model().RepFeverState().Value(), FeverState::Max);
    // The starting state must be cleared on this path. If it stayed set, it would block later
    // presses of the button.
    EXPECT_FALSE(Presenter().IsFeverStarting()) << "a later press may try again";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "cut-in"));
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0);
}

}  // namespace

namespace {

// ---- The server's records while on the home scene ----------------------------------------------------------------

TEST_F(ClickerPresenterTest, ANewSongFromTheServerIsEnteredSavedAndTheSongRowsRefreshedWhileOnTheHomeScene) {
    SeedPlayer();
    EnterHome();
    auto songs = Orvane::Events::GetReference<TabSongPresenter>();
    ASSERT_TRUE(songs && songs->_view);
    // A song row shows once its song is owned and the rows are refreshed.
    auto rowShown = [&](std::int32_t id) {
        // A row that does not exist and a row that is hidden both give false, so the lambda can be
        // asked about a song before its row is there.
        for (const auto& row : songs->_view->SongItems())
            if (row && row->Id() == id) return row->GetGameObject().ActiveSelf();
        return false;
    };
    StepSeconds(0.5);  // the rows filled
    ASSERT_FALSE(rowShown(60002));
    ASSERT_FALSE(rowShown(60003));
    // Puts the song into the server's user first and then fetches the home information, which is
    // how the client learns of it. A failed ASSERT in here ends the lambda, not the test.
    auto giveSong = [&](std::int32_t musicId) {
        Seed([musicId](DevServer::GameUser& user) {
            M::UserMusic song;
            song.MusicId = musicId;
            user.Musics.push_back(song);
        });
        HomeAPI home;
        ASSERT_TRUE(Await(home.GetHomeInfo()));
    };
    giveSong(60002);
    EXPECT_TRUE(rowShown(60002)) << "the song rows were refreshed";
    LocalSaveData saved;
    // Read back from storage, to show that the record was saved and not just changed in memory.
    saved.Load();
    EXPECT_TRUE(saved.LocalPlayData().SongEntry.count(60002)) << "the play record was saved with the new song";

    // The same songs again: nothing new.
    HomeAPI home;
    // The server reports the song 60002 again, and its row must stay as it is.
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_TRUE(rowShown(60002));

    // Once the model has left the home scene, the store's records no longer reach it.
    Await(Model().WaitScheduledApi());
    // The fetch still succeeds and brings 60003 to the client. The row and the play record must
    // both stay without it, which shows that the model no longer listens to the store.
    giveSong(60003);
    EXPECT_FALSE(rowShown(60003)) << "no refresh after the home scene";
    EXPECT_FALSE(PlayRecord().SongEntry.count(60003));
}

}  // namespace
