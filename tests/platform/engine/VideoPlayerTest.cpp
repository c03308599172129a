/*
 * Steps a video player frame by frame, 0.1 s each, and checks when it starts, advances, ends and
 * stops. The fixture puts a clip of one second on a player and counts its end events in ends,
 * which the tests read after stepping. Expected times are therefore frame counts times 0.1.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class VideoPlayerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameStep(0.1);
        go = GameObject::Create("staging");
        player = go->AddComponent<VideoPlayer>();
        // Off, so that a test's own Play call decides when playback begins.
        player->SetPlayOnAwake(false);
        player->SetClip(std::make_shared<VideoClip>(VideoClip{"gacha", 1.0}));
        player->LoopPointReached().Add([this](VideoPlayer&) { ++ends; });
    }
    Ref<GameObject> go;
    Ref<VideoPlayer> player;
    int ends = 0;
};

// Plays the video from its Update, as game code does inside a frame.
class Starter : public Component {
public:
    Ref<VideoPlayer> player;
    bool playingAfterCall = true;

protected:
    void Update() override {
        if (!player) return;
        player->Play();
        playingAfterCall = player->IsPlaying();
        // Dropping the reference makes this a one-shot: later frames return at the null check and
        // do not call Play again.
        player.Reset();
    }
};

}  // namespace

TEST_F(VideoPlayerTest, PlayingFromTheFrameAfterPlayForTheClipLength) {
    EXPECT_DOUBLE_EQ(player->Length(), 1.0);
    player->Prepare();
    EXPECT_TRUE(player->IsPrepared());
    auto starter = GameObject::Create("starter")->AddComponent<Starter>();
    starter->player = player;
    Step();  // Play is called in this frame
    EXPECT_FALSE(starter->playingAfterCall);
    EXPECT_FALSE(player->IsPlaying());
    Step();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->CurrentTime(), 0.1, 1e-6);
    // Nine frames have now advanced the clip to 0.9 s; the tenth reaches 1.0, raises the event and
    // rewinds to 0.
    Step(8);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(ends, 0);
    Step();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ends, 1);
    Step(10);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(player->CurrentTime(), 0.0, 1e-9);
}

TEST_F(VideoPlayerTest, RunsOnUnscaledTimeAndStopsWhenAsked) {
    Time::SetTimeScale(0);
    player->Play();
    // Play was called outside a frame here, so the first step already counts: 5 x 0.1 = 0.5.
    Step(5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NEAR(player->CurrentTime(), 0.5, 1e-6);
    Time::SetTimeScale(1);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
    // Twice the clip's length, so a player that kept running would have reported an end.
    Step(20);
    EXPECT_EQ(ends, 0);
    // Disabling stops it too.
    player->Play();
    Step(2);
    go->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, ALoopingPlayerReportsEveryEndAndKeepsPlaying) {
    player->SetLooping(true);
    player->Play();
    // 2.5 s of a 1 s clip: ends at 1.0 and 2.0, then half of the third pass.
    Step(25);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(player->CurrentTime(), 0.5, 1e-5);
}

TEST_F(VideoPlayerTest, PlayOnAwakeAndMissingClips) {
    auto other = GameObject::Create("other");
    // Inactive while the clip is set, so the player already has it when the object becomes active.
    other->SetActive(false);
    auto awake = other->AddComponent<VideoPlayer>();
    awake->SetClip(std::make_shared<VideoClip>(VideoClip{"intro", 0.5}));
    other->SetActive(true);
    Step();
    EXPECT_TRUE(awake->IsPlaying());

    auto empty = GameObject::Create("empty")->AddComponent<VideoPlayer>();
    empty->Play();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "no clip to play"));
    Step(2);
    EXPECT_FALSE(empty->IsPlaying());
}
