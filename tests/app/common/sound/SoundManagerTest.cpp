/*
 * Drives the sound manager through play sessions with cues of known length and a fixed frame step,
 * so that positions and end times can be worked out exactly. A typical test builds a manager from
 * a registered template, loads the sheet tables, plays a cue, advances frames with Step and reads
 * the track state. Track 0 carries music, 1 jingles, 2 voices, 3 single shots, and the tracks from
 * 4 on take effects in rotation. Volumes, the song table and the play record reach the manager
 * through the shared services.
 */
#include "app/common/sound/SoundManager.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Resources.h"
#include "tests/app/common/sound/SoundTestSupport.h"

using Audio::PlayerStatus;

class SoundManagerTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // After a play call the first step only takes a track from preparing to playing, so six
        // steps give 500 ms of playback. The step counts below rely on this.
        SetFrameStep(0.1);  // 100 ms per frame
        // Cue lengths are in milliseconds, and the end times in the tests follow from them.
        WriteSheet("CS_Bgm_internal", {{"BGM001", 60000}, {"BGM005", 30000}}, true);
        WriteSheet("CS_SE_internal", {{"SE_ok001", 500}, {"SE_tap002", 300}, {"SE_a", 500}, {"SE_b", 500}}, false);
        WriteSheet("CS_Voice_internal", {{"001_System", 1000}}, true);
        WriteSheet("CS_Jingle_internal", {{"Jin_cutin001", 2000}}, true);
        WriteSheet("CS_Song001", {{"Song001", 10000}}, true);
        WriteSheet("CS_Song002", {{"Song002", 20000}}, true);
        WriteSheet("CS_Bgm", {{"BGM100", 40000}}, true);
        WriteSheet("CS_Voice_Common", {{"V_common", 800}}, true);
        _songs = std::make_shared<TestSongTable>();
        // No sheet is written for Song003, so 60003 is a song that is listed but has no files.
        _songs->rows = {{60001, "Song001", "CS_Song001"}, {60002, "Song002", "CS_Song002"}, {60003, "Song003", "CS_Song003"}};
        _record = std::make_shared<TestPlayRecord>();
        SoundServices::Current().Songs = _songs;
        SoundServices::Current().PlayRecord = _record;
        SoundServices::Current().HashStore = std::make_shared<MemoryHashStore>();
    }

    // Four tracks have fixed roles, so the default of 7 players leaves 7 - 4 = 3 effect tracks.
    // EXPECT_TRUE is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    Engine::Ref<SoundManager> Make(int players = 7) {
        SoundManager::RegisterTemplate(players);
        Engine::Ref<SoundManager> sm = SoundManager::Instance();
        EXPECT_TRUE(sm);
        sm->Initialize();
        Step();
        return sm;
    }

    // For tests that play cues. After Make alone the cue map holds only the shipped table; cues of
    // downloaded sheets, such as BGM100, enter it with the external load.
    Engine::Ref<SoundManager> MakeReady() {
        auto sm = Make();
        Await(sm->InitInternalCueSheets());
        Await(sm->InitExternalCueSheets());
        return sm;
    }

    std::shared_ptr<TestSongTable> _songs;
    std::shared_ptr<TestPlayRecord> _record;
};

TEST_F(SoundManagerTest, InitializeSetsTrackSheetsVolumesKeyAndTheShippedCueTable) {
    auto sm = Make();
    ASSERT_TRUE(sm->IsInitialize());
    ASSERT_EQ(sm->TrackCount(), 7);
    // The index is the track role: song, jingle, voice, single shot, then the rotating effects.
    const char* sheets[] = {"CS_Song001", "CS_Jingle_internal", "CS_Voice_internal", "CS_SE_internal",
                            "CS_SE_internal", "CS_SE_internal", "CS_SE_internal"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(sm->Track(i)->cueSheet, sheets[i]) << i;
        EXPECT_FLOAT_EQ(sm->Track(i)->volume, 0.5f) << i;
    }
    EXPECT_EQ(sm->CueSheetMap().size(), 38u);
    EXPECT_EQ(sm->CueSheetMap().at("BGM005"), "CS_Bgm_internal");
    EXPECT_EQ(sm->CueSheetMap().at("SE_ok001"), "CS_SE_internal");
    EXPECT_EQ(sm->CueSheetMap().at("Story_01_015_B"), "CS_Voice_internal");
    // The decrypter key comes from the settings file.
    EXPECT_EQ(Audio::AudioSystem::DecrypterKey(), Key);
    EXPECT_TRUE(sm->DefaultCueSheets().empty());
    ASSERT_TRUE(sm->ResourceManager);
}

TEST_F(SoundManagerTest, ATemplateWithoutAnEffectTrackIsRefusedInsteadOfDividingByZero) {
    // Four players cover the fixed roles and leave 4 - 4 = 0 tracks to rotate over. Initialize has
    // to throw before it marks the manager as initialized, since later calls depend on that state.
    SoundManager::RegisterTemplate(4);
    auto sm = SoundManager::Instance();
    ASSERT_TRUE(sm);
    EXPECT_THROW(sm->Initialize(), Sys::InvalidOperationException);
    EXPECT_FALSE(sm->IsInitialize());
    sm->PlaySe("SE_ok001");  // logged, no effect
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "PlaySe"));
}

TEST_F(SoundManagerTest, VolumesFollowTheOptionOfEachTrackRole) {
    auto sm = Make();
    auto& services = SoundServices::Current();
    services.VolumeBgm.SetValue(0.8f);
    services.VolumeVoice.SetValue(0.3f);
    services.VolumeSe.SetValue(0.1f);
    // Jingles on track 1 follow the effect option, not the music option, so the second value is
    // 0.1.
    const float expected[] = {0.8f, 0.1f, 0.3f, 0.1f, 0.1f, 0.1f, 0.1f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(sm->Track(i)->volume, expected[i]) << i;
}

TEST_F(SoundManagerTest, MuteSilencesEveryTrackAndRestoresTheOptionVolumes) {
    auto sm = Make();
    auto& services = SoundServices::Current();
    services.VolumeVoice.SetValue(0.7f);
    // This sets the track alone and leaves the music option at 0.5. Unmuting reads the options
    // again, which is why track 0 comes back at 0.5 and not at 0.9.
    sm->SetBgmVolume(0.9f);
    EXPECT_FLOAT_EQ(sm->Track(0)->volume, 0.9f);
    sm->MuteAll(true);
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(sm->Track(i)->volume, 0.0f) << i;
    services.VolumeSe.SetValue(0.2f);  // a change while muted stays silent
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(sm->Track(i)->volume, 0.0f) << i;
    sm->MuteAll(false);
    const float expected[] = {0.5f, 0.2f, 0.7f, 0.2f, 0.2f, 0.2f, 0.2f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(sm->Track(i)->volume, expected[i]) << i;
}

TEST_F(SoundManagerTest, BackgroundMusicKeepsTheSameCuePlayingAndFallsBackToTheMusicSheet) {
    auto sm = MakeReady();
    sm->PlayBgm("BGM001");
    EXPECT_EQ(sm->Track(0)->cueSheet, "CS_Bgm_internal");
    EXPECT_TRUE(sm->Track(0)->loop);
    // One step to prepare and three of playback. The same cue is kept only while it is really
    // playing, so the status is checked before the second call.
    Step(4);
    ASSERT_EQ(sm->Track(0)->Status(), PlayerStatus::Playing);
    const auto before = sm->PlayBgmMsec();
    EXPECT_GT(before, 0);
    sm->PlayBgm("BGM001");
    EXPECT_TRUE(Log().Contains("同じ曲が再生中:BGM001"));
    EXPECT_EQ(sm->PlayBgmMsec(), before);  // not restarted
    EXPECT_TRUE(sm->IsPlayBgm());

    // Only preparing: started again, no log.
    sm->PlayBgm("BGM005", false);
    sm->PlayBgm("BGM005", false);
    EXPECT_FALSE(Log().Contains("同じ曲が再生中:BGM005"));
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::Prep);

    sm->PlayBgm("BGM100");  // mapped from the downloaded sheet's cue list
    EXPECT_EQ(sm->Track(0)->cueSheet, "CS_Bgm");
    // A name that is in no table is put down to CS_Bgm, and that choice is stored in the map. The
    // sheet has no such cue, so the track ends in Error instead of going on with BGM100.
    sm->PlayBgm("NotMapped");
    EXPECT_EQ(sm->CueSheetMap().at("NotMapped"), "CS_Bgm");
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::Error);  // absent from that sheet

    // Stopping also clears the cue name.
    sm->StopBgm();
    EXPECT_EQ(sm->Track(0)->cueName, "");
    EXPECT_FALSE(sm->IsPlayBgm());
}

TEST_F(SoundManagerTest, APreparedSongStartsOnTheFirstResumeAndCountsItsPlayTime) {
    auto sm = MakeReady();
    sm->InitializeSongCueSheet();
    // SetBgm only prepares the song and returns its length, 20000 ms as 20 s. The track stays
    // stopped, so the three steps below add no play time, and unlike PlayBgm it leaves looping
    // off.
    EXPECT_FLOAT_EQ(Await(sm->SetBgm("Song002")), 20.0f);
    EXPECT_EQ(sm->StandbyCueSheets(), (std::vector<std::string>{"CS_Song002"}));
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::Stop);
    EXPECT_FALSE(sm->Track(0)->loop);
    Step(3);
    EXPECT_EQ(sm->PlayBgmMsec(), 0);

    sm->PauseBgm(false);  // first resume: starts the song
    EXPECT_TRUE(sm->IsPlayBgm());
    Step();                // preparing -> playing
    Step(5);
    EXPECT_EQ(sm->PlayBgmMsec(), 500);
    EXPECT_FLOAT_EQ(sm->PlayBgmTime(), 0.5f);
    sm->PauseBgm(true);
    // Frames that pass during the pause do not count, so the time stays at 500 and goes on to 700
    // after two more frames.
    Step(5);
    EXPECT_EQ(sm->PlayBgmMsec(), 500);
    sm->PauseBgm(false);  // later resumes only un-pause
    Step(2);
    EXPECT_EQ(sm->PlayBgmMsec(), 700);

    EXPECT_FALSE(sm->SeekBgmTime(20.0f));  // exactly the length
    EXPECT_EQ(sm->PlayBgmMsec(), 700);
    EXPECT_TRUE(sm->SeekBgmTime(12.5f));   // playing: restarted from there
    EXPECT_EQ(sm->Track(0)->startTime, 12500);
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::Prep);
    // One step prepares the restarted track and 75 steps of 100 ms cover the rest, from 12.5 s to
    // the end at 20 s.
    Step(76);  // 7.5 s left
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::PlayEnd);
    EXPECT_TRUE(sm->SeekBgmTime(0.0f));  // not playing: only the start time
    EXPECT_EQ(sm->Track(0)->startTime, 0);
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::PlayEnd);

    // An unknown song reports length 0 and leaves the track as it was, with Song002 still set.
    EXPECT_FLOAT_EQ(Await(sm->SetBgm("NoSuchSong")), 0.0f);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "SetBgm Error. cueName is null:NoSuchSong"));
    EXPECT_EQ(sm->Track(0)->cueName, "Song002");
}

TEST_F(SoundManagerTest, TheBgmPositionCountsFromTheSeekedStartWhereThePlayTimeStartsAgain) {
    auto sm = MakeReady();
    sm->InitializeSongCueSheet();
    Await(sm->SetBgm("Song002"));
    EXPECT_FLOAT_EQ(sm->BgmPositionSec(), 0.0f);
    EXPECT_TRUE(sm->SeekBgmTime(4.0f));  // prepared, not started: the start time alone
    EXPECT_FLOAT_EQ(sm->BgmPositionSec(), 4.0f);
    sm->PauseBgm(false);
    Step(6);  // preparing, then 0.5 s
    // The position is the start time plus the play time, 4.0 + 0.5, while PlayBgmTime gives the
    // 0.5 alone.
    EXPECT_FLOAT_EQ(sm->BgmPositionSec(), 4.5f);
    EXPECT_FLOAT_EQ(sm->PlayBgmTime(), 0.5f);

    EXPECT_TRUE(sm->SeekBgmTime(12.0f));  // playing: the track restarts there
    EXPECT_FLOAT_EQ(sm->BgmPositionSec(), 12.0f);
    EXPECT_FLOAT_EQ(sm->PlayBgmTime(), 0.0f);
    // One step to prepare, then two of 100 ms on top of the new start: 12.0 + 0.2.
    Step(3);
    EXPECT_FLOAT_EQ(sm->BgmPositionSec(), 12.2f);
    sm->PauseBgm(true);
    Step(3);
    EXPECT_FLOAT_EQ(sm->BgmPositionSec(), 12.2f);  // paused: still where it stopped
    // A seek to the full length is refused and must not move the start time, or the position would
    // jump.
    EXPECT_FALSE(sm->SeekBgmTime(20.0f));
    EXPECT_FLOAT_EQ(sm->BgmPositionSec(), 12.2f);

    sm->PauseBgm(false);
    // From 12.2 s to 20 s is 78 frames, as a resumed track needs no preparing step; the last step
    // goes past the end.
    Step(79);  // to the end of the cue
    ASSERT_EQ(sm->Track(0)->Status(), PlayerStatus::PlayEnd);
    EXPECT_FLOAT_EQ(sm->BgmPositionSec(), 12.0f) << "an ended track stands at its start time";
}

TEST_F(SoundManagerTest, OneSongSheetIsHeldAtATime) {
    auto sm = MakeReady();
    sm->InitializeSongCueSheet();
    auto* root = Audio::AudioSystem::GetCueSheet("CS_Bgm_internal").get();
    ASSERT_NE(root, nullptr);
    Await(sm->SetBgm("Song001"));
    Await(sm->SetBgm("Song002"));
    // Each SetBgm lets go of the sheet of the song before it, so going back to Song001 loads that
    // sheet again and Song002 is no longer held.
    Await(sm->SetBgm("Song001"));
    EXPECT_EQ(sm->StandbyCueSheets(), (std::vector<std::string>{"CS_Song001"}));
    EXPECT_NE(Audio::AudioSystem::GetCueSheet("CS_Song001"), nullptr);
    EXPECT_EQ(Audio::AudioSystem::GetCueSheet("CS_Song002"), nullptr);
    EXPECT_FLOAT_EQ(sm->GetBgmTime(), 10.0f);
    sm->PauseBgm(false);
    Step(2);
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::Playing);  // the shipped song sheet plays from the app
}

TEST_F(SoundManagerTest, EffectsRotateOverTheEffectTracks) {
    auto sm = MakeReady();  // 3 effect tracks
    sm->PlaySe("SE_a");
    sm->PlaySe("SE_b");
    sm->PlaySe("SE_ok001");
    EXPECT_EQ(sm->Track(4)->cueName, "SE_a");
    EXPECT_EQ(sm->Track(5)->cueName, "SE_b");
    EXPECT_EQ(sm->Track(6)->cueName, "SE_ok001");
    // The fourth call wraps round to track 4 and replaces SE_a, even though that effect has not
    // finished.
    sm->PlaySe("SE_tap002");  // the oldest is cut off
    EXPECT_EQ(sm->Track(4)->cueName, "SE_tap002");
    EXPECT_EQ(sm->Track(4)->Status(), PlayerStatus::Prep);
    EXPECT_EQ(sm->Track(5)->cueName, "SE_b");
    // An unmapped effect falls back to CS_SE_Common and the choice is stored, as with music. It
    // still uses up a turn, here track 5.
    sm->PlaySe("SE_unknown");
    EXPECT_EQ(sm->Track(5)->cueSheet, "CS_SE_Common");
    EXPECT_EQ(sm->CueSheetMap().at("SE_unknown"), "CS_SE_Common");

    Await(sm->PlaySe("SE_ok001", 0.25f));  // the timed form takes the next track
    EXPECT_EQ(sm->Track(6)->cueName, "SE_ok001");
    EXPECT_EQ(sm->Track(6)->startTime, 250);
    // Track 4 comes after 6, which shows that the plain and the timed form share one rotation.
    sm->PlaySe("SE_a");
    EXPECT_EQ(sm->Track(4)->cueName, "SE_a");

    sm->StopSeAll();
    for (int i = 4; i < 7; ++i) EXPECT_EQ(sm->Track(i)->Status(), PlayerStatus::Stop) << i;
}

TEST_F(SoundManagerTest, JinglesAndTheSingleShotPlayFromTheirOwnSheets) {
    auto sm = MakeReady();
    sm->PlayJgl("Jin_cutin001");
    sm->PlaySp("SE_tap002");
    EXPECT_EQ(sm->Track(1)->Status(), PlayerStatus::Prep);
    EXPECT_EQ(sm->Track(3)->Status(), PlayerStatus::Prep);
    sm->PlayVic("V_common", false);
    EXPECT_EQ(sm->Track(2)->cueSheet, "CS_Voice_Common");
    // Voices have a fallback sheet of their own, CS_Voice_Common, which is stored in the map in
    // the same way.
    sm->PlayVic("Unmapped_voice", false);
    EXPECT_EQ(sm->CueSheetMap().at("Unmapped_voice"), "CS_Voice_Common");
    sm->StopAll();
    for (int i = 0; i < 7; ++i) EXPECT_EQ(sm->Track(i)->Status(), PlayerStatus::Stop) << i;
}

TEST_F(SoundManagerTest, LipHeightsBecomeMouthLevelsByStrictThresholds) {
    const std::pair<float, int> cases[] = {{0.0f, 0},  {0.1f, 0},  {0.11f, 1}, {0.3f, 1},  {0.31f, 2},
                                           {0.45f, 2}, {0.46f, 3}, {0.6f, 3},  {0.61f, 4}, {1.0f, 4}};
    // A height equal to a threshold still belongs to the lower level: 0.3 gives 1 and 0.31 gives
    // 2.
    for (const auto& [height, level] : cases) EXPECT_EQ(SoundManager::LipHeightToMouthLv(height), level) << height;
}

TEST_F(SoundManagerTest, AVoiceWithLipSyncDrivesTheMouthUntilItEnds) {
    auto sm = MakeReady();
    // The script pairs a time in milliseconds with a lip height. The entries lie one frame apart,
    // so each step of playback reads the next one.
    Audio::AudioSystem::Headless()->SetLipScript(
        "001_System", {{0, 0.05f}, {100, 0.1f}, {200, 0.3f}, {300, 0.45f}, {400, 0.6f}, {500, 0.61f}, {600, 0.2f}});
    std::vector<int> levels;
    sm->MouthLv().Subscribe([&](int v) { levels.push_back(v); });
    sm->PlayVic("001_System", true);
    EXPECT_TRUE(sm->IsTalkLipSync);
    EXPECT_TRUE(sm->IsPlayVic());
    Step(7);
    // Seven steps reach 600 ms. Only changes are listed: 0.05 and 0.1 both give 0 and make one
    // entry, then 0.3, 0.45, 0.6 and 0.61 give 1 to 4, and 0.2 falls back to 1.
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 3, 4, 1}));
    EXPECT_EQ(sm->MouthLv().Value(), 1);
    // Five more frames go from 600 ms past the end at 1000 ms, which has to clear the talk flag
    // and shut the mouth.
    Step(5);  // the line ends at 1000 ms
    EXPECT_FALSE(sm->IsTalkLipSync);
    EXPECT_EQ(sm->MouthLv().Value(), 0);
    EXPECT_EQ(sm->Track(2)->Status(), PlayerStatus::PlayEnd);

    // Without lip sync the mouth stays shut.
    levels.clear();
    sm->PlayVic("001_System", false);
    Step(6);
    EXPECT_TRUE(levels.empty());
}

TEST_F(SoundManagerTest, AMissingLipAnalyserIsLoggedAndTheLineStillPlays) {
    // Built by hand to leave the lip analyser out. Five players are enough for Initialize, since
    // they leave one effect track.
    Engine::Resources::RegisterTemplate(SoundManager::TemplatePath, [](Engine::GameObject& root) {
        root.AddComponent<Audio::AudioRoot>();
        for (int i = 0; i < 5; ++i) root.AddComponent<Audio::AudioPlayer>();
        root.AddComponent<SoundManager>();
    });
    auto sm = SoundManager::Instance();
    sm->Initialize();
    Await(sm->InitInternalCueSheets());
    sm->PlayVic("001_System", true);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "■PlayVicでError:001_System"));
    // The talk flag is set although nothing can drive the mouth, so the flag alone does not tell
    // that lip levels will arrive.
    EXPECT_TRUE(sm->IsTalkLipSync);
    Step(3);
    EXPECT_EQ(sm->Track(2)->Status(), PlayerStatus::Playing);
    EXPECT_EQ(sm->MouthLv().Value(), 0);
}

TEST_F(SoundManagerTest, FocusLossPausesOnceAndResumesOnlyWhatItPaused) {
    auto sm = MakeReady();
    sm->PlayBgm("BGM001");
    sm->PlaySe("SE_a");
    sm->PlayJgl("Jin_cutin001");
    Step(3);
    sm->Track(4)->Pause(true);  // paused by its user
    Engine::PlayerLoop::NotifyFocus(false);
    // The second notice finds tracks 0 and 1 already paused. If it took the record of paused
    // tracks afresh, they would look like tracks paused by their user and stay paused when the
    // focus returns.
    Engine::PlayerLoop::NotifyFocus(false);
    EXPECT_TRUE(sm->Track(0)->IsPaused());
    EXPECT_TRUE(sm->Track(1)->IsPaused());
    const auto frozen = sm->PlayBgmMsec();
    Step(3);
    EXPECT_EQ(sm->PlayBgmMsec(), frozen);
    Engine::PlayerLoop::NotifyFocus(true);
    EXPECT_FALSE(sm->Track(0)->IsPaused());
    EXPECT_FALSE(sm->Track(1)->IsPaused());
    EXPECT_TRUE(sm->Track(4)->IsPaused());
    // Resumed tracks go on at once without a preparing step, so two frames add the full 200 ms.
    Step(2);
    EXPECT_EQ(sm->PlayBgmMsec(), frozen + 200);
}

TEST_F(SoundManagerTest, SheetTablesMapTheCuesOfLoadedSheetsAndReportMissingOnes) {
    // Make is used instead of MakeReady because the test loads the tables step by step.
    auto sm = Make();
    Await(sm->InitDefaultCueSheet("CS_Voice_internal", true));
    EXPECT_EQ(sm->DefaultCueSheets(), (std::vector<std::string>{"CS_Voice_internal"}));
    Await(sm->InitInternalCueSheets());
    Await(sm->InitExternalCueSheets());
    EXPECT_EQ(sm->CueSheetMap().at("BGM100"), "CS_Bgm");
    EXPECT_EQ(sm->CueSheetMap().at("SE_a"), "CS_SE_internal");
    // The fixture writes no CS_SE_Common sheet. Its absence is logged and does not stop the other
    // sheets from loading.
    EXPECT_TRUE(Log().Contains("★CS_SE_Common:acb is null"));
    EXPECT_EQ(Audio::AudioSystem::GetCueSheet("CS_Voice_internal")->bank != nullptr, true);
    const auto defaults = sm->DefaultCueSheets();
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), "CS_Voice_internal"), 2);  // kept from the logo, listed again
    // One entry from the first call and seven from the two table loads. Names are not merged, so
    // the voice sheet counts twice.
    EXPECT_EQ(defaults.size(), 8u);
}

TEST_F(SoundManagerTest, SongAvailabilityFollowsFilesAndTheDownloadUnderWay) {
    auto sm = Make();
    EXPECT_TRUE(sm->IsDownloadSong(60001));  // shipped, no download needed
    EXPECT_TRUE(sm->IsDownloadSong(60002));  // both files downloaded
    EXPECT_FALSE(sm->IsDownloadSong(60003));
    _record->downloading = 60002;
    // Files on disk do not count while that same song is being downloaded.
    EXPECT_FALSE(sm->IsDownloadSong(60002));
    _record->downloading = 0;
    // An entry song has to be both selected and available: 60003 is selected but has no files, and
    // 60001 has files but is not selected.
    _record->entries = {{60002, true}, {60003, true}};
    EXPECT_TRUE(sm->IsEntrySong(60002));
    EXPECT_FALSE(sm->IsEntrySong(60003));
    EXPECT_FALSE(sm->IsEntrySong(60001));
}

TEST_F(SoundManagerTest, UnsafeSheetNamesFromTheSongTableAreNotOpened) {
    _songs->rows.push_back({60009, "Evil", "../CS_Song002"});
    auto sm = MakeReady();
    sm->InitializeSongCueSheet();
    // The refused sheet makes the song report length 0, as an unknown song does, and the
    // availability check below turns the same name down.
    EXPECT_FLOAT_EQ(Await(sm->SetBgm("Evil")), 0.0f);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "Rejected cue sheet name: ../CS_Song002"));
    EXPECT_EQ(Audio::AudioSystem::GetCueSheet("../CS_Song002"), nullptr);
    EXPECT_FALSE(sm->IsDownloadSong(60009));
}

TEST_F(SoundManagerTest, ASeekBeforeTheFirstResumeSetsWhereTheSongStarts) {
    auto sm = MakeReady();
    sm->InitializeSongCueSheet();
    Await(sm->SetBgm("Song002"));
    EXPECT_TRUE(sm->SeekBgmTime(15.0f));
    EXPECT_FALSE(sm->IsPlayBgm());
    sm->PauseBgm(false);
    EXPECT_EQ(sm->Track(0)->startTime, 15000);
    // One step prepares and 49 play, so the song stands at 15 + 4.9 = 19.9 s, just short of its
    // end. Two more steps pass it.
    Step(50);  // 5 s are left
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::Playing);
    Step(2);
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::PlayEnd);
}

TEST_F(SoundManagerTest, ReloadingTracksStopsThemAndEnablesThemAgainAFrameLater) {
    auto sm = MakeReady();
    sm->PlayBgm("BGM001");
    Step(2);
    // The tracks are stopped and disabled within the call itself, so that state can be checked
    // before the task is awaited. They are enabled again only when the task goes on in a later
    // frame.
    auto task = sm->ReloadTracks();
    EXPECT_FALSE(sm->Track(0)->Enabled());
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::Stop);
    Await(task);
    for (int i = 0; i < sm->TrackCount(); ++i) EXPECT_TRUE(sm->Track(i)->Enabled()) << i;
    sm->PlayBgm("BGM001");
    Step(2);
    EXPECT_EQ(sm->Track(0)->Status(), PlayerStatus::Playing);
}
