#pragma once
// The title area as the program runs it: the program's registrations (AppSetup with the title area, the sound,
// master and network wiring) on the headless engine, the build's shipped data as the shipped-data folder, a
// fresh persistent-data folder, and the local game server in-process on a free port serving the build's sample
// content as its asset host. The client's API settings come from the default profile (whose secret and key are
// the server's); only the address is the test server's.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/codecs/GeneratedResolver.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/VersionConst.h"
#include "app/title/TitleSetup.h"
#include "app/wiring/MasterWiring.h"
#include "app/wiring/NetworkWiring.h"
#include "app/wiring/SoundWiring.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/Api.h"
#include "framework/network/DateManager.h"
#include "framework/network/NetworkModelBase.h"
#include "framework/network/ServerDateTime.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/json/Formatter.h"
#include "tests/framework/network/ApiFixture.h"
#include "tests/support/EngineFixture.h"
#include "tools/devserver/DevServer.h"

namespace TitleTest {

// The audio backend of the tests: plays nothing and records what the players started (sheet and cue).
class RecordingAudio final : public Audio::IAudioBackend {
public:
    void OnPlay(Audio::AudioPlayer& player) override { played.push_back(player.cueSheet + "/" + player.cueName); }
    float LipHeight(const Audio::AudioPlayer&) override { return 0; }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& p : played) n += p == entry;
        return n;
    }
    std::vector<std::string> played;
};

class TitleFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        _bootInSetUp = false;
        EngineTest::SetUp();
        Engine::Application::SetVersion(VersionConst::VersionAndroid);
        Engine::Application::SetStreamingAssetsPath(TITLE_TEST_SHIPPED_DATA);
        ApiTest::ResetApi();
        ResetSharedState();
        _audio = std::make_shared<RecordingAudio>();
        Audio::AudioSystem::SetBackend(_audio);
        auto settings = DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath);
        settings.ContentFolder = std::string(TITLE_TEST_ASSET_HOST);
        _server = std::make_unique<DevServer::Server>(std::move(settings), Temp().Str());
        _server->Start();
        // The program's registrations (app/main.cpp).
        GeneratedResolver::Register();
        AppSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json", {TitleSetup::Register});
        SoundWiring::Install();
        MasterWiring::Install();
        NetworkWiring::Install();
    }
    void TearDown() override {
        EngineTest::TearDown();
        _server.reset();
        Audio::AudioSystem::SetBackend(nullptr);
        Orvane::Network::NetworkModelBase::Services() = {};
        Orvane::Network::NetworkModelBase::ResetApiRequests();
        Orvane::Network::DateManager::Instance().Reset();
        Orvane::Network::ServerDateTime::Reset();
        SoundServices::Reset();
        Json::SetDefaultResolver(nullptr);
        Json::ResolverRegistry::Unregister(GeneratedResolver::TypeName);
        ApiTest::ResetApi();
        ResetSharedState();
    }
    // What lives for the whole process and a test must not inherit.
    static void ResetSharedState() {
        RuntimeData::Instance().ServerInfo = ServerInfoData{};
        RuntimeData::Instance().IsDownload = false;
        Assets::Addressables::ResetForTests();
        using Orvane::AddressableAssets::AddressablesUtility;
        AddressablesUtility::RuntimeUrl = Sys::NullableString();
        AddressablesUtility::BuildNumber = "000";
        AddressablesUtility::CatalogKey = Sys::NullableString();
    }

    // Boots the program's first scene; the API client then talks to the test server.
    void BootProgram() {
        Boot("Logo");
        Orvane::Network::Api::BaseUri = _server->BaseUrl();
    }
    // Frames (with a short sleep each, for the server's and the workers' threads) until the condition holds or
    // `seconds` of wall time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // A full-screen click: the press in the next frame, the release (and the click) in the frame after.
    static void InjectPress() { Engine::Input::InjectPress(0, {540, 960}); }
    static void InjectRelease() { Engine::Input::InjectRelease(0, {540, 960}); }

    std::shared_ptr<RecordingAudio> _audio;
    std::unique_ptr<DevServer::Server> _server;
};

}  // namespace TitleTest
