// The music player scene end to end: entered from the home scene, back to it with the home button.

#include "platform/engine/Screen.h"
#include "tests/app/pod/PodFixture.h"

using PodTest::PodFixture;

class LmrPodSceneTest : public PodFixture {};

TEST_F(LmrPodSceneTest, FromHomeItPlaysOnThroughTheEnteredSongsAndTheHomeButtonReturnsWithTheSongSaved) {
    WriteSongSheets();
    Play().SongEntry = {{60001, true}, {60002, false}, {60003, true}};
    EnterPlayer();
    auto scenes = SceneManager::Instance();
    EXPECT_EQ(scenes->CurrentScene(), SceneConst::Scene::LmrPod);
    EXPECT_EQ(scenes->PrevScene(), SceneConst::Scene::Home);
    // Paused on the current song.
    EXPECT_EQ(Current(), 60001);
    EXPECT_FALSE(Model()->IsPlay().Value());
    EXPECT_FALSE(Sound()->IsPlayBgm());
    View()->_btnPlay->Press();
    Step(3);
    EXPECT_TRUE(Sound()->IsPlayBgm());
    EXPECT_EQ(Track()->cueName, "Song001");
    // The 10 s song ends: on to the next entered one, playing.
    StepSeconds(10.2);
    Settle();
    EXPECT_EQ(Current(), 60003);
    EXPECT_TRUE(Model()->IsPlay().Value());
    EXPECT_TRUE(Sound()->IsPlayBgm());
    EXPECT_EQ(Track()->cueName, "Song003");
    EXPECT_EQ(View()->_txtSongTitle->GetText(), "Starry step");
    EXPECT_EQ(View()->_imgSongIcon->GetSprite()->Name(), "cover_60003");
    EXPECT_EQ(View()->_txtMaxSec->GetText(), "0:40");
    StepSeconds(5);
    EXPECT_EQ(View()->_txtPlaySec->GetText(), "0:05");

    // Home: the music pauses and the scene changes with a fade; the songs tab finds the song chosen here.
    View()->_btnGo2Home->Press();
    EXPECT_FALSE(Model()->IsPlay().Value());
    EXPECT_TRUE(Track()->IsPaused());
    EXPECT_EQ(scenes->CurrentScene(), SceneConst::Scene::Home);
    _presenter = {};
    Settle();
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
    EXPECT_FALSE(Orvane::Events::GetReference<LmrPodPresenter>());
    EXPECT_FALSE(Sound()->IsPlayBgm());
    EXPECT_EQ(Play().CurrentSongId.Value(), 60003);
    EXPECT_EQ(SavedCurrentSongId(), 60003);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::SystemSetting);
}
