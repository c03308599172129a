#pragma once
// The tapping game in the Home scene as the program builds it, entered as the title does: the tapping game's
// registration (AppSetup::Install with ClickerSetup::Register, the effect templates, the sound wiring) booted
// into the logo's empty screen on the headless engine and its manual clock at 60 frames a second; the tapping
// model's play fixture against the local game server in-process (its tables, its signed-in player seeded
// through the server's hook); the build's shipped local texts and cue sheets of the tapping game's sounds in the
// test's own shipped-data folder, with a recording audio backend; the ad service started. A test seeds what it
// needs, then EnterHome changes from the empty Title to Home and waits until the scene is ready. The call queue
// keeps the endpoint tests' services (a test dialog that answers at once, the scene stubs of the API fixture)
// unless a test installs the program's.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/clicker/ClickerPresenter.h"
#include "app/clicker/ClickerSetup.h"
#include "app/clicker/EffectManager.h"
#include "app/clicker/EffectTemplates.h"
#include "app/clicker/HomeStandIns.h"
#include "app/home/BottomBarPresenter.h"
#include "app/home/HomePresenter.h"
#include "app/home/TabAccessoryPresenter.h"
#include "app/home/TabMissionPresenter.h"
#include "app/home/TabSongPresenter.h"
#include "app/common/ads/AdMobManager.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundConst.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundServices.h"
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
#include "tests/app/clicker/PlayFixture.h"

namespace ClickerTest {

// Plays nothing; records every start of a player: its track (the sound service's numbering), cue and game time.
class RecordingAudio final : public Audio::IAudioBackend {
public:
    struct Played {
        int track = -1;
        std::string cue;
        float at = 0;
    };
    void OnPlay(Audio::AudioPlayer& player) override {
        int track = -1;
        if (auto sound = SoundManager::Instance())
            for (int i = 0; i < sound->TrackCount(); ++i)
                if (sound->Track(i).Get() == &player) track = i;
        played.push_back({track, player.cueName, Engine::Time::GameTime()});
    }
    float LipHeight(const Audio::AudioPlayer&) override { return 0; }

    // Starts of this cue from the `from`-th record on (on any track, or on one).
    int Count(const std::string& cue, std::size_t from = 0, int track = -2) const {
        int n = 0;
        for (std::size_t i = from; i < played.size(); ++i)
            n += played[i].cue == cue && (track == -2 || played[i].track == track);
        return n;
    }
    std::vector<Played> played;
};

// The play fixture's classmates and the long press's, 80011 with a Power of 5 taps a second.
inline constexpr const char* HomeClassmates = R"({"list":[
    {"id": 80004, "buf_type": 1, "run_sec": 30, "power_up_type": 80004, "power": 3},
    {"id": 80005, "buf_type": 1, "run_sec": 30, "power_up_type": 80004, "power": 2},
    {"id": 80006, "buf_type": 1, "run_sec": 30, "power_up_type": 80006, "power": 10},
    {"id": 80007, "buf_type": 1, "run_sec": 30, "power_up_type": 80006, "power": 30},
    {"id": 80011, "buf_type": 1, "run_sec": 30, "power_up_type": 80011, "power": 5}]})";

class HomeFixture : public PlayFixture {
protected:
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(PlayFixture::MasterTables(), MasterTest::Table("consumable_items", HomeClassmates));
    }

    void SetUp() override {
        _bootInSetUp = false;
        PlayFixture::SetUp();
        // What the logo screen loads: the shipped local texts and the shipped cue sheets.
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeLocalAsync()));
        Await(SoundManager::Instance()->InitInternalCueSheets());
        AdMobManager::Instance()->Initialize();
        _scenes.current = Orvane::Network::SceneId::Title;
        SceneManager::Instance()->ChangeScene(SceneConst::Scene::Title, true);
        Settle();
        ASSERT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
    }
    void TearDown() override {
        PlayFixture::TearDown();
        Audio::AudioSystem::SetBackend(nullptr);
        SoundServices::Reset();
        Engine::PlayerPrefs::DeleteAll();
    }

    // The program's start before the master data and the sign-in: the registrations and the logo's empty screen.
    void BootEngine() override {
        Engine::Screen::SetSize(1080, 1920);
        CopyShippedMasters();
        WriteShippedSounds();
        _audio = std::make_shared<RecordingAudio>();
        Audio::AudioSystem::SetBackend(_audio);
        SoundWiring::Install();
        AppSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json",
                          {ClickerSetup::Register});
        EffectTemplates::Register();
        if (!_balloonAtStart) HoldBalloonBack();
        Boot(SceneConst::Name(SceneConst::Scene::Logo));
        // The framework's start-up applied the settings' profile: the client talks to the test's server.
        ApplyProfile(ApiTest::LoadProfile());
    }

    // The build's shipped master data (the local texts) in the test's shipped-data folder.
    static void CopyShippedMasters() {
        const auto folder = std::filesystem::path(Engine::Application::StreamingAssetsPath()) / "MasterData";
        std::filesystem::create_directories(folder);
        std::filesystem::copy(std::filesystem::path(CLIENT_BINARY_DIR) / "streaming" / "MasterData", folder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    // The shipped cue sheets of the tapping game's sounds, in the test's shipped-data folder.
    void WriteShippedSounds() const {
        const std::string key = ApiTest::ReadText(std::string(CLIENT_SOURCE_DIR) + "/content/settings/sound.key");
        const auto folder = std::filesystem::path(Engine::Application::StreamingAssetsPath()) / "Sounds";
        auto write = [&](const std::string& sheet, const std::vector<std::string>& cues, bool awb) {
            std::vector<Audio::BankCue> bankCues;
            for (const auto& cue : cues) bankCues.push_back({cue, 300, awb, {1, 2, 3, 4}});
            Audio::WriteBankFiles(folder / (sheet + ".acb"), awb ? folder / (sheet + ".awb") : std::filesystem::path(),
                                  bankCues, 44100, key.substr(0, key.find_first_of("\r\n")));
        };
        write("CS_Bgm_internal", {"BGM001"}, true);
        write("CS_SE_internal", {"SE_tap001", "SE_tap002", "SE_ok001", "SE_ok002"}, false);
        write("CS_Jingle_internal", {"Jin_cutin001", "Jin_cutin002", "Jin_cutin003"}, true);
        write("CS_Voice_internal",
              {"001_skill_Activate", "002_skill_Activate", "003_skill_Activate", "007_System", "008_System"}, true);
    }
    // The ad balloon waits: its next appearance is far in the future.
    static void HoldBalloonBack() {
        Engine::PlayerPrefs::SetString(ClickerModel::SaveCoolTimeKey,
                                       std::to_string(Sys::DateTime::MaxValue().AddDays(-1).Ticks()));
    }

    // Frames (with a short sleep each, for the server's threads) until the scene has been ready for three frames.
    void Settle() {
        int quiet = 0;
        RunUntil([&] {
            quiet = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized() ? quiet + 1 : 0;
            return quiet >= 3;
        });
        ASSERT_GE(quiet, 3) << "the scene did not settle";
    }
    // The title's change into Home; from the call on, the server's records of this test start at `_enteredAt`.
    void EnterHome() {
        _enteredAt = ReceivedCount();
        _audioAtEnter = _audio->played.size();
        SceneManager::Instance()->ChangeScene(SceneConst::Scene::Home, true);
        _scenes.current = Orvane::Network::SceneId::Home;
        Settle();
        ASSERT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
        _presenter = Orvane::Events::GetReference<ClickerPresenter>();
        ASSERT_TRUE(_presenter);
        ASSERT_TRUE(_presenter->IsInitialized());
        _model = _presenter->_model;
        // The scene's start-up calls (the home, the badges' story list, the linked accounts) are over, so that a
        // test reads only the calls it makes.
        ASSERT_TRUE(RunUntil([] { return Orvane::Network::NetworkModelBase::ApiRequests().empty(); }));
        // The scene's fade has gone.
        SetFrameStep(1.0 / 60.0);
        StepSeconds(0.5);
    }

    ClickerPresenter& Presenter() { return *_presenter; }
    ClickerView& View() { return *_presenter->_view; }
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
    // A press in this frame and its release in the next.
    void Press(Engine::Vector2 point, int pointer = 0) {
        Engine::Input::InjectPress(pointer, point);
        Step();
        Engine::Input::InjectRelease(pointer, point);
        Step();
    }
    static Engine::Vector2 ScreenCentre(const Engine::Component& widget) {
        Engine::Canvas::ForceUpdateCanvases();
        const Engine::Rect r = widget.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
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
    std::vector<std::string> PathsSinceEnter() const { return Paths(_enteredAt); }

    bool _balloonAtStart = false;
    std::shared_ptr<RecordingAudio> _audio;
    Engine::Ref<ClickerPresenter> _presenter;
    std::size_t _enteredAt = 0;
    std::size_t _audioAtEnter = 0;
};

}  // namespace ClickerTest
