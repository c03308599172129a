#pragma once
// The Home scene as the program builds it, for the tests of the Home area: the program's fixture
// (TestSupport::AppFixture) straight into the scene, with the Home area's registration and the tapping game's
// effect templates, the cue sheets of the tapping game's sounds, the play's tables with the classmates of the
// long press (a test class may change them), a signed-in player the test seeds, and the ad balloon held back
// unless a test class wants it at the start. A test seeds what it needs, then EnterHome changes from the empty
// Title to Home and waits until the scene is ready. The accessors below read the tapping game of the scene.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ads/AdMobManager.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundServices.h"
#include "app/home/HomeSetup.h"
#include "app/home/accessory/TabAccessoryPresenter.h"
#include "app/home/bar/BottomBarPresenter.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/home/clicker/EffectManager.h"
#include "app/home/clicker/EffectTemplates.h"
#include "app/home/clicker/HomeStandIns.h"
#include "app/home/mission/TabMissionPresenter.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/songs/TabSongPresenter.h"
#include "app/master/MasterManager.h"
#include "app/wiring/SoundWiring.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "platform/audio/Audio.h"
#include "platform/audio/CueBank.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "tests/app/home/clicker/PlayFixture.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/support/AppFixture.h"

namespace ClickerTest {

// The play's classmates and the long press's, 80011 with a Power of 5 taps a second.
inline constexpr const char* HomeClassmates = R"({"list":[
    {"id": 80004, "buf_type": 1, "run_sec": 30, "power_up_type": 80004, "power": 3},
    {"id": 80005, "buf_type": 1, "run_sec": 30, "power_up_type": 80004, "power": 2},
    {"id": 80006, "buf_type": 1, "run_sec": 30, "power_up_type": 80006, "power": 10},
    {"id": 80007, "buf_type": 1, "run_sec": 30, "power_up_type": 80006, "power": 30},
    {"id": 80011, "buf_type": 1, "run_sec": 30, "power_up_type": 80011, "power": 5}]})";

class HomeFixture : public PlaySupport<TestSupport::AppFixture> {
protected:
    // The Home area's option of the program's fixture.
    TestSupport::AppOptions ProgramOptions() const override {
        TestSupport::AppOptions options;
        options.ThroughTitle = false;
        options.Areas = {+[] {
            HomeSetup::Register();
            EffectTemplates::Register();
        }};
        options.TestTables = true;
        options.SeededPlayer = true;
        options.ShippedSounds = {
            {"CS_Bgm_internal", {"BGM001"}, true},
            {"CS_SE_internal", {"SE_tap001", "SE_tap002", "SE_ok001", "SE_ok002"}, false},
            {"CS_Jingle_internal", {"Jin_cutin001", "Jin_cutin002", "Jin_cutin003"}, true},
            {"CS_Voice_internal",
             {"001_skill_Activate", "002_skill_Activate", "003_skill_Activate", "007_System", "008_System"}, true},
        };
        return options;
    }
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(PlayTables(), MasterTest::Table("consumable_items", HomeClassmates));
    }
    void BootEngine() override {
        if (!_balloonAtStart) HoldBalloonBack();
        AppFixture::BootEngine();
    }
    void AfterSignIn() override { StartPlay(); }

    // The ad balloon waits: its next appearance is far in the future.
    static void HoldBalloonBack() {
        Engine::PlayerPrefs::SetString(ClickerModel::SaveCoolTimeKey,
                                       std::to_string(Sys::DateTime::MaxValue().AddDays(-1).Ticks()));
    }
    // The paths the server received from the `from`-th call on.
    std::vector<std::string> Paths(std::size_t from = 0) const { return ReceivedPaths(from); }
    // A player at this base level holding these hearts.
    void SeedHome(std::int32_t level, double hearts) {
        Seed([&](DevServer::GameUser& user) {
            user.Home.Level = level;
            user.Home.HeartCount = hearts;
        });
    }

    // The title's change into Home, with the tapping game's presenter and model of the scene.
    void EnterHome() {
        EnterScene(SceneConst::Scene::Home);
        _presenter = Orvane::Events::GetReference<ClickerPresenter>();
        ASSERT_TRUE(_presenter);
        ASSERT_TRUE(_presenter->IsInitialized());
        _model = _presenter->_model;
    }

    ClickerPresenter& Presenter() { return *_presenter; }
    ClickerView& View() { return *_presenter->_view; }
    ClickerModel& Model() { return *_model; }
    static Engine::Ref<EffectManager> Effects() { return EffectManager::Instance(); }
    // Particles emitted so far by one particle effect.
    static int Emitted(const std::string& name) {
        auto effect = Effects()->ParticleEffect(name);
        return effect ? effect->EmittedCount() : -1;
    }
    static bool LoopOn(const std::string& name) {
        auto effect = Effects()->LoopEffect(name);
        return effect && effect->GetGameObject().ActiveSelf();
    }
    // The animation instances of a name that are playing now.
    static int AnimationsPlaying(const std::string& name, int instances) {
        int n = 0;
        for (int k = 0; k < instances; ++k) {
            auto anime = Effects()->AnimeEffect(name + std::to_string(k));
            n += anime && anime->GetGameObject().ActiveSelf();
        }
        return n;
    }

    // A point of the tap area that nothing of the screen covers (the middle of the screen, below the counters).
    static Engine::Vector2 TapPoint() { return {540, 900}; }
    // The screen point of a bonus slot (64: the balloon) through the home camera.
    Engine::Vector2 ScreenOfSlot(std::int32_t slot) {
        const Engine::Vector3 world = View().BonusEvents()[static_cast<std::size_t>(slot)]->GetTransform().Position();
        return Presenter()._camera->WorldToScreenPoint(world).XY();
    }
    // The lowest shown bonus heart's slot; -1 when none is shown.
    std::int32_t ShownHeart() const {
        const auto& hearts = _model->Bonuses();
        for (std::size_t i = 0; i < hearts.size(); ++i)
            if (hearts[i].IsShow) return static_cast<std::int32_t>(i);
        return -1;
    }
    int ActiveHurros() {
        int n = 0;
        for (const auto& hurro : View().Hurros()) n += hurro && hurro->GetGameObject().ActiveSelf();
        return n;
    }

    bool _balloonAtStart = false;
    Engine::Ref<ClickerPresenter> _presenter;
    Engine::Ref<ClickerModel> _model;
};

}  // namespace ClickerTest
