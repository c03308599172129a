#pragma once
// An engine with the local game server on a free port and the API client configured from the test server
// profile (content/settings/devserver-profile.json), whose secret and key match the server's settings file.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/codecs/GeneratedResolver.h"
#include "framework/FrameworkSettings.h"
#include "framework/OrvaneFramework.h"
#include "framework/ServerProfile.h"
#include "framework/network/Api.h"
#include "tests/support/EngineFixture.h"
#include "tools/devserver/DevServer.h"

namespace ApiTest {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test server profile: a framework settings file whose current profile matches the server's settings.
inline Orvane::ServerProfile LoadProfile() {
    auto settings = Orvane::FrameworkSettings::Parse(ReadText("content/settings/devserver-profile.json"));
    if (!settings || !settings->CurrentProfile) throw std::runtime_error("the test server profile is missing");
    return *settings->CurrentProfile;
}

inline void ResetApi() {
    using Orvane::Network::Api;
    namespace R = Orvane::Network::Resolvers;
    Api::PlatformId = nullptr;
    Api::BaseUri.clear();
    Api::HashSecret.clear();
    Api::UseEncrypt = true;
    Api::DefaultTemporaryCryptoKey.clear();
    Api::TimeoutSeconds = 10;
    Api::ConnectTimeoutSeconds = 10;
    Api::LowSpeedBytesPerSecond = 1;
    Api::LowSpeedTimeSeconds = 30;
    Api::MaxResponseBytes = Api::DefaultMaxResponseBytes;
    Api::ClientVersion.clear();
    Api::AssetBundleVersionHash = nullptr;
    Api::SessionId = nullptr;
    Api::TemporaryCommonKey = nullptr;
    Api::SetMasterDataVersionHash(nullptr);
    Api::CryptographicResolver = R::DefaultApiCryptographicResolver::Instance();
    Api::RequestHashResolver = R::DefaultRequestHashResolver::Instance();
    Api::RequestHeaderResolver = R::DefaultRequestHeaderResolver::Instance();
    Api::RequestBodyResolver = R::DefaultRequestBodyResolver::Instance();
    Api::ResponseResolver = R::DefaultResponseResolver::Instance();
}

inline void InstallModelResolver() {
    static const Json::CompositeResolver chain({&GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
    static const auto shared = std::shared_ptr<const Json::IJsonFormatterResolver>(&chain, [](auto*) {});
    Json::SetDefaultResolver(shared);
}

class ApiFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameStep(0.001);
        InstallModelResolver();
        ResetApi();
        StartServer(DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath));
        ApplyProfile(LoadProfile());
    }
    void TearDown() override {
        // The engine first: its reset closes the client's kept-alive connections, so the server stops at once.
        EngineTest::TearDown();
        _server.reset();
        ResetApi();
    }

    void StartServer(DevServer::DevServerSettings settings) {
        _server.reset();
        _server = std::make_unique<DevServer::Server>(std::move(settings), Temp().Str());
        _server->Start();
    }

    // The framework's start-up road with the test profile; the address is the test server's.
    void ApplyProfile(Orvane::ServerProfile profile) {
        profile.BaseUri = _server->BaseUrl();
        Orvane::OrvaneFramework::SetServerProfile(std::make_shared<const Orvane::ServerProfile>(std::move(profile)));
        ASSERT_EQ(Orvane::Network::Api::BaseUri, _server->BaseUrl());
    }

    // Runs frames until the task completes (at most `seconds` of wall time).
    template <class T>
    T Await(Tasks::Task<T> task, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_TRUE(task.IsCompleted()) << "the task did not complete in time";
        if (!task.IsCompleted()) throw std::runtime_error("timeout");
        return task.GetResult();
    }

    // Makes a session as the title does: the answer's id and key become the client's.
    void MakeSession() {
        using Orvane::Network::Api;
        Api::SessionId = nullptr;
        Api::TemporaryCommonKey = nullptr;
        auto r = Await(Api::Post<Server::Models::MakeSessionResponse>("/app/make_session"));
        ASSERT_FALSE(r.Error) << r.Error->Message;
        ASSERT_TRUE(r.Data);
        Api::SessionId = r.Data->SessionId;
        Api::TemporaryCommonKey = r.Data->TemporaryCommonKey;
    }

    std::unique_ptr<DevServer::Server> _server;
};

}  // namespace ApiTest
