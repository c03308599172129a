// The mouth and dance test scene as the program builds it, on the manual clock with the headless skeleton and
// sound (the fixture's songs, costumes, lip and dance files): song and costume stepping, the short animations by
// hand, lip sync, dance steps, the end of a song, the seek, the volume, a touch of the screen and the way out.

#include <gtest/gtest.h>

#include <string>

#include "app/home/clicker/EffectConst.h"
#include "app/home/clicker/EffectManager.h"
#include "app/home/devtools/MouthTest.h"
#include "platform/engine/RectTransform.h"
#include "tests/app/home/devtools/DevToolsFixture.h"

namespace DevToolsTest {
namespace {

using Engine::Ref;
using Scene = SceneConst::Scene;

// Runs the mouth and dance scene frame by frame on the fixture's songs and checks what its
// buttons, seek bar, volume field and a touch change: labels, the skeleton's animation, skin and
// mouth, the music track and the effects. SetUp waits for the first song's load and ChangeSong for
// that of later ones, since a song's values can be relied on once its load has ended. Pose
// changes, lip levels and dance steps are due at positions of the music, so StepToMusic and the
// loops on Position advance frames until the music gets there.
class MouthTestTest : public DevToolsFixture {
protected:
    void SetUp() override {
        DevToolsFixture::SetUp();
        if (HasFatalFailure()) return;
        EnterScene(Scene::MouthTest);
        _test = Orvane::Events::GetReference<MouthTest>();
        ASSERT_TRUE(_test);
        ASSERT_TRUE(_test->IsInitialized());
        WaitLoaded();
    }
    MouthTest& Test() { return *_test; }
    static Ref<SoundManager> Sound() { return SoundManager::Instance(); }
    static float Position() { return Sound()->BgmPositionSec(); }
    // The song's load has ended (its length is shown).
    void WaitLoaded() {
        ASSERT_TRUE(RunUntil([this] { return !Test().IsLoadingSong(); }, 10));
        Step(2);
    }
    void ChangeSong(const Ref<CommonButton>& button) {
        button->Press();
        // A frame passes before the wait, so that the wait does not end at once on the finished
        // load of the song before.
        Step();
        WaitLoaded();
    }
    std::string Playing() {
        auto entry = Test()._anmLumora->AnimationState().GetCurrent(0);
        return entry ? entry->AnimationName() : std::string();
    }
    bool Looping() {
        auto entry = Test()._anmLumora->AnimationState().GetCurrent(0);
        return entry && entry->Loop();
    }
    std::string Mouth() { return Test()._anmLumora->Skeleton().GetAttachment(MouthTest::MouthSlot); }
    static bool Highlighted(const Ref<CommonButton>& button) {
        return button->BaseImg()->GetColor() == MouthTest::HighlightColor;
    }
    // Frames until the music reaches `sec`.
    void StepToMusic(float sec) {
        // The frame limit ends the loop when the music stands still. The method then returns
        // without failing, and the expectations after it have to show the problem.
        for (int i = 0; i < 100000 && Position() < sec; ++i) Step();
    }

    Ref<MouthTest> _test;
};

TEST_F(MouthTestTest, SongsStepOneByOneAndWrapAtBothEnds) {
    EXPECT_EQ(Test().SongId(), 60001);
    EXPECT_EQ(Test().SongLast(), 60004);
    EXPECT_EQ(Test()._txtBpm->GetText(), "BPM:150");
    // The animations are timed for 120 BPM: 150 / 120 = 1.25 speeds the skeleton up, and the
    // inverse, 120 / 150 = 0.8, shortens the times between pose changes.
    EXPECT_EQ(Test()._txtTemp->GetText(), "1.25");
    EXPECT_FLOAT_EQ(Test().BpmRate(), 0.8f);
    EXPECT_FLOAT_EQ(Test()._anmLumora->AnimationState().TimeScale(), 1.25f);
    EXPECT_EQ(Test()._txtMaxSec->GetText(), "30.00");
    EXPECT_EQ(Test()._txtPlaySec->GetText(), "0.00");
    EXPECT_EQ(Test()._txtBtnPlay->GetText(), "再生");
    EXPECT_EQ(Test()._txtSongTitle->GetText(), MasterManager::Instance().Text().GetSongName(60001).Value());

    ChangeSong(Test()._btnPrev);
    EXPECT_EQ(Test().SongId(), 60004) << "previous on the first song: the last";
    ChangeSong(Test()._btnNext);
    EXPECT_EQ(Test().SongId(), 60001) << "next on the last song: the first";
    ChangeSong(Test()._btnNext);
    EXPECT_EQ(Test().SongId(), 60002);
    EXPECT_EQ(Test().PlayOffset(), 100);
    EXPECT_TRUE(Test().IsDanceTest());
    EXPECT_FALSE(Test().IsMouthTest());

    // The state of play is kept: a song chosen while playing plays.
    Test()._btnPlay->Press();
    ChangeSong(Test()._btnNext);
    EXPECT_EQ(Test().SongId(), 60003);
    EXPECT_TRUE(Test().IsPlay());
}

TEST_F(MouthTestTest, ASongOfTempoZeroRunsAtRateOneAndShowsWhatItsRowHolds) {
    ChangeSong(Test()._btnPrev);
    ChangeSong(Test()._btnPrev);
    ASSERT_EQ(Test().SongId(), 60003);
    EXPECT_EQ(Test()._txtBpm->GetText(), "BPM:0");
    // The label shows the row's own quotient, 0 / 120, while the rate and the time scale in use
    // fall back to 1, so the animation neither stands still nor gets a rate divided by zero.
    EXPECT_EQ(Test()._txtTemp->GetText(), "0");
    EXPECT_FLOAT_EQ(Test().BpmRate(), 1.0f);
    EXPECT_FLOAT_EQ(Test()._anmLumora->AnimationState().TimeScale(), 1.0f);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "BPMが0以下"));
}

TEST_F(MouthTestTest, CostumesStepToTheLastAndBackAndTheGapKeepsTheSkin) {
    // Costumes are stepped by id, not by row: 30004 is the last id, and 30003 is visited on the
    // way although it has no row.
    EXPECT_EQ(Test().CostumeLast(), 30004);
    const auto skin = [this] { return Test()._anmLumora->Skeleton().Skin() ? Test()._anmLumora->Skeleton().Skin()->name : std::string(); };
    EXPECT_EQ(skin(), "uniform") << "she starts in 30001";
    EXPECT_TRUE(Test()._objBg->ActiveSelf());
    EXPECT_FALSE(Test()._objEffect->ActiveSelf());

    Test()._btnChangeCostume->Press();
    EXPECT_EQ(Test().CostumeId(), 30002);
    EXPECT_EQ(skin(), "onepiece");
    EXPECT_FALSE(Test()._objBg->ActiveSelf()) << "30002 swaps the background for the effect";
    EXPECT_TRUE(Test()._objEffect->ActiveSelf());

    Test()._btnChangeCostume->Press();
    EXPECT_EQ(Test().CostumeId(), 30003);
    EXPECT_EQ(skin(), "onepiece") << "no row: the skin stays";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "30003"));
    // Background and effect follow the costume id and not the skin: at 30003 she still wears
    // onepiece, yet the background is back.
    EXPECT_TRUE(Test()._objBg->ActiveSelf());
    EXPECT_FALSE(Test()._objEffect->ActiveSelf());

    Test()._btnChangeCostume->Press();
    EXPECT_EQ(skin(), "stage");
    Test()._btnChangeCostume->Press();
    EXPECT_EQ(Test().CostumeId(), 30001) << "after the last: the first";
    EXPECT_EQ(skin(), "uniform");
}

TEST_F(MouthTestTest, AChosenPoseWaitsForTheNextChangeAndComesThroughItsTransition) {
    // Stopped: at once.
    Test()._btnA->Press();
    EXPECT_EQ(Playing(), "animation_A2");
    EXPECT_TRUE(Looping());
    EXPECT_EQ(Test().CrntShortAnmId(), 1);
    EXPECT_TRUE(Highlighted(Test()._btnA));
    EXPECT_FALSE(Highlighted(Test()._btnChangeMotion));

    Test()._btnPlay->Press();
    EXPECT_EQ(Test()._txtBtnPlay->GetText(), "停止");
    Step(2);
    ASSERT_GT(Position(), 0.0f);
    EXPECT_FLOAT_EQ(Test().NextChangeTime(), 4 * 0.8f) << "A again, one whole A (4 s at 120 BPM) at 150 BPM";

    // Playing: B waits for the change, which plays AtoB once, and B loops a whole AtoB later.
    Test()._btnB->Press();
    EXPECT_EQ(Test().NextShortAnmId(), 2);
    EXPECT_EQ(Playing(), "animation_A2");
    // The pose is checked on each frame up to the change at 3.2 s, so one that switches early
    // fails here.
    while (Position() < 3.2f) {
        EXPECT_EQ(Test().CrntShortAnmId(), 1);
        Step();
    }
    EXPECT_EQ(Playing(), "animation_AtoB");
    EXPECT_FALSE(Looping());
    EXPECT_FALSE(Highlighted(Test()._btnA));
    EXPECT_FALSE(Highlighted(Test()._btnB)) << "a transition highlights nothing";
    // The change is noticed on the first frame at or after 3.2 s. Adding the 2 * 0.8 = 1.6 s of
    // AtoB to the planned 3.2 s gives 4.8 s; counting from the frame instead would add up the
    // small delays and let the poses drift from the music.
    EXPECT_FLOAT_EQ(Test().NextChangeTime(), 3.2f + 2 * 0.8f) << "from the last scheduled change, not the frame";
    while (Position() < 4.8f) {
        EXPECT_EQ(Playing(), "animation_AtoB");
        Step();
    }
    EXPECT_EQ(Playing(), "animation_B2");
    EXPECT_TRUE(Looping());
    EXPECT_TRUE(Highlighted(Test()._btnB));
    EXPECT_FLOAT_EQ(Test().NextChangeTime(), 4.8f + 4 * 0.8f);

    // The motion button clears the choice: no change comes any more.
    Test()._btnChangeMotion->Press();
    EXPECT_EQ(Test().NextShortAnmId(), 0);
    EXPECT_EQ(Playing(), "animation_2");
    EXPECT_TRUE(Highlighted(Test()._btnChangeMotion));
    // The next change had been planned for 4.8 + 3.2 = 8.0 s, so at 8.5 s it would have come if
    // the choice were still set.
    StepToMusic(8.5f);
    EXPECT_EQ(Playing(), "animation_2");
    Test()._btnChangeMotion->Press();
    Test()._btnChangeMotion->Press();
    EXPECT_EQ(Playing(), "animation_1") << "three motions in turn";
}

TEST_F(MouthTestTest, LipLevelsBecomeTheMouthAndItsPreviewAndALevelWithoutAPictureIsSkipped) {
    ASSERT_TRUE(Test().IsMouthTest());
    Test()._btnPlay->Press();
    StepToMusic(2.5f);
    EXPECT_EQ(Test().MouthLv(), 2);
    EXPECT_EQ(Mouth(), "lumora_mouth2");
    EXPECT_EQ(Test()._imgMouth->GetSprite(), Test()._sprMouths[2]);
    StepToMusic(4.2f);
    EXPECT_EQ(Mouth(), "lumora_mouth4");
    EXPECT_EQ(Test()._imgMouth->GetSprite(), Test()._sprMouths[4]);

    // The seek bar moves the music; level 7 has neither a picture nor an attachment.
    Test()._sldMusicPlayer->SetValue(10.4f);
    EXPECT_EQ(Test()._txtPlaySec->GetText(), "10.40");
    Step(3);
    EXPECT_GE(Position(), 10.4f);
    EXPECT_EQ(Test().MouthLv(), 7);
    EXPECT_EQ(Mouth(), "lumora_mouth4") << "the attachment the skeleton lacks is ignored";
    EXPECT_EQ(Test()._imgMouth->GetSprite(), Test()._sprMouths[4]) << "the preview stays";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "口の画像がないレベル:7"));
    EXPECT_NEAR(Test()._sldMusicPlayer->Value(), Position(), 0.001f) << "the slider follows the music";
    // Past the file's samples: level 0.
    Test()._sldMusicPlayer->SetValue(12.0f);
    Step(3);
    EXPECT_EQ(Mouth(), "lumora_mouth0");
}

TEST_F(MouthTestTest, DanceStepsPlayAtTheirTimesOneAFrameAndAnUnknownKeyIsLogged) {
    ChangeSong(Test()._btnNext);
    ASSERT_EQ(Test().SongId(), 60002);
    ASSERT_TRUE(Test().IsDanceTest());
    // The song's offset of 100 ms is taken off the steps' times: the step at 0 ms is already due
    // at position 0, before the music runs, and the one at 1000 ms comes at 0.9 s.
    EXPECT_EQ(Playing(), "animation_A1") << "the first step is due at once, stopped or not";
    EXPECT_TRUE(Looping());
    Test()._btnPlay->Press();
    Test()._btnB->Press();  // chosen by hand, never chained while a dance file runs
    EXPECT_EQ(Playing(), "animation_A1");
    StepToMusic(0.9f);
    EXPECT_EQ(Playing(), "animation_AtoB");
    EXPECT_FALSE(Looping()) << "a transition plays once";
    StepToMusic(1.4f);
    EXPECT_EQ(Playing(), "animation_B2");
    EXPECT_TRUE(Looping());
    // The key B2_beat8 leaves the entry's own scale at 1; the slower dance comes from the
    // skeleton's scale for the song, 60 / 120 = 0.5.
    EXPECT_FLOAT_EQ(Test()._anmLumora->AnimationState().GetCurrent(0)->TimeScale(), 1.0f) << "the beat is not applied";
    EXPECT_FLOAT_EQ(Test()._anmLumora->AnimationState().TimeScale(), 0.5f);
    StepToMusic(1.9f);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "不正なDanceKeyです:Z9"));
    // The unknown key uses up its step: the pose before it goes on, and the steps behind it still
    // come at their times.
    EXPECT_EQ(Playing(), "animation_B2");
    // Two steps stand at 3000 ms. One step is taken a frame, so CtoA shows for a single frame
    // before A1 replaces it.
    StepToMusic(2.9f);
    EXPECT_EQ(Playing(), "animation_CtoA");
    Step();
    EXPECT_EQ(Playing(), "animation_A1") << "the second step of the same time, one frame later";
}

TEST_F(MouthTestTest, TheEndOfASongRewindsItAndPlayStartsItAgain) {
    ChangeSong(Test()._btnPrev);
    ASSERT_EQ(Test().SongId(), 60004);
    Test()._btnPlay->Press();
    StepToMusic(1.5f);
    EXPECT_TRUE(Test().IsPlay());
    // The cue is 2 s long, so one more second from 1.5 s runs past its end.
    StepSeconds(1);
    EXPECT_FALSE(Test().IsPlay());
    EXPECT_EQ(Test()._txtBtnPlay->GetText(), "再生");
    EXPECT_FLOAT_EQ(Position(), 0.0f);
    EXPECT_EQ(Test()._txtPlaySec->GetText(), "0.00");

    Test()._btnPlay->Press();
    Step(30);
    EXPECT_TRUE(Test().IsPlay());
    EXPECT_TRUE(Sound()->IsPlayBgm());
    // A position that has moved on shows that the music itself runs again after the rewind, not
    // just the button's state.
    EXPECT_GT(Position(), 0.3f);
}

TEST_F(MouthTestTest, TheVolumeFieldSetsTheMusicVolumeAndTextThatDoesNotReadSetsZero) {
    const auto volume = [] { return Sound()->Track(SoundManager::TrackBgm)->volume; };
    // The field is read as a percentage, 50 giving 0.5. There is no cap at 100, so 120 gives 1.2,
    // and an empty field mutes the music.
    Test()._ipfVolume->SetText("50");
    EXPECT_FLOAT_EQ(volume(), 0.5f);
    Test()._ipfVolume->SetText("");
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    Test()._ipfVolume->SetText("120");
    EXPECT_FLOAT_EQ(volume(), 1.2f);
}

TEST_F(MouthTestTest, ATouchOfTheScreenBurstsOneTapAndThreeHeartsAtItsWorldPoint) {
    auto effects = EffectManager::Instance();
    auto tap = effects->ParticleEffect(EffectConst::Tap);
    auto hearts = effects->ParticleEffect(EffectConst::CircleHeart);
    ASSERT_TRUE(tap && hearts) << "the pools are built when the scene is ready";
    // The counts are taken before the touch, so that the differences below hold just what this
    // touch emits.
    const auto taps = tap->EmittedCount(), heartCount = hearts->EmittedCount();
    const Engine::Vector2 point{540, 1000};
    Press(point);
    EXPECT_EQ(tap->EmittedCount() - taps, 1);
    EXPECT_EQ(hearts->EmittedCount() - heartCount, 3);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "OnPointerDownAsObservable"));
    // The scene's own camera turns the screen point into the expected world point. x and y are
    // compared, the depth is not.
    const Engine::Vector3 world = Test()._camera->ScreenToWorldPoint({point.x, point.y, 0});
    EXPECT_NEAR(tap->GetTransform().Position().x, world.x, 1e-4f);
    EXPECT_NEAR(tap->GetTransform().Position().y, world.y, 1e-4f);
}

TEST_F(MouthTestTest, TheTitleButtonLeavesForTheTitle) {
    Test()._btnTitle->Press();
    // The change of scene gets time to finish before the name is read.
    Settle();
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
}

}  // namespace
}  // namespace DevToolsTest
