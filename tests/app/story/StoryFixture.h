#pragma once
// The stories area as the program runs it: the program's registrations (AppSetup with the stories area, the
// sound, master and network wiring; the call queue's error dialog is the test's, answered by the test) on the
// headless engine at 60 frames per second with the build's shipped data and built-in resources, the master data
// built by the project's tool from the sample tables plus a test's own rows, and the local game server
// in-process playing by the same tables, its clock following the engine's. The run starts at the logo scene
// (which loads the fade scene), moves to the home scene's stand-in and signs a new player in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/StateMaster.h"
#include "app/master/MasterManager.h"
#include "app/master/MasterText.h"
#include "app/story/StorySetup.h"
#include "app/wiring/MasterWiring.h"
#include "app/wiring/NetworkWiring.h"
#include "app/wiring/SoundWiring.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/NetworkModelBase.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Find.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "tests/app/api/EndpointFixture.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/framework/MasterDataTestSupport.h"

namespace StoryTest {

namespace M = ::Server::Models;
using Scene = SceneConst::Scene;

class StoryFixture : public ApiTest::EndpointFixture {
protected:
    // A story the tests give their own script ("StoryTest/script", a built-in text the test registers).
    static constexpr std::int32_t ScriptStory = 70005;
    static constexpr const char* ScriptPath = "StoryTest/script";

    void SetUp() override {
        _bootInSetUp = false;
        EndpointFixture::SetUp();
        SetFrameStep(1.0 / 60.0);
        _start = Sys::Clock::SystemUtcNow();
        FollowEngineClock(_start);
        Engine::Application::SetStreamingAssetsPath(std::string(CLIENT_BINARY_DIR) + "/streaming");
        Engine::Screen::SetSize(1080, 1920);
        // The program's registrations (app/main.cpp); the call queue keeps the test's dialog and texts.
        AppSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json",
                          {StorySetup::Register});
        SoundWiring::Install();
        MasterWiring::Install();
        NetworkWiring::Install();
        auto& services = Orvane::Network::NetworkModelBase::Services();
        services.Dialog = _dialog;
        services.ResultCodes = _codes;
        Boot("Logo");
        ApplyProfile(ApiTest::LoadProfile());  // the framework's start-up applied the program's profile
        Settle();
        GoTo(Scene::Home);
        Store().LocalSaveData.OptionSettings().LanguageType.SetValue(LmrConst::LangJa);
        LoadTables(MasterTables());
        SignIn();
    }
    void TearDown() override {
        for (const auto& path : _registered) Engine::Resources::Unregister(path);
        LmrUtils::ResetForTests();
        StateMaster::Install(nullptr);
        MasterTextLanguage() = nullptr;
        MasterManager::MasterCryptoKey() = nullptr;
        Orvane::Network::NetworkModelBase::Services() = {};
        SoundServices::Reset();
        EndpointFixture::TearDown();
    }

    // The sample tables with the test's stories (listed after the samples, in id order) and their resources.
    virtual MasterDataTest::Tables MasterTables() {
        auto tables = MasterTest::Replace(MasterDataTest::SampleTables(), MasterTest::Table("stories", Stories()));
        return MasterTest::Replace(std::move(tables), MasterTest::Table("resource_datas", Resources()));
    }
    std::string Stories() const {
        std::string rows = SampleRows("stories.json");
        rows += "," + StoryRow(ScriptStory, ScriptPath, "Story/story_70002", Past(), Past());
        for (const auto& row : _extraStories) rows += "," + row;
        return "{\"list\": [" + rows + "]}";
    }
    std::string Resources() const {
        return "{\"list\": [" + SampleRows("resource_datas.json") +
               ",{\"id\": 900001, \"type\": 2, \"acquisition_type\": 0, \"path\": \"" + ScriptPath + "\"}]}";
    }
    static std::string StoryRow(std::int32_t id, const std::string& script, const std::string& image, std::int64_t startAt,
                                std::int64_t viewAt, std::int64_t endAt = 0) {
        return "{\"id\": " + std::to_string(id) + ", \"title_key\": \"" + script + "\", \"story_image\": \"" + image +
               "\", \"condition_key\": \"\", \"start_at\": " + std::to_string(startAt) + ", \"view_at\": " +
               std::to_string(viewAt) + ", \"end_at\": " + std::to_string(endAt) + "}";
    }
    // The rows of a sample table source, without the list around them.
    static std::string SampleRows(const std::string& file) {
        const std::string text = ApiTest::ReadText(MasterDataTest::SampleSource("archive/" + file).string());
        const auto open = text.find('['), close = text.rfind(']');
        return text.substr(open + 1, close - open - 1);
    }
    std::int64_t Past() const { return _start.ToUnixTimeSeconds() - 86400; }
    std::int64_t FromStart(std::int64_t seconds) const { return _start.ToUnixTimeSeconds() + seconds; }

    // The master data as the app loads them, and a game server playing by the same tables.
    void LoadTables(const MasterDataTest::Tables& tables) {
        MasterDataTest::ScopedMasterSettings::Apply();
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(), MasterDataTest::Archive(tables, ""));
        ASSERT_TRUE(Await(MasterManager::Instance().InitializeAsync()));
        auto game = std::make_unique<DevServer::GameState>(DevServer::GameTables::FromFiles(tables));
        game->Register(*_server);
        _game = std::move(game);
    }

    // The test's script as the built-in text of ScriptPath.
    void SetScript(const std::string& text) { RegisterText(ScriptPath, text); }
    void RegisterText(const std::string& path, const std::string& text) {
        Engine::Resources::Unregister(path);
        Engine::Resources::RegisterAsset(path, [path, text] { return std::make_shared<Assets::TextAsset>(path, text); });
        _registered.push_back(path);
    }

    // Changes scene as the game does and runs frames until the new scene is ready.
    void GoTo(Scene scene) {
        SceneManager::Instance()->ChangeScene(scene, true);
        Settle();
    }
    // Frames until the change is over, the scene's presenters were told and no server call is under way, three
    // frames running: on a loaded machine the server's answers take real time, which frames alone do not give.
    void Settle() {
        int quiet = 0;
        ASSERT_TRUE(RunUntil([&] {
            const bool still = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized() &&
                               Orvane::Network::NetworkModelBase::ApiRequests().empty();
            quiet = still ? quiet + 1 : 0;
            return quiet >= 3;
        })) << "the scene did not settle";
    }
    // Frames (with a short sleep each, for the server's threads) until the condition holds; its last answer.
    bool WaitFor(const std::function<bool()>& done, double seconds = 20) {
        RunUntil(done, seconds);
        return done();
    }
    static std::string CurrentSceneName() { return Orvane::SceneBase::CurrentSceneName(); }
    static float FadeTarget() {
        auto fade = Orvane::Events::GetReference<SceneFadePresenter>();
        return fade ? fade->View()->AlphaTarget() : -1.0f;
    }
    // The scene fade is over: the cover is gone and takes no touches.
    static bool Revealed() {
        auto fade = Orvane::Events::GetReference<SceneFadePresenter>();
        return fade && fade->View()->AlphaTarget() == 0.0f && fade->View()->Alpha() == 0.0f;
    }
    static LocalPlayData& PlayRecord() { return Store().LocalSaveData.LocalPlayData(); }

    // A tap in the middle of the widget: the press in the next frame, the release and the click in the one after.
    void Tap(const Engine::Component& widget) {
        auto rect = widget.GetGameObject().GetComponent<Engine::RectTransform>();
        ASSERT_TRUE(rect) << widget.GetGameObject().Name();
        const Engine::Rect r = rect->ScreenRect();
        const Engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        Engine::Input::InjectPress(0, centre);
        Step();
        Engine::Input::InjectRelease(0, centre);
        Step();
    }

    // The calls to `path` the server received.
    std::size_t ReceivedCount(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : _server->Received()) n += request.Path == path;
        return n;
    }
    template <class T>
    std::vector<T> Bodies(const std::string& path) const {
        std::vector<T> bodies;
        for (const auto& request : _server->Received())
            if (request.Path == path) bodies.push_back(Json::Deserialize<T>(request.Json, DevServer::Resolver()));
        return bodies;
    }

    template <class T>
    static Engine::Ref<T> Find() {
        return Engine::FindObjectOfType<T>();
    }

    Sys::DateTime _start;
    std::vector<std::string> _extraStories;  // rows a test class adds to the stories table

private:
    std::vector<std::string> _registered;
};

}  // namespace StoryTest
