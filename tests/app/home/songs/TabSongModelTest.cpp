// The home screen's song player on the Home scene: the start sequence on the manual clock with the server
// clock and the sound service's BGM track, the dance steps and the fallback loop, the next song by play mode, the
// song end and overlapping preparations.

#include <gtest/gtest.h>

#include <vector>

#include "app/home/costume/CostumeConst.h"
#include "app/home/costume/TabCostumePresenter.h"
#include "platform/engine/Time.h"
#include "tests/app/home/songs/SongsFixture.h"

namespace {

using SongsTest::SongsFixture;

TEST(TabSongModelConnectAnimeTest, TheBridgeGoesFromTheEndPoseToTheNextStartPose) {
    const struct {
        std::int32_t from, to, bridge;
    } cases[] = {
        {CostumeConst::ANM_A1, CostumeConst::ANM_B1, CostumeConst::ANM_AtoB},
        {CostumeConst::ANM_C2, CostumeConst::ANM_A1, CostumeConst::ANM_CtoA},
        {CostumeConst::ANM_B2, CostumeConst::ANM_B1, CostumeConst::ANM_B1},
        {CostumeConst::ANM_AtoC, CostumeConst::ANM_B2, CostumeConst::ANM_CtoB},
        {CostumeConst::ANM_F, CostumeConst::ANM_C1, CostumeConst::ANM_C1},
        {CostumeConst::ANM_F, CostumeConst::ANM_A2, CostumeConst::ANM_A2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TabSongModel::ConnectAnime(c.from, c.to), c.bridge) << c.from << " to " << c.to;
        EXPECT_TRUE(CostumeConst::LumoraAnimeMaster().count(TabSongModel::ConnectAnime(c.from, c.to)));
    }
}

TEST(TabSongModelClockTest, ClockValuesAreHeldWithinTheIntRange) {
    EXPECT_EQ(TabSongModel::ClampToInt(10120.9), 10120);
    EXPECT_EQ(TabSongModel::ClampToInt(-0.9), 0);
    EXPECT_EQ(TabSongModel::ClampToInt(6.3e13), 2147483647);
    EXPECT_EQ(TabSongModel::ClampToInt(-6.3e13), -2147483647 - 1);
    EXPECT_EQ(TabSongModel::ClampToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

class TabSongModelTest : public SongsFixture {};

TEST_F(TabSongModelTest, TheFirstSongStartsBehindTheBridgeAndItsAudioFollowsAtItsOffset) {
    EnterSongs();
    // Before the first song the dance clock is huge; the debug clock holds it at the int range.
    EXPECT_EQ(Songs().DanceMsec().Value(), 2147483647);
    ASSERT_EQ(Songs().StandbySongId(), 60001);
    EXPECT_EQ(Songs().ConnectStep(), 0);
    EXPECT_TRUE(Songs().UseMouthAnime());
    EXPECT_TRUE(Songs().UseDanceFile());
    EXPECT_EQ(Sound()->Track(SoundManager::TrackBgm)->cueName, "Song001");
    EXPECT_FALSE(Sound()->IsPlayBgm()) << "prepared, paused";

    std::vector<SongAnime> animes;
    std::vector<std::int32_t> connects, offsets;
    std::vector<DanceLog> logs;
    std::vector<StartAdx> starts;
    Songs().AnmType().Subscribe([&](const SongAnime& a) { animes.push_back(a); }).AddTo(*_songs);
    animes.clear();  // the replayed ones
    _songs->OnMotionConnect().Subscribe([&](std::int32_t id) { connects.push_back(id); }).AddTo(*_songs);
    _songs->OnSetOffset().Subscribe([&](std::int32_t ms) { offsets.push_back(ms); }).AddTo(*_songs);
    _songs->OnDanceLog().Subscribe([&](const DanceLog& log) { logs.push_back(log); }).AddTo(*_songs);
    _songs->OnStartADX().Subscribe([&](const StartAdx& s) { starts.push_back(s); }).AddTo(*_songs);

    // The bridge: 60 BPM, from the last animation to the dance file's first pose (B1).
    const std::int32_t last = Songs().LastAnm();
    _songs->OnCostumeAnimationEnd();
    EXPECT_EQ(Songs().ConnectStep(), 1);
    EXPECT_FLOAT_EQ(_songs->TimeScale().Value(), 0.5f);
    EXPECT_FLOAT_EQ(_songs->OnBpm().Value(), 60.0f);
    ASSERT_EQ(animes.size(), 1u);
    EXPECT_EQ(animes[0], (SongAnime{TabSongModel::ConnectAnime(last, CostumeConst::ANM_B1), 0}));
    EXPECT_EQ(connects, std::vector<std::int32_t>{60001});
    EXPECT_EQ(Play().CurrentSongId.Value(), 60001);

    // The song starts: the record saved, its tempo, its offset published.
    Play().CurrentSongId.SetValue(60003);  // to see the start write it
    _songs->OnCostumeAnimationEnd();
    EXPECT_EQ(Songs().ConnectStep(), 2);
    EXPECT_FALSE(Songs().IsStandbySong());
    EXPECT_EQ(SavedCurrentSongId(), 60001);
    EXPECT_EQ(offsets, std::vector<std::int32_t>{500});
    EXPECT_FLOAT_EQ(_songs->TimeScale().Value(), 1.0f);
    _songs->OnCostumeAnimationEnd();  // step 2: nothing
    EXPECT_EQ(Songs().ConnectStep(), 2);

    // Until 500 ms of dance clock the audio waits; the steps up to then may already play.
    StepToClock(450);
    EXPECT_FALSE(Songs().IsStartADX());
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(Sound()->IsPlayBgm());
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].Key, "B1");
    EXPECT_EQ(logs[1].Key, "B2");
    EXPECT_EQ(logs[1].Msec, 400);
    StepToClock(500);
    Step();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Offset, 500);
    EXPECT_GE(starts[0].ClockMsec, 500);
    EXPECT_LT(starts[0].ClockMsec, 500 + 20);
    EXPECT_TRUE(Songs().IsStartADX());
    StepSeconds(0.2);
    EXPECT_TRUE(Sound()->IsPlayBgm());

    // The mouth follows the lip file at the music's play time.
    StepSeconds(1.0);
    const float played = Sound()->PlayBgmTime();
    EXPECT_GT(played, 1.0f);
    EXPECT_EQ(_songs->MouthLv().Value(), static_cast<int>(played * 30) % 4 + 1);

    // The step due at 10,000 ms, reached late by one long frame: its offset is the lateness at its speed.
    while (Sound()->PlayBgmTime() * 1000 + 500 < 9900) Step();
    ASSERT_EQ(logs.size(), 2u);
    SetFrameStep(0.22);
    animes.clear();
    Step();
    SetFrameStep(1.0 / 60.0);
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[2].Key, "C1");
    EXPECT_EQ(logs[2].Msec, 10000);
    ASSERT_EQ(animes.size(), 1u);
    EXPECT_EQ(animes[0].AnmId, CostumeConst::ANM_C1);
    EXPECT_GT(animes[0].Offset, 100.0f);
    EXPECT_NEAR(animes[0].Offset, static_cast<float>(logs[2].ClockMsec - 10000), 1.0f);
    EXPECT_LE(logs[2].ClockMsec, Songs().DanceClockMsec()) << "never ahead of the audio";

    // An unknown key is logged and skipped.
    while (Sound()->PlayBgmTime() * 1000 + 500 < 20100) Step();
    EXPECT_EQ(Log().Count("不正なDanceKeyです:Z9"), 1);
    EXPECT_EQ(Songs().Reader().DanceCount(), 0);
    EXPECT_EQ(logs.size(), 3u);
}

TEST_F(TabSongModelTest, TheHeroinesOwnAnimationEndLeadsTheWaitingSongThroughItsBridge) {
    EnterSongs();
    ASSERT_TRUE(Songs().IsStandbySong());
    ASSERT_EQ(Songs().ConnectStep(), 0);
    auto costume = Orvane::Events::GetReference<TabCostumePresenter>();
    ASSERT_TRUE(costume);
    int ends = 0;
    costume->OnEndAnimation().Subscribe([&] { ++ends; }).AddTo(*_songs);
    // Nothing but the frames: her looping animation completes a cycle.
    ASSERT_TRUE(RunUntil([&] { return ends == 1; }, 30)) << "the heroine's animation never ended";
    EXPECT_EQ(Songs().ConnectStep(), 1) << "the bridge towards the first pose";
    ASSERT_TRUE(RunUntil([&] { return ends == 2; }, 30));
    EXPECT_EQ(Songs().ConnectStep(), 2) << "the song has started";
    EXPECT_FALSE(Songs().IsStandbySong());
}

TEST_F(TabSongModelTest, ASongsTempoAndAStepsBeatSetTheSpeed) {
    EnterSongs();
    ASSERT_TRUE(Songs().IsChangeSong(60002));
    Songs().EntryBySongId(60002).Forget();
    StartStandingSong();
    EXPECT_FLOAT_EQ(_songs->TimeScale().Value(), 1.25f) << "150 BPM";
    EXPECT_FLOAT_EQ(_songs->OnBpm().Value(), 150.0f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(_songs->TimeScale().Value(), 2.5f) << "beat 2 at 150 BPM";
}

TEST_F(TabSongModelTest, WithoutDanceFileTheHeroineRestartsC2EveryFourBeatsOfMusic) {
    // 60003 at 120 BPM: every 4 s of music; 60004 at 60 BPM: every 8 s.
    const struct {
        std::int32_t song;
        int expected;
    } cases[] = {{60003, 3}, {60004, 2}};
    EnterSongs();
    for (const auto& c : cases) {
        int loops = 0;
        Songs().EntryBySongId(c.song).Forget();
        StartStandingSong();
        auto subscription = Songs().AnmType().Subscribe([&](const SongAnime& a) { loops += a.AnmId == CostumeConst::ANM_C2; });
        loops = 0;  // the replayed and PlaySong's own
        while (!Songs().IsStartADX()) Step();
        // PlaySong itself set C2; the loop fires at music time 0, then every 4 s × 120 / BPM.
        for (int i = 0; i < 100000 && Sound()->PlayBgmTime() < 8.5f; ++i) Step();
        EXPECT_EQ(loops, c.expected) << c.song;
        subscription.Dispose();
    }
}

TEST_F(TabSongModelTest, NextSongFollowsThePlayModeAndPassesOverSongsNotEntered) {
    EnterSongs();
    EXPECT_EQ(Songs().HasSongs(), (std::vector<std::int32_t>{60001, 60002, 60003, 60004, 60005}));
    // Mode 0 from 60001: 60002 not entered → 60003, 60004, 60005, then around to 60001.
    Songs().ChangeEntry(false, 60002);
    std::vector<std::int32_t> order;
    for (int i = 0; i < 4; ++i) order.push_back(Songs().NextSongId());
    EXPECT_EQ(order, (std::vector<std::int32_t>{60003, 60004, 60005, 60001}));

    // Mode 1: the current song; once it is no longer entered, the next entered song in list order.
    Songs().SetPlayMode(1);
    EXPECT_EQ(Songs().NextSongId(), 60001);
    EXPECT_EQ(Songs().NextSongId(), 60001);
    Songs().ChangeEntry(false, 60001);
    EXPECT_EQ(Songs().NextSongId(), 60003);
    EXPECT_EQ(SavedPlayMode(), 1);

    // No song entered: every mode ends its search and keeps the current song.
    for (std::int32_t id : {60003, 60004, 60005}) Songs().ChangeEntry(false, id);
    for (int mode : {0, 1, 2}) {
        Songs().SetPlayMode(mode);
        EXPECT_EQ(Songs().NextSongId(), 60001) << mode;
    }
    EXPECT_LE(Songs().RndSongs().size(), 1u + 5u) << "the shuffle drew at most one batch";
}

TEST_F(TabSongModelTest, TheShuffleHistoryStartsWithTheCurrentSongAndGrowsByWholeBatches) {
    EnterSongs();
    Songs().SetPlayMode(2);
    const std::int32_t first = Songs().NextSongId();
    const std::vector<int> batch = Songs().RndSongs();
    ASSERT_EQ(batch.size(), 5u);
    EXPECT_EQ(batch[0], 60001);
    EXPECT_EQ(first, batch[1]);
    EXPECT_EQ(std::vector<int>(batch.begin() + 1, batch.end()).size(), 4u);
    for (std::int32_t id : {60002, 60003, 60004, 60005}) EXPECT_EQ(std::count(batch.begin(), batch.end(), id), 1) << id;
    for (int i = 2; i < 5; ++i) EXPECT_EQ(Songs().NextSongId(), batch[static_cast<std::size_t>(i)]);
    // After the last one a batch of all five is appended.
    const std::int32_t next = Songs().NextSongId();
    ASSERT_EQ(Songs().RndSongs().size(), 10u);
    EXPECT_EQ(next, Songs().RndSongs()[5]);
    std::vector<int> second(Songs().RndSongs().begin() + 5, Songs().RndSongs().end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<int>{60001, 60002, 60003, 60004, 60005}));
}

TEST_F(TabSongModelTest, ASingleDownloadedSongIsShuffledEveryTime) {
    for (const char* sheet : {"CS_Song002", "CS_Song003", "CS_Song004", "CS_Song005"}) {
        std::filesystem::remove(std::filesystem::path(SoundConst::GetLocalInstallPath()) / (std::string(sheet) + ".acb"));
    }
    EnterSongs();
    EXPECT_EQ(Songs().HasSongs(), std::vector<std::int32_t>{60001});
    Songs().SetPlayMode(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Songs().NextSongId(), 60001);
    EXPECT_EQ(Songs().EntryCnt().Value(), 1);
}

TEST_F(TabSongModelTest, ASongEndPreparesTheNextSongOnceAndNoneOnceAnotherSceneIsCurrent) {
    EnterSongs();
    Songs().EntryBySongId(60005).Forget();  // 1 s long
    StartStandingSong();
    EXPECT_EQ(Songs().PlayIndex(), 4);
    ASSERT_TRUE(RunUntil([&] { return Songs().IsStartADX() && Sound()->IsPlayBgm(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return !Sound()->IsPlayBgm(); }, 5));
    WaitPrepared();
    StepSeconds(0.5);
    EXPECT_EQ(Songs().StandbySongId(), 60001) << "one preparation: the list wrapped around once";
    EXPECT_EQ(Songs().PlayIndex(), 0);

    // Once another scene is current, a song that ends is not followed by the next.
    Songs().EntryBySongId(60005).Forget();
    StartStandingSong();
    ASSERT_TRUE(RunUntil([&] { return Songs().IsStartADX() && Sound()->IsPlayBgm(); }, 5));
    SceneManager::Instance()->SetCurrentScene(_songs->GetComponentInParent<Orvane::SceneBase>(), SceneConst::Scene::StoryList);
    ASSERT_TRUE(RunUntil([&] { return !Sound()->IsPlayBgm(); }, 5));
    StepSeconds(1.0);
    EXPECT_FALSE(Songs().IsPreparing());
    EXPECT_FALSE(Songs().IsStandbySong());
    EXPECT_EQ(Songs().PlayIndex(), 4);
}

TEST_F(TabSongModelTest, OfTwoQuickPreparationsOnlyTheLaterSongStandsByWithItsSteps) {
    Play().CurrentSongId.SetValue(60003);
    EnterSongs();
    ASSERT_EQ(Songs().StandbySongId(), 60003);
    ASSERT_TRUE(Songs().IsChangeSong(60001));
    Songs().EntryBySongId(60001).Forget();
    ASSERT_TRUE(Songs().IsChangeSong(60002));
    Songs().EntryBySongId(60002).Forget();
    WaitPrepared();
    StepSeconds(0.5);
    EXPECT_EQ(Songs().StandbySongId(), 60002);
    EXPECT_TRUE(Songs().UseDanceFile());
    EXPECT_FALSE(Songs().UseMouthAnime()) << "60002 has no lip file";
    EXPECT_EQ(Songs().Reader().DanceCount(), 1);
    EXPECT_EQ(Songs().Reader().NextDanceAnimeName(), "B1");
    EXPECT_EQ(Sound()->Track(SoundManager::TrackBgm)->cueName, "Song002");
}

TEST_F(TabSongModelTest, InTheTutorialTheSongStartsAtOnceWithoutBridge) {
    EnterSongs();
    std::vector<std::int32_t> connects;
    _songs->OnMotionConnect().Subscribe([&](std::int32_t id) { connects.push_back(id); }).AddTo(*_songs);
    RuntimeData::Instance().UserHome.Level = 1;
    _songs->OnCostumeAnimationEnd();
    EXPECT_EQ(Songs().ConnectStep(), 2);
    EXPECT_FALSE(Songs().IsStandbySong());
    EXPECT_TRUE(connects.empty());
    EXPECT_EQ(SavedCurrentSongId(), 60001);
}

TEST_F(TabSongModelTest, DuringAFeverRunAWaitingSongStartsWithinTwoFrames) {
    Store().LocalSaveData.FeverGage = 100;
    EnterSongs();
    StepSeconds(1.1);
    ASSERT_TRUE(Songs().IsStandbySong());
    int runFrame = -1, startFrame = -1;
    Presenter().RepFeverState().Subscribe([&](LmrConst::FeverState state) {
        if (state == LmrConst::FeverState::Run && runFrame < 0) runFrame = Engine::Time::FrameCount();
    }).AddTo(*_songs);
    _songs->OnSetOffset().Subscribe([&](std::int32_t) { startFrame = Engine::Time::FrameCount(); }).AddTo(*_songs);
    Await(_model->RunFeverTime());
    ASSERT_EQ(_model->RepFeverState().Value(), LmrConst::FeverState::Run);
    Step(2);
    ASSERT_GE(runFrame, 0);
    ASSERT_GE(startFrame, 0) << "the song started";
    EXPECT_LE(startFrame - runFrame, 2);
    EXPECT_EQ(Songs().ConnectStep(), 2);
}

}  // namespace
