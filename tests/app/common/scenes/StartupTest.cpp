/*
 * Boots the whole program for each test and checks what start-up and scene changes leave behind:
 * services, log lines, the fade cover, sound stops and the current scene. SetUp starts a local
 * game server and installs the program's screens, but leaves booting to the test, which may first
 * add hooks or register a resolver. Boot runs the start-up, and Settle then steps frames until the
 * scene is ready. Checks placed between a request and Settle see its immediate effects, those
 * after Settle its outcome. Much of the state is process-wide, so TearDown has to put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "app/codecs/GeneratedResolver.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/EmptyScenePresenter.h"
#include "app/common/scenes/GameInitializer.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/services/AdjustConst.h"
#include "app/common/services/AdjustManager.h"
#include "app/common/services/FontManager.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/VersionConst.h"
#include "app/home/clicker/ClickerPresenter.h"
#include "app/pod/LmrPodPresenter.h"
#include "app/program/ProgramSetup.h"
#include "app/story/list/StoryListPresenter.h"
#include "app/title/logo/LogoPresenter.h"
#include "framework/Events.h"
#include "framework/OrvaneFramework.h"
#include "framework/SceneBase.h"
#include "framework/network/Api.h"
#include "framework/network/DateManager.h"
#include "framework/network/ServerDateTime.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/json/Formatter.h"
#include "platform/services/HeadlessAttribution.h"
#include "tests/support/EngineFixture.h"
#include "tools/devserver/DevServer.h"

using Orvane::SceneBase;
using Scene = SceneConst::Scene;

// The real start-up of the program on the headless engine, with the title and stories areas' screens and the
// build's shipped data; the API client talks to a local game server of the test's own.
class StartupTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // Each test boots by itself, because hooks and the generated resolver only count when they
        // are in place before the start-up runs.
        _bootInSetUp = false;
        EngineTest::SetUp();
        // Set to the opposite of what start-up should leave, so that the later check for false
        // proves that start-up switched it off.
        Engine::Input::SetMultiTouchEnabled(true);
        Engine::Application::SetStreamingAssetsPath(std::string(CLIENT_BINARY_DIR) + "/streaming");
        Engine::Application::SetVersion(VersionConst::VersionAndroid);  // as the program: it names the asset catalog
        // The build's sample content and master data: the title scene's start-up reads them before it reveals itself.
        auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
        // The default settings file supplies the rest; the asset folder and the master data
        // archive are pointed at this build's own output.
        settings.ContentFolder = std::string(CLIENT_BINARY_DIR) + "/assethost";
        settings.MasterDataArchive = std::string(CLIENT_BINARY_DIR) + "/content/masterdata/sample_master_data";
        _server = std::make_unique<DevServer::Server>(std::move(settings), Temp().Str());
        _server->Start();
        Install();
    }
    // Kept apart from SetUp because a test that shuts the player loop down has to install the
    // screens and this hook again before its second boot.
    void Install() {
        ProgramSetup::InstallScreens(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json");
        // After the framework's start-up has applied the profile.
        Engine::PlayerLoop::AddAfterSceneLoadHook([this] {
            // The profile's address is kept for a test to compare before it is overwritten. Done
            // any earlier, the override would itself be overwritten when the framework applies its
            // profile.
            _profileBaseUri = Orvane::Network::Api::BaseUri;
            Orvane::Network::Api::BaseUri = _server->BaseUrl();
        });
    }
    void TearDown() override {
        // The resolver, the clock and the day watch are process-wide and would otherwise leak into
        // the next test.
        Json::SetDefaultResolver(nullptr);
        Json::ResolverRegistry::Unregister(GeneratedResolver::TypeName);
        Orvane::Network::DateManager::Instance().Reset();
        Orvane::Network::ServerDateTime::Reset();
        EngineTest::TearDown();
        // The server goes only after the engine has been torn down, so that requests still under
        // way during shutdown have something to talk to.
        _server.reset();
        RuntimeData::Instance().ServerInfo = ServerInfoData{};
    }
    std::unique_ptr<DevServer::Server> _server;
    std::string _profileBaseUri;  // what the framework's start-up applied
    // Frames until the scene has been ready for three frames in a row. The Home scene's start-up talks to the
    // test's game server, so frames also wait for its answers (at most 10 s of wall time).
    void Settle() {
        int quiet = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The first 120 frames run whatever the clock says, so a slow machine still gets them.
        // After that the loop goes on only until the deadline or three quiet frames.
        for (int i = 0; quiet < 3 && (i < 120 || std::chrono::steady_clock::now() < end); ++i) {
            Step();
            // A single busy frame sets the count back to 0, so a scene that is ready for a moment
            // between two loading steps does not pass as settled.
            quiet = !SceneBase::IsSceneChanging() && SceneBase::IsInitialized() ? quiet + 1 : 0;
            // Headless frames take almost no time. Past the first 120 each busy frame sleeps 1 ms,
            // which gives the server's answers real time to arrive.
            if (quiet == 0 && i >= 120) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this helper: the test is marked as failed, but its
        // remaining lines still run.
        ASSERT_EQ(quiet, 3) << "the scene did not settle";
    }
    void BootLogo() {
        Boot("Logo");
        Settle();
    }
    // A running total for the service instance, not a count since the last look, so tests expect 1
    // after one change and 2 after two.
    int StopAlls() { return SoundManager::Instance()->StopAllCalls(); }
};

TEST_F(StartupTest, TheEntryHookStartsTheServicesFromTheirTemplatesBeforeTheFirstScene) {
    std::vector<std::string> seenBeforeScene;
    // Added before Boot so that it runs within the start-up. It writes to a local of the test by
    // reference, which is still alive because Boot runs the hook before it returns.
    Engine::PlayerLoop::AddBeforeSceneLoadHook([&] {
        for (auto& name : {"AdjustManager(Clone)", "SpriteManager(Clone)", "SoundManager(Clone)", "FontManager(Clone)"}) {
            // Pushes once for each object found, so a missing service brings the total below 4 and
            // a service created twice brings it above.
            for (auto& t : Engine::FindObjectsOfType<Engine::Transform>(true))
                if (t->Name() == name) seenBeforeScene.push_back(name);
        }
    });
    Boot("Logo");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "<color=green>EntryPoint開始</color>"));
    EXPECT_EQ(seenBeforeScene.size(), 4u);
    EXPECT_FALSE(Engine::Input::MultiTouchEnabled());
    // The cast reaches the headless backend's own records, which the general interface does not
    // offer. It yields null if another backend is installed, hence the assertion.
    auto attribution = std::dynamic_pointer_cast<Services::HeadlessAttribution>(Services::Attribution::Backend());
    ASSERT_TRUE(attribution);
    EXPECT_EQ(attribution->Starts().size(), 1u) << "configured and started once, by the game initialiser";
    ASSERT_TRUE(SpriteManager::Instance());
    // The program's sprite service carries every button picture and both tab sets (pink, white; left, centre, right).
    for (int type = 0; type < 6; ++type) EXPECT_TRUE(SpriteManager::Instance()->GetBtnSprite(type)) << type;
    // Type 0 is the pink set and type 2 the white one. Comparing the two at each position catches
    // one set wired in for both.
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_TRUE(SpriteManager::Instance()->GetTabSprite(0, tab)) << tab;
        EXPECT_TRUE(SpriteManager::Instance()->GetTabSprite(2, tab)) << tab;
        EXPECT_NE(SpriteManager::Instance()->GetTabSprite(0, tab), SpriteManager::Instance()->GetTabSprite(2, tab));
    }
    EXPECT_TRUE(SoundManager::Instance()->IsInitialize());
    EXPECT_EQ(RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.Value(), 1);  // the font service chose the first language
    EXPECT_EQ(GameInitializer::Instance()->Name(), "SingletonObject");
    // The address from the shipped profile, caught by the hook in Install before the test server's
    // address replaced it.
    EXPECT_EQ(_profileBaseUri, "http://127.0.0.1:8080");
    Settle();
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Logo");
    EXPECT_TRUE(Orvane::Events::GetReference<SceneFadePresenter>());
    EXPECT_TRUE(Orvane::Events::GetReference<LogoPresenter>()) << "the title area's logo screen";
    // The services survive the first change.
    auto sound = SoundManager::Instance();
    SceneManager::Instance()->ChangeScene(Scene::Title, true);
    Settle();
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Title");
    EXPECT_EQ(SoundManager::Instance(), sound);
    // The services live in the scene that is never unloaded, which is why the same sound service
    // is still there after the change.
    EXPECT_EQ(sound->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
}

TEST_F(StartupTest, TheAttributionServiceStartsInProductionWithTheSettingsTokenAndTracksTheTutorialEnd) {
    BootLogo();
    auto attribution = std::dynamic_pointer_cast<Services::HeadlessAttribution>(Services::Attribution::Backend());
    ASSERT_TRUE(attribution);
    // Held in a local because config below is a reference into this list.
    const auto starts = attribution->Starts();
    ASSERT_EQ(starts.size(), 1u);
    const Services::AttributionConfig& config = starts[0];
    EXPECT_EQ(config.AppToken, BuildSettings::AttributionAppToken);
    EXPECT_EQ(config.AppToken.size(), 12u);
    EXPECT_EQ(config.Environment, Services::AttributionEnvironment::Production);
    EXPECT_EQ(static_cast<int>(config.LogLevel), 3);
    EXPECT_FALSE(config.SendInBackground);
    EXPECT_FALSE(config.EventBuffering);
    EXPECT_TRUE(config.LaunchDeferredDeeplink);
    // Converting a delegate to bool tells whether a handler is attached; all seven must be, though
    // none is called here.
    for (bool set : {bool(config.LogDelegate), bool(config.AttributionChangedDelegate), bool(config.EventSuccessDelegate),
                     bool(config.EventFailureDelegate), bool(config.SessionSuccessDelegate),
                     bool(config.SessionFailureDelegate), bool(config.DeferredDeeplinkDelegate)})
        EXPECT_TRUE(set);
    // The service's answers, from its own thread, reach the console through the main loop.
    for (int i = 0; i < 200 && !Log().Contains("attribution session succeeded"); ++i) {
        // The answer comes from another thread and is logged only when a frame handles it, so the
        // loop both sleeps and steps, for at most 200 rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "Stand-in attribution started in production"));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "attribution session succeeded"));

    // The tutorial's end.
    AdjustManager::Instance()->AdjustTrackSimpleEvent(std::string(AdjustConst::EventTokenTutorialEnd));
    // Compares the whole list, so an event sent twice or an extra one fails as well as a wrong
    // token.
    EXPECT_EQ(attribution->Events(), std::vector<std::string>{std::string(BuildSettings::AttributionTutorialEndToken)});
    EXPECT_EQ(AdjustConst::EventTokenTutorialEnd.size(), 6u);
    for (int i = 0; i < 200 && !Log().Contains("attribution event succeeded"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    EXPECT_TRUE(Log().Contains("attribution event succeeded: Event tracked (" + std::string(AdjustConst::EventTokenTutorialEnd) + ")"));
}

TEST_F(StartupTest, AChangeStopsTheSoundCoversTheScreenAndHandsTheNameToTheRoot) {
    BootLogo();
    auto manager = SceneManager::Instance();
    EXPECT_EQ(manager->CurrentScene(), Scene::Logo);
    auto fade = Orvane::Events::GetReference<SceneFadePresenter>();
    ASSERT_TRUE(fade);
    // No frame runs between this request and the checks down to IsSceneChanging, so they cover
    // what the call does at once: sound stopped, cover asked for, and the current and previous
    // scene already moved on while the old one is still loaded.
    manager->ChangeScene(Scene::Home, true);
    EXPECT_EQ(StopAlls(), 1);
    EXPECT_EQ(fade->View()->AlphaTarget(), 1.0f);
    EXPECT_EQ(manager->CurrentScene(), Scene::Home);
    EXPECT_EQ(manager->PrevScene(), Scene::Logo);
    EXPECT_TRUE(SceneBase::IsSceneChanging());
    Settle();
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Home");
    EXPECT_EQ(manager->CurrentScene(), Scene::Home);
    // The tapping game's Home scene, started without a signed-in player: its server start failed and the
    // screen runs on what the device knows.
    auto clicker = Orvane::Events::GetReference<ClickerPresenter>();
    ASSERT_TRUE(clicker);
    EXPECT_TRUE(clicker->IsInitialized());
}

TEST_F(StartupTest, OneFadeCoverLastsTheRunAndCoversEveryChange) {
    // Has to come before the boot, since the start-up is what picks up a registered resolver and
    // makes it the default.
    GeneratedResolver::Register();  // the title's start-up talks to the server before it reveals itself
    BootLogo();
    auto fade = Orvane::Events::GetReference<SceneFadePresenter>();
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->GetGameObject().GetScene().Name(), AppSetup::FadeSceneName);
    EXPECT_EQ(fade->View()->Alpha(), 0.0f);
    auto manager = SceneManager::Instance();
    // Logo to Title, then from the second scene to a third and on: the same cover each time.
    for (Scene next : {Scene::Title, Scene::Home, Scene::Gacha}) {
        const std::string name = SceneConst::Name(next);
        // Read before the change, as the current name moves on with it and the scene left behind
        // is looked up by this name afterwards.
        const std::string left = SceneBase::CurrentSceneName();
        manager->ChangeScene(next, true);
        ASSERT_EQ(Orvane::Events::GetReference<SceneFadePresenter>(), fade) << name;
        EXPECT_EQ(fade->View()->AlphaTarget(), 1.0f) << name;
        // The cover may rise and clear again before the scene settles, so its highest opacity and
        // whether the fill was ever shown are gathered on each frame.
        float highest = 0;
        bool covered = false;
        int quiet = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits by the same rule as Settle, written out here because the cover has to be sampled
        // between frames.
        for (int i = 0; quiet < 3 && (i < 120 || std::chrono::steady_clock::now() < end); ++i) {
            Step();
            highest = std::max(highest, fade->View()->Alpha());
            covered = covered || fade->View()->_imgFill->Enabled();
            quiet = !SceneBase::IsSceneChanging() && SceneBase::IsInitialized() ? quiet + 1 : 0;
            if (quiet == 0 && i >= 120) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(quiet, 3) << name;
        // The title reveals itself at the end of its start-up, which talks to the server first.
        for (int i = 0; i < 20000 && next == Scene::Title && fade->View()->AlphaTarget() != 0.0f; ++i) {
            // 20000 rounds of at least 500 microseconds allow about 10 s. For scenes other than
            // the title the condition is false at once and the loop does not run.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            Step();
        }
        EXPECT_EQ(SceneBase::CurrentSceneName(), name);
        // The scene left behind must really be unloaded, not merely hidden under the new one.
        EXPECT_FALSE(Engine::SceneManager::GetSceneByName(left).IsLoaded()) << left;
        EXPECT_TRUE(covered) << name;
        EXPECT_GT(highest, 0.0f) << name;
        // The new scene, once ready, reveals itself.
        EXPECT_EQ(fade->View()->AlphaTarget(), 0.0f) << name;
        // Lets the clearing fade run out, so that both the opacity and the fill can be checked at
        // rest.
        Step(15);
        EXPECT_EQ(fade->View()->Alpha(), 0.0f) << name;
        EXPECT_FALSE(fade->View()->_imgFill->Enabled()) << name;
    }
}

TEST_F(StartupTest, ASecondRequestDuringAChangeStopsSoundAgainButIsDroppedByTheFramework) {
    BootLogo();
    auto manager = SceneManager::Instance();
    manager->ChangeScene(Scene::Home, true);
    // The scene manager records this request and stops the sound before the framework turns it
    // down, so for a while it names Gacha as current and Home as previous, although Home is what
    // is loading.
    manager->ChangeScene(Scene::Gacha, true);
    EXPECT_EQ(StopAlls(), 2);
    EXPECT_EQ(manager->CurrentScene(), Scene::Gacha);
    EXPECT_EQ(manager->PrevScene(), Scene::Home);
    Settle();
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Home");
    EXPECT_EQ(manager->CurrentScene(), Scene::Home);  // corrected by the new scene's report
}

TEST_F(StartupTest, RefusedChangesLogAndTouchNothing) {
    // Boots without Settle on purpose: the first refusal below exists only until the scene has
    // reported its root.
    Boot("Logo");
    auto manager = SceneManager::Instance();
    manager->ChangeScene(Scene::Home, true);  // no scene has reported its root yet
    EXPECT_TRUE(Log().Contains("基本となるSceneBaseが未設定のためシーン切り替えできません"));
    EXPECT_EQ(StopAlls(), 0);
    Settle();

    // A change to the scene already shown is refused before any side effect: the sound stop total
    // stays at 0 and no change begins.
    manager->ChangeScene(Scene::Logo, true);
    EXPECT_TRUE(Log().Contains("同一シーンには遷移できません：Logo"));
    EXPECT_EQ(StopAlls(), 0);
    EXPECT_FALSE(SceneBase::IsSceneChanging());

    auto& day = Orvane::Network::DateManager::Instance();
    // Ten seconds before midnight of the server's day. SetNextDay then arms the watch for the
    // day's end, and a change on the same day still goes through.
    Orvane::Network::ServerDateTime::UpdateServerTime(Sys::DateTime(2031, 1, 1, 23, 59, 50));
    day.SetNextDay();
    manager->ChangeScene(Scene::Home, true);  // armed, but the day has not rolled over
    EXPECT_EQ(StopAlls(), 1);
    Settle();
    // Five seconds into the next day. With the watch armed, the change to Title is refused: the
    // total stays at 1 from the earlier change and Home stays current.
    Orvane::Network::ServerDateTime::UpdateServerTime(Sys::DateTime(2031, 1, 2, 0, 0, 5));
    manager->ChangeScene(Scene::Title, true);
    EXPECT_EQ(StopAlls(), 1);
    EXPECT_EQ(manager->CurrentScene(), Scene::Home);
    EXPECT_FALSE(SceneBase::IsSceneChanging());
}

TEST_F(StartupTest, TheMusicPlayerKeepsTheDeviceAwakeAndOtherScenesRestoreItsSetting) {
    BootLogo();
    // The value before the music player, so that the last check shows a return to it and not just
    // some other setting.
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::SystemSetting);
    SceneManager::Instance()->ChangeScene(Scene::LmrPod, true);
    Settle();
    EXPECT_TRUE(Orvane::Events::GetReference<LmrPodPresenter>()) << "the music player area's scene";
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::NeverSleep);
    SceneManager::Instance()->ChangeScene(Scene::Home, true);
    Settle();
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::SystemSetting);
}

TEST_F(StartupTest, TheGeneratedResolverBecomesTheDefaultAheadOfTheBuiltInOneWhenRegistered) {
    Boot("Logo");
    EXPECT_FALSE(Log().Contains("Use GeneratedResolver"));
    // Compares addresses, as the question is which resolver object is in use and not how it
    // behaves.
    EXPECT_EQ(&Json::DefaultResolver(), &Json::BuiltinResolver::Instance());
    // Ends the first run so that the same process can install and boot once more, this time with
    // the resolver registered.
    Engine::PlayerLoop::Shutdown();

    GeneratedResolver::Register();
    Install();
    Boot("Logo");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "Use GeneratedResolver"));
    EXPECT_NE(&Json::DefaultResolver(), &Json::BuiltinResolver::Instance());
    Json::SetDefaultResolver(nullptr);
    Json::ResolverRegistry::Unregister(GeneratedResolver::TypeName);
}

TEST(SceneConstTest, NamesAreTheValuesNames) {
    EXPECT_EQ(SceneConst::Name(Scene::Logo), "Logo");
    EXPECT_EQ(SceneConst::Name(Scene::LmrPod), "LmrPod");
    EXPECT_EQ(SceneConst::Name(Scene::CutInEdit), "CutInEdit");
    // The number behind the name is checked too, so reordering the scenes shows up here.
    EXPECT_EQ(static_cast<int>(SceneConst::FromName("Download").value()), 10);
    EXPECT_FALSE(SceneConst::FromName("Nowhere"));
    // The two directions fail differently: an unknown name gives an empty optional, while a value
    // that belongs to no scene, here 13, throws.
    EXPECT_THROW(SceneConst::Name(static_cast<Scene>(13)), Sys::ArgumentOutOfRangeException);
}

TEST_F(StartupTest, TheStoryScenesAreTheStoriesAreasAndAListThatCannotLoadIsStillRevealed) {
    BootLogo();
    auto fade = Orvane::Events::GetReference<SceneFadePresenter>();
    ASSERT_TRUE(fade);
    SceneManager::Instance()->ChangeScene(Scene::StoryList, true);
    Settle();
    EXPECT_TRUE(Orvane::Events::GetReference<StoryListPresenter>());
    EXPECT_FALSE(Orvane::Events::GetReference<EmptyScenePresenter>()) << "no placeholder left on the story list";
    // Nobody has signed in: the list call fails, and with no error dialog the player stays and sees the list.
    for (int i = 0; i < 2000 && fade->View()->AlphaTarget() != 0.0f; ++i) {
        // The list call has to fail on the server's side first, so the wait gives it real time as
        // well as frames, for at most 2000 rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    // The cover must clear after a failed load too; otherwise the player would be left looking at
    // a covered screen.
    EXPECT_EQ(fade->View()->AlphaTarget(), 0.0f);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "The story list could not be loaded"));
}
