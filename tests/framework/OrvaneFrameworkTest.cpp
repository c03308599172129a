#include <gtest/gtest.h>

#include <fstream>

#include "framework/FrameworkSettings.h"
#include "framework/LogHandler.h"
#include "framework/OrvaneFramework.h"
#include "framework/SceneBase.h"
#include "framework/network/Api.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Camera.h"
#include "tests/framework/TempFolder.h"
#include "tests/support/EngineFixture.h"

using namespace Orvane;
using Engine::GameObject;
using Engine::Ref;
using Engine::RuntimePlatform;

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

const char* SampleSettings = R"({
  "LocalMasters": ["local_texts"],
  "CurrentProfile": "Local",
  "Profiles": [
    { "Name": "Other", "BaseUri": "http://other" },
    { "Name": "Local", "BaseUri": "http://127.0.0.1:8080", "HashSecret": "secret\u0041", "CryptoCommonKey": "common",
      "RequestEncryption": false, "TimeoutSeconds": 25 }
  ]
})";

}  // namespace

TEST(OrvaneFrameworkPlatformTest, PlatformIdsFollowTheServersTable) {
    const std::vector<std::pair<RuntimePlatform, Sys::NullableString>> table = {
        {RuntimePlatform::IPhonePlayer, "1"},  {RuntimePlatform::Android, "2"},
        {RuntimePlatform::WindowsPlayer, "3"}, {RuntimePlatform::WebGLPlayer, "4"},
        {RuntimePlatform::OSXPlayer, "5"},     {RuntimePlatform::OSXEditor, nullptr},
        {RuntimePlatform::WindowsEditor, nullptr}, {RuntimePlatform::LinuxPlayer, nullptr},
        {RuntimePlatform::LinuxEditor, nullptr},   {RuntimePlatform::Other, nullptr},
    };
    for (const auto& [platform, id] : table) EXPECT_EQ(OrvaneFramework::GetPlatformId(platform), id);
}

TEST(FrameworkSettingsParseTest, ReadsTheCurrentProfileAndTheLocalMasters) {
    auto settings = FrameworkSettings::Parse(SampleSettings);
    EXPECT_EQ(settings->LocalMasters, (std::vector<std::string>{"local_texts"}));
    ASSERT_TRUE(settings->CurrentProfile);
    EXPECT_EQ(settings->CurrentProfile->BaseUri, "http://127.0.0.1:8080");
    EXPECT_EQ(settings->CurrentProfile->HashSecret, "secretA");
    EXPECT_FALSE(settings->CurrentProfile->RequestEncryption);
    EXPECT_EQ(settings->CurrentProfile->TimeoutSeconds, 25);

    auto defaults = FrameworkSettings::Parse(R"({"CurrentProfile":"P","Profiles":[{"Name":"P"}]})");
    EXPECT_EQ(defaults->CurrentProfile->BaseUri, "");
    EXPECT_TRUE(defaults->CurrentProfile->RequestEncryption);
    EXPECT_EQ(defaults->CurrentProfile->TimeoutSeconds, 10);
    EXPECT_FALSE(FrameworkSettings::Parse("{}")->CurrentProfile);
}

TEST(FrameworkSettingsParseTest, DamagedTextIsAFormatError) {
    const std::vector<std::string> bad = {
        "", "[", "{", R"({"LocalMasters": [1]})", R"({"CurrentProfile": "Missing"})",
        R"({"CurrentProfile":"P","Profiles":[{"Name":"P","TimeoutSeconds": 1.5}]})",
        R"({"CurrentProfile":"P","Profiles":[{"Name":"P","TimeoutSeconds": 1e30}]})",
        R"({"CurrentProfile":"P","Profiles":[{"Name":"P","TimeoutSeconds": -1}]})",
        R"({"a": "unterminated)", R"({"a": "\u12"})", R"({} trailing)", std::string(100, '[') + std::string(100, ']'),
    };
    for (const auto& text : bad) EXPECT_THROW(FrameworkSettings::Parse(text), Sys::FormatException) << text;
}

// A base address holds no credentials: the current profile's is refused with the rule named, and never shown.
TEST(FrameworkSettingsParseTest, ACurrentBaseAddressWithUserInformationIsRefused) {
    const std::string text =
        R"({"CurrentProfile":"P","Profiles":[{"Name":"P","BaseUri":"https://user:secret@api.example.invalid/api"}]})";
    try {
        FrameworkSettings::Parse(text);
        ADD_FAILURE() << "parsed";
    } catch (const Sys::FormatException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"BaseUri\" must not carry user information (user:password@host)"), std::string::npos)
            << message;
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    }
    // Profiles not in use are never applied, and an "@" after the host is no user information.
    EXPECT_TRUE(FrameworkSettings::Parse(
        R"({"CurrentProfile":"P","Profiles":[{"Name":"Q","BaseUri":"http://u:p@h"},{"Name":"P","BaseUri":"http://h/a@b"}]})"));

    FrameworkTest::TempFolder folder;
    const auto file = folder.Path() / "FrameworkSettings.json";
    WriteFile(file, text);
    const auto refusal = FrameworkSettings::CheckFile(file.string());
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("must not carry user information"), std::string::npos) << *refusal;
    WriteFile(file, SampleSettings);
    EXPECT_FALSE(FrameworkSettings::CheckFile(file.string()));
    EXPECT_FALSE(FrameworkSettings::CheckFile((folder.Path() / "absent.json").string())) << "left to the loader";
}

class OrvaneFrameworkTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        _bootInSetUp = false;
        EngineTest::SetUp();
        Network::Api::BaseUri = "unchanged";
        Network::Api::PlatformId = "9";
        Engine::PlayerLoop::AddAfterSceneLoadHook([] { OrvaneFramework::Init(); });
    }
    void TearDown() override {
        OrvaneFramework::SetResolverInstaller(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(OrvaneFrameworkTest, StartUpWritesTheCurrentProfileIntoTheApiSettings) {
    const auto file = Temp().Path() / "FrameworkSettings.json";
    WriteFile(file, SampleSettings);
    FrameworkSettings::RegisterLoader(file.string());
    Engine::Application::SetPlatform(RuntimePlatform::Android);
    Boot();
    EXPECT_EQ(Network::Api::PlatformId, "2");
    EXPECT_EQ(Network::Api::BaseUri, "http://127.0.0.1:8080");
    EXPECT_EQ(Network::Api::HashSecret, "secretA");
    EXPECT_FALSE(Network::Api::UseEncrypt);
    EXPECT_EQ(Network::Api::DefaultTemporaryCryptoKey, "common");
    EXPECT_EQ(Network::Api::TimeoutSeconds, 25);
    EXPECT_EQ(FrameworkSettings::Object()->LocalMasters, (std::vector<std::string>{"local_texts"}));

    auto other = std::make_shared<ServerProfile>();
    other->BaseUri = "http://other";
    OrvaneFramework::SetServerProfile(other);
    EXPECT_EQ(Network::Api::BaseUri, "http://other");
    EXPECT_EQ(FrameworkSettings::Object()->CurrentProfile, other);
    OrvaneFramework::SetServerProfile(nullptr);
    EXPECT_EQ(Network::Api::BaseUri, "http://other");
}

TEST_F(OrvaneFrameworkTest, TheShippedSettingsFileNamesTheLocalServer) {
    FrameworkSettings::RegisterLoader(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json");
    Boot();
    EXPECT_EQ(Network::Api::BaseUri, "http://127.0.0.1:8080");
    EXPECT_EQ(Network::Api::PlatformId, nullptr);  // not a listed player platform
}

TEST_F(OrvaneFrameworkTest, MissingOrDamagedSettingsLeaveTheApiDefaults) {
    FrameworkSettings::RegisterLoader((Temp().Path() / "absent.json").string());
    Boot();
    EXPECT_EQ(Network::Api::BaseUri, "unchanged");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "FrameworkSettings: cannot read"));
    ASSERT_TRUE(FrameworkSettings::Object());
    EXPECT_FALSE(FrameworkSettings::Object()->CurrentProfile);
    EXPECT_TRUE(FrameworkSettings::Object()->LocalMasters.empty());
}

TEST_F(OrvaneFrameworkTest, ADamagedSettingsFileIsLoggedAndGivesBlankSettings) {
    const auto file = Temp().Path() / "FrameworkSettings.json";
    WriteFile(file, "{\"CurrentProfile\": ");
    FrameworkSettings::RegisterLoader(file.string());
    Boot();
    EXPECT_EQ(Network::Api::BaseUri, "unchanged");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Exception, "JsonParseException"));  // a kind of FormatException
}

TEST_F(OrvaneFrameworkTest, TheGeneratedResolverIsInstalledOnlyWhenRegistered) {
    std::vector<std::string> asked;
    bool registered = false;
    OrvaneFramework::SetResolverInstaller([&](std::string_view type, std::string_view property) {
        asked.push_back(std::string(type) + "." + std::string(property));
        return registered;
    });
    auto reboot = [this] {
        Engine::PlayerLoop::Shutdown();
        Engine::SceneManager::RegisterScene("Test", [](Engine::Scene&) {});
        Engine::PlayerLoop::AddAfterSceneLoadHook([] { OrvaneFramework::Init(); });
        Boot();
    };
    Boot();
    EXPECT_EQ(asked, (std::vector<std::string>{"GeneratedResolver.Instance"}));
    EXPECT_FALSE(Log().Contains("Use GeneratedResolver"));  // nothing registered: nothing logged
    registered = true;
    reboot();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "Use GeneratedResolver"));
}

TEST_F(OrvaneFrameworkTest, TheFrameworkObjectCarriesItsMeterAndAListenerThatIsOffUntilASceneEvent) {
    Boot();
    auto framework = OrvaneFramework::Instance();
    ASSERT_TRUE(framework);
    EXPECT_EQ(framework->Name(), "OrvaneFramework");
    EXPECT_TRUE(framework->GetComponent<::FrameRate>());
    ASSERT_TRUE(framework->GetComponent<Engine::AudioListener>());
    EXPECT_TRUE(framework->GetComponent<Engine::AudioListener>()->Enabled());
    Step();
    EXPECT_TRUE(framework->FrameRate());
    EXPECT_FALSE(framework->Listener()->Enabled());
    EXPECT_EQ(framework->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
}

TEST_F(OrvaneFrameworkTest, TheFallbackListenerIsOnExactlyWhenNoCameraBringsAnEnabledOne) {
    Engine::SceneManager::RegisterScene("Start", [](Engine::Scene&) {
        GameObject::Create("root")->AddComponent<SceneBase>();
    });
    Engine::SceneManager::RegisterScene("WithCamera", [](Engine::Scene&) {
        auto root = GameObject::Create("root");
        root->AddComponent<SceneBase>();
        auto camera = GameObject::Create("camera", root.Get());
        camera->AddComponent<Engine::Camera>();
        camera->AddComponent<Engine::AudioListener>();
    });
    Boot("Start");
    Step(10);
    auto framework = OrvaneFramework::Instance();
    SceneBase::ActiveScene()->ChangeScene("WithCamera");
    Step(10);
    EXPECT_EQ(SceneBase::CurrentSceneName(), "WithCamera");
    EXPECT_FALSE(framework->Listener()->Enabled());
    SceneBase::ActiveScene()->ChangeScene("Start");
    Step(10);
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Start");
    EXPECT_TRUE(framework->Listener()->Enabled());  // the camera's scene was unloaded

    // A camera whose listener is off does not count.
    auto camera = GameObject::Create("camera2");
    camera->AddComponent<Engine::Camera>();
    camera->AddComponent<Engine::AudioListener>()->SetEnabled(false);
    framework->ValidationAudioListener();
    EXPECT_TRUE(framework->Listener()->Enabled());
}

TEST_F(OrvaneFrameworkTest, TheFrameRateMeterReadsZeroUntilItsFirstMeasurementOverTheWholeRun) {
    SetFrameStep(0.125);
    Boot();
    Step(8);  // one second passes before the meter starts
    auto meter = GameObject::Create("meter")->AddComponent<::FrameRate>();
    EXPECT_EQ(meter->Current(), 0.0f);
    Step();  // first frame of the meter: 1 frame over the whole 1.125 s since start
    EXPECT_FLOAT_EQ(meter->Current(), 1.0f / 1.125f);
    Step(3);  // 0.375 s later: no measurement yet
    EXPECT_FLOAT_EQ(meter->Current(), 1.0f / 1.125f);
    Step();  // 4 frames over 0.5 s
    EXPECT_FLOAT_EQ(meter->Current(), 8.0f);
    EXPECT_FLOAT_EQ(OrvaneFramework::Instance()->GetCurrentFps(), 8.0f);
}

TEST(LogHandlerTest, KeepsTheLastHundredLinesAndForwardsEveryCall) {
    Sys::ScopedLogCapture capture;
    auto previous = Sys::Debug::GetLogHandler();
    auto handler = LogHandler::Install();
    for (int i = 0; i < 105; ++i) Sys::Debug::Log("line " + std::to_string(i));
    Sys::Debug::LogException(Sys::IOException("disk"));
    EXPECT_EQ(handler->Logs().size(), 100u);
    EXPECT_EQ(handler->Logs().front(), "line 5");
    EXPECT_EQ(handler->Logs().back(), "line 104");
    EXPECT_EQ(capture->Count(Sys::LogType::Log), 105);
    EXPECT_TRUE(capture->Contains(Sys::LogType::Exception, "disk"));
    Sys::Debug::SetLogHandler(previous);
}
