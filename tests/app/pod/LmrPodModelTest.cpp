// The music player's song rules, driven through the scene's buttons where the player has one.

#include <set>

#include "platform/engine/Screen.h"
#include "tests/app/pod/PodFixture.h"

using PodTest::PodFixture;

namespace {

// Plays songs in the built player scene and checks that model, view, music track and saved record
// agree. Song sheets, play mode, current song and playlist entries are set before the player is
// entered, because the start reads them to list the songs and choose the first. Buttons or the
// model then change the song, and frames are stepped to let it be prepared and played. The three
// sample songs last 10, 20 and 40 seconds, and the waits and seek positions are chosen to fit
// those lengths.
std::vector<int> Rows(const LmrPodView& view) {
    std::vector<int> ids;
    for (const auto& item : view.Items()) ids.push_back(item->SongId());
    return ids;
}

}  // namespace

class LmrPodModelTest : public PodFixture {
protected:
    // Settles after the press because a newly chosen song is prepared over the following frames.
    // Tests that need two presses in one frame, or the state right after a press, press the button
    // directly.
    void Press(const Engine::Ref<CommonButton>& button) {
        button->Press();
        Settle();
    }
    void Next() { Press(View()->_btnNextSong); }
    void Restart() { Press(View()->_btnRestart); }
    void PlayPause() { Press(View()->_btnPlay); }
};

TEST_F(LmrPodModelTest, TheSceneStartsPausedOnTheCurrentSongWithItsRowsTitleCoverAndLength) {
    WriteSongSheets();
    Play().CurrentSongId.SetValue(60002);
    Play().PlayMode.SetValue(1);
    Options().VolumeBgm.SetValue(0.3f);
    EnterPlayer();
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::NeverSleep);
    EXPECT_EQ(Rows(*View()), (std::vector<int>{60001, 60002, 60003}));
    EXPECT_EQ(Model()->HasSongs(), (std::vector<int>{60001, 60002, 60003}));
    EXPECT_FLOAT_EQ(Model()->DoubleBackMargin(), 3.0f);
    EXPECT_EQ(Model()->EntryCnt().Value(), 3);
    EXPECT_FALSE(Model()->IsPlay().Value());
    EXPECT_EQ(Current(), 60002);
    // The index counts from 0 in the listed songs, so 60002, the second of three, is at 1.
    EXPECT_EQ(Model()->PlayIndex(), 1);
    EXPECT_EQ(SavedCurrentSongId(), 60002);
    EXPECT_EQ(SavedPlayMode(), 1) << "the mode is stored and saved at the start";
    EXPECT_EQ(View()->_txtSongTitle->GetText(), "Summer promise");
    EXPECT_EQ(View()->_txtSongTitleMini->GetText(), "Summer promise");
    ASSERT_TRUE(View()->_imgSongIcon->GetSprite());
    EXPECT_EQ(View()->_imgSongIcon->GetSprite()->Name(), "cover_60002");
    ASSERT_TRUE(View()->_imgSongIconMini->GetSprite());
    EXPECT_EQ(View()->_imgSongIconMini->GetSprite()->Name(), "cover_60002");
    EXPECT_EQ(View()->_txtMaxSec->GetText(), "0:20");
    EXPECT_FLOAT_EQ(View()->_sldSong->MaxValue(), 20.0f);
    EXPECT_EQ(View()->_txtPlaySec->GetText(), "0:00");
    EXPECT_FLOAT_EQ(View()->_sldVolume->Value(), 0.3f);
    EXPECT_EQ(View()->_btnPlay->BaseImg()->GetSprite(), View()->_sprPlay);
    // Prepared on the music track, and nothing plays until the play button.
    EXPECT_EQ(Track()->cueName, "Song002");
    // Twenty frames without a press: a prepared song must not start by itself.
    Step(20);
    EXPECT_FALSE(Sound()->IsPlayBgm());
    PlayPause();
    EXPECT_TRUE(Model()->IsPlay().Value());
    EXPECT_TRUE(Sound()->IsPlayBgm());
    EXPECT_EQ(View()->_btnPlay->BaseImg()->GetSprite(), View()->_sprPause);
    PlayPause();
    EXPECT_FALSE(Model()->IsPlay().Value());
    // Paused, not stopped: the track keeps its song for the next press.
    EXPECT_TRUE(Track()->IsPaused());
}

// The search goes on from the current song: 60001 and 60002 are both out of the playlist, so 60003
// at index 2 is taken. The replacement is saved at once as the current song, and the player still
// starts paused.
TEST_F(LmrPodModelTest, ACurrentSongThatIsNotEnteredHandsTheStartToTheNextEnteredOne) {
    WriteSongSheets();
    Play().CurrentSongId.SetValue(60001);
    Play().SongEntry = {{60001, false}, {60002, false}, {60003, true}};
    EnterPlayer();
    EXPECT_EQ(Current(), 60003);
    EXPECT_EQ(SavedCurrentSongId(), 60003);
    EXPECT_EQ(Model()->PlayIndex(), 2);
    EXPECT_EQ(Track()->cueName, "Song003");
    EXPECT_FALSE(Model()->IsPlay().Value());
}

TEST_F(LmrPodModelTest, OnlyDownloadedSongsAreListed) {
    // Sheets are asked for 60003 alone, yet 60001 is listed as well; 60002 is the one left out.
    // Next therefore goes from 60001 to 60003 and wraps back to 60001.
    WriteSongSheets({60003});
    EnterPlayer();
    EXPECT_EQ(Rows(*View()), (std::vector<int>{60001, 60003}));
    EXPECT_EQ(Model()->EntryCnt().Value(), 2) << "60002 is entered but not downloaded";
    Next();
    EXPECT_EQ(Current(), 60003);
    Next();
    EXPECT_EQ(Current(), 60001);
}

// The restart button: early in a song (its position below "DOUBLE_BACK_MARGIN") the previous song, later the
// song again from its start.
struct RestartCase {
    // Becomes part of the test's name, so it may hold letters and digits only, without spaces.
    const char* name;
    // Without a value the constant is missing from the master data; the player then logs its name
    // and the button acts as if the margin were zero.
    std::optional<std::string> margin;
    float at;
    int song;  // the song after the press; the player started on 60001
};

class LmrPodRestartTest : public LmrPodModelTest, public ::testing::WithParamInterface<RestartCase> {};

// The comparison is strict: with a margin of 3, a press at 2.5 s goes back from 60001, wrapping to
// 60003, while a press at exactly 3.0 s starts 60001 again.
TEST_P(LmrPodRestartTest, RestartGoesBackOnlyBeforeTheMargin) {
    const RestartCase& c = GetParam();
    WriteSongSheets();
    EnterPlayer(c.margin);
    // Playback is started first, so that the later check of the playing state can tell a
    // carried-over state from the paused one at the start.
    PlayPause();
    Step(5);
    // The positions used stay below the 10 s of song 60001, since a seek at or beyond the length
    // is refused.
    Model()->Seek(c.at);
    EXPECT_FLOAT_EQ(Sound()->BgmPositionSec(), c.at);
    Restart();
    EXPECT_EQ(Current(), c.song);
    EXPECT_TRUE(Model()->IsPlay().Value()) << "the playing state carries over";
    EXPECT_TRUE(Sound()->IsPlayBgm());
    // Not compared with exactly 0, because the track plays on while the press settles.
    EXPECT_LT(Sound()->BgmPositionSec(), 1.0f) << "from the start";
    if (!c.margin) {
        EXPECT_TRUE(Log().Contains("DOUBLE_BACK_MARGIN"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LmrPodRestartTest,
                         ::testing::Values(RestartCase{"EarlyGoesToThePreviousSongWrapping", "3", 2.5f, 60003},
                                           RestartCase{"AtTheMarginSeeksToTheStart", "3", 3.0f, 60001},
                                           RestartCase{"LaterSeeksToTheStart", "3", 7.0f, 60001},
                                           RestartCase{"WithoutTheConstantAlwaysSeeks", std::nullopt, 0.5f, 60001},
                                           RestartCase{"TheSamplesQuarterSecond", "0.25", 0.2f, 60003}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LmrPodModelTest, RepeatOneRestartsTheSongAtItsEndWhileNextStillMovesOn) {
    WriteSongSheets();
    Play().PlayMode.SetValue(SoundConst::PlayModeOne);
    EnterPlayer();
    PlayPause();
    // Stops half a second short of the end to show that the song really played through; the next
    // second crosses it, 9.5 + 1.0 against a length of 10.
    StepSeconds(9.5);
    EXPECT_GT(Model()->SongPlaySec().Value(), 9.0f);
    StepSeconds(1.0);  // the 10 s song ends
    Settle();
    EXPECT_EQ(Current(), 60001);
    EXPECT_TRUE(Model()->IsPlay().Value());
    EXPECT_TRUE(Sound()->IsPlayBgm());
    EXPECT_LT(Sound()->BgmPositionSec(), 1.0f) << "the song again from its start";
    // Repeating holds for a song that ends by itself; the button moves on to 60002 even in this
    // mode.
    Next();
    EXPECT_EQ(Current(), 60002);
    EXPECT_TRUE(Sound()->IsPlayBgm());
    EXPECT_EQ(Track()->cueName, "Song002");
}

TEST_F(LmrPodModelTest, AllInOrderPassesOverASongThatIsNotEnteredAndWraps) {
    WriteSongSheets();
    Play().SongEntry = {{60001, true}, {60002, false}, {60003, true}};
    EnterPlayer();
    Next();
    EXPECT_EQ(Current(), 60003);
    EXPECT_EQ(Model()->PlayIndex(), 2);
    Next();
    EXPECT_EQ(Current(), 60001);
    EXPECT_EQ(Model()->PlayIndex(), 0);
    EXPECT_EQ(SavedCurrentSongId(), 60001);
    // The end of a song goes on the same way.
    PlayPause();
    StepSeconds(10.5);
    Settle();
    EXPECT_EQ(Current(), 60003);
    EXPECT_TRUE(Sound()->IsPlayBgm());
}

TEST_F(LmrPodModelTest, PreviousOntoASongThatIsNotEnteredComesBackToTheCurrentOneFromItsStart) {
    WriteSongSheets();
    Play().CurrentSongId.SetValue(60002);
    Play().SongEntry = {{60001, false}, {60002, true}, {60003, true}};
    EnterPlayer();
    PlayPause();
    // About 1.2 s at roughly a tenth of a second a frame: early enough for the 3 s margin to send
    // the press back, yet past the 0.6 s checked below, so a song that had merely played on would
    // fail.
    Step(12);
    Restart();  // early: previous, 60001, is not entered; a forced next comes back
    EXPECT_EQ(Current(), 60002);
    EXPECT_EQ(Model()->PlayIndex(), 1);
    EXPECT_TRUE(Model()->IsPlay().Value());
    EXPECT_LT(Sound()->BgmPositionSec(), 0.6f);
}

TEST_F(LmrPodModelTest, ShuffleWalksAHistoryThatStartsWithTheCurrentSongAndGoingBackStopsAtItsFirstEntry) {
    WriteSongSheets();
    Play().PlayMode.SetValue(SoundConst::PlayModeShuffle);
    EnterPlayer();
    EXPECT_TRUE(Model()->RndSongs().empty());
    Next();
    // A copy, to be compared with the history after going back: stepping back must move the index
    // and leave the order alone.
    const std::vector<int> history = Model()->RndSongs();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0], 60001);
    // Compared as a set because the order after the current song is random.
    EXPECT_EQ((std::set<int>{history[1], history[2]}), (std::set<int>{60002, 60003}));
    EXPECT_EQ(Model()->RndIndex(), 1);
    EXPECT_EQ(Current(), history[1]);
    Restart();  // at 0 s: the previous entry
    EXPECT_EQ(Model()->RndIndex(), 0);
    EXPECT_EQ(Current(), 60001);
    Restart();  // already at the first entry: it stays there
    EXPECT_EQ(Model()->RndIndex(), 0);
    EXPECT_EQ(Current(), 60001);
    EXPECT_EQ(Model()->RndSongs(), history);
    // Past its end the history grows by a fresh batch of every listed song.
    Next();
    Next();
    EXPECT_EQ(Current(), history[2]);
    Next();
    ASSERT_EQ(Model()->RndSongs().size(), 6u);
    // A multiset, so that a song drawn twice in the new batch would show up, while its order stays
    // free.
    EXPECT_EQ((std::multiset<int>(Model()->RndSongs().begin() + 3, Model()->RndSongs().end())),
              (std::multiset<int>{60001, 60002, 60003}));
    EXPECT_EQ(Current(), Model()->RndSongs()[3]);
}

TEST_F(LmrPodModelTest, ShufflePassesOverSongsThatAreNotEntered) {
    WriteSongSheets();
    Play().PlayMode.SetValue(SoundConst::PlayModeShuffle);
    Play().SongEntry = {{60001, true}, {60002, false}, {60003, false}};
    EnterPlayer();
    // A batch holds 60001 once, so a press has to search on into later batches to find it again.
    // Repeating the press shows that this goes on working as the history grows.
    for (int i = 0; i < 4; ++i) {
        Next();
        EXPECT_EQ(Current(), 60001) << i;
    }
}

// With no entered song among the listed ones the searches end: the player keeps its song, position and playing
// state, and a song that ends leaves it paused.
struct NoneEnteredCase {
    const char* name;
    int mode;
};

class LmrPodNoneEnteredTest : public LmrPodModelTest, public ::testing::WithParamInterface<NoneEnteredCase> {};

TEST_P(LmrPodNoneEnteredTest, NextAndPreviousKeepTheSongAndAnEndingSongPauses) {
    WriteSongSheets();
    Play().PlayMode.SetValue(GetParam().mode);
    Play().SongEntry = {{60001, false}, {60002, false}, {60003, false}};
    EnterPlayer();
    // The search at the start finds nothing either; it ends with a warning and leaves the current
    // song in place.
    EXPECT_EQ(Current(), 60001) << "nothing entered: the current song stays";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "no entered song"));
    EXPECT_EQ(Model()->EntryCnt().Value(), 0);
    PlayPause();
    // Plays for about a second, so that a position above 0.8 s after the press rules out a
    // restart. The log is cleared next because the start has already written a similar warning.
    Step(10);
    Log().Clear();
    Next();
    EXPECT_EQ(Current(), 60001);
    EXPECT_TRUE(Model()->IsPlay().Value());
    EXPECT_TRUE(Sound()->IsPlayBgm());
    EXPECT_GT(Sound()->BgmPositionSec(), 0.8f) << "the song goes on where it was";
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "no entered song to go on to"));
    Restart();  // early: previous, then a forced next, both without a song
    EXPECT_EQ(Current(), 60001);
    EXPECT_TRUE(Sound()->IsPlayBgm());
    // The song ends: nothing follows, the player pauses and asks no more.
    StepSeconds(10);
    // Cleared once the song has ended: a search repeated each frame would write its warning again
    // during the next twenty frames.
    Log().Clear();
    Step(20);
    EXPECT_FALSE(Model()->IsPlay().Value());
    EXPECT_EQ(Current(), 60001);
    EXPECT_EQ(Log().Count("no entered song"), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, LmrPodNoneEnteredTest,
                         ::testing::Values(NoneEnteredCase{"All", SoundConst::PlayModeAll},
                                           NoneEnteredCase{"One", SoundConst::PlayModeOne},
                                           NoneEnteredCase{"Shuffle", SoundConst::PlayModeShuffle}),
                         [](const auto& info) { return std::string(info.param.name); });

class LmrPodNoneListedTest : public LmrPodModelTest, public ::testing::WithParamInterface<NoneEnteredCase> {};

TEST_P(LmrPodNoneListedTest, WithNoListedSongTheSearchesEndAndTheCurrentSongStays) {
    Play().PlayMode.SetValue(GetParam().mode);
    // The second argument replaces the song list with an empty one; the margin is passed just to
    // reach it.
    EnterPlayer("3", R"({"list": []})");
    EXPECT_TRUE(Model()->HasSongs().empty());
    EXPECT_TRUE(View()->Items().empty());
    EXPECT_EQ(Current(), 60001);
    Log().Clear();
    Next();
    EXPECT_EQ(Current(), 60001);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "no entered song to go on to"));
    // The position is still 0, below the margin, so the press asks for a previous song and does
    // not seek. That search ends with a warning of its own, different from the one for going on.
    Restart();
    EXPECT_EQ(Current(), 60001);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "lists no song to go back to"));
}

INSTANTIATE_TEST_SUITE_P(Modes, LmrPodNoneListedTest,
                         ::testing::Values(NoneEnteredCase{"All", SoundConst::PlayModeAll},
                                           NoneEnteredCase{"One", SoundConst::PlayModeOne}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LmrPodModelTest, TheBarShowsThePositionAfterASeekAndAnEarlyRestartThenStaysOnTheSong) {
    WriteSongSheets();
    // Song 60003 lasts 40 s, which leaves room for the seek to 30 s.
    Play().CurrentSongId.SetValue(60003);
    EnterPlayer();
    PlayPause();
    Step(3);
    View()->_sldSong->SetValue(30.0f);  // the player drags the seek bar
    EXPECT_EQ(View()->_txtPlaySec->GetText(), "0:30");
    Step();
    EXPECT_EQ(View()->_txtPlaySec->GetText(), "0:30") << "a frame later the track's position, not its play time";
    Step(5);
    EXPECT_EQ(View()->_txtPlaySec->GetText(), "0:30");
    // Some five frames of about a tenth of a second have passed since the drag, hence 30.5 s; the
    // text still reads "0:30" because it shows whole seconds.
    EXPECT_NEAR(Model()->SongPlaySec().Value(), 30.5f, 0.11f);
    EXPECT_NEAR(View()->_sldSong->Value(), 30.5f, 0.11f);
    Restart();  // 30 s in: the song again, not the previous one
    EXPECT_EQ(Current(), 60003);
    EXPECT_LT(Sound()->BgmPositionSec(), 1.0f);
    // A seek at or beyond the length is refused; the position does not change.
    Step(10);
    const float before = Sound()->BgmPositionSec();
    // 40 s is exactly the song's length, the first position that is refused. No frame runs between
    // the two readings, so they must be equal.
    Model()->Seek(40.0f);
    EXPECT_FLOAT_EQ(Sound()->BgmPositionSec(), before);
}

TEST_F(LmrPodModelTest, TwoChoicesInOneFrameEndOnTheSecondWithItsCuePrepared) {
    WriteSongSheets();
    EnterPlayer();
    // Pressed directly, without settling in between: the second press has to count from 60002,
    // chosen by the first, although that song is not prepared yet.
    View()->_btnNextSong->Press();
    View()->_btnNextSong->Press();
    Settle();
    EXPECT_EQ(Current(), 60003);
    EXPECT_EQ(Track()->cueName, "Song003");
    EXPECT_EQ(View()->_txtSongTitle->GetText(), "Starry step");
    EXPECT_FLOAT_EQ(Model()->SongMaxSec().Value(), 40.0f);
    // Just the last choice's sheet is held ready; the sheet of the song passed through on the way
    // is not left behind.
    EXPECT_EQ(Sound()->StandbyCueSheets(), std::vector<std::string>{"CS_Song003"});
    PlayPause();
    EXPECT_TRUE(Sound()->IsPlayBgm());
    EXPECT_NE(Track()->Status(), Audio::PlayerStatus::Error);
}

TEST_F(LmrPodModelTest, ASongThatCannotBePreparedStopsThePlayerInsteadOfBeingPassedOverEveryFrame) {
    WriteSongSheets({60003});
    // 60002's files are there but are no cue sheet.
    std::filesystem::create_directories(External());
    for (const char* ext : {".acb", ".awb"}) std::ofstream(External() / (std::string("CS_Song002") + ext)) << "not a bank";
    Play().CurrentSongId.SetValue(60002);
    EnterPlayer();
    EXPECT_EQ(Current(), 60002);
    // A song that could not be prepared has length 0, and the seek bar's maximum follows it.
    EXPECT_FLOAT_EQ(Model()->SongMaxSec().Value(), 0.0f);
    EXPECT_FLOAT_EQ(View()->_sldSong->MaxValue(), 0.0f);
    PlayPause();
    Step(20);
    EXPECT_FALSE(Model()->IsPlay().Value());
    EXPECT_EQ(Current(), 60002);
    // One message in twenty frames: the player tries once, pauses and stays on 60002.
    EXPECT_EQ(Log().Count("cannot be played"), 1);
    // The next button still moves on to a song that plays.
    PlayPause();
    Step();
    Next();
    EXPECT_EQ(Current(), 60003);
}

TEST_F(LmrPodModelTest, TheVolumeSliderWritesTheOptionRecordWhichTheMusicTrackFollows) {
    WriteSongSheets();
    EnterPlayer();
    // The slider writes the option record, and the track takes its volume from there; the model's
    // own value is not touched.
    View()->_sldVolume->SetValue(0.2f);
    EXPECT_FLOAT_EQ(Options().VolumeBgm.Value(), 0.2f);
    EXPECT_FLOAT_EQ(Track()->volume, 0.2f);
    EXPECT_FLOAT_EQ(Model()->Volume().Value(), 0.5f) << "the model's volume stays as read at the start";
    // A second record loaded from the save shows what is stored, as opposed to the changed record
    // in memory.
    LocalSaveData saved;
    saved.Load();
    EXPECT_FLOAT_EQ(saved.OptionSettings().VolumeBgm.Value(), 0.5f) << "the option record is not saved";
}

TEST_F(LmrPodModelTest, EntriesWaitForTheRecordsNextSaveAndModesAreSavedAtOnce) {
    WriteSongSheets();
    EnterPlayer();
    View()->Items()[2]->_tglEntry->SetIsOn(false);  // 60003 out of the playlist
    EXPECT_FALSE(Play().IsEntrySong(60003));
    EXPECT_EQ(Model()->EntryCnt().Value(), 2);
    // The toggle changes the record in memory alone; the saved copy keeps 60003 entered until
    // something else saves the record.
    EXPECT_TRUE(SavedEntries()[60003]) << "not saved yet";
    Next();  // the next choice saves the record, the entry with it
    EXPECT_EQ(Current(), 60002);
    EXPECT_FALSE(SavedEntries()[60003]);
    // Pressed without settling, so the mode must be stored and saved within the press itself.
    View()->_btnModeShuffle->Press();
    EXPECT_EQ(Play().PlayMode.Value(), SoundConst::PlayModeShuffle);
    EXPECT_EQ(SavedPlayMode(), SoundConst::PlayModeShuffle) << "saved at once";
}
