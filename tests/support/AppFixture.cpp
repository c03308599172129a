#include "tests/support/AppFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/codecs/GeneratedResolver.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/VersionConst.h"
#include "app/program/ProgramSetup.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/FrameworkSettings.h"
#include "framework/OrvaneFramework.h"
#include "framework/ServerProfile.h"
#include "framework/network/Api.h"
#include "framework/network/DateManager.h"
#include "framework/network/NetworkModelBase.h"
#include "framework/network/ServerDateTime.h"
#include "platform/assets/Addressables.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/json/Formatter.h"
#include "tools/mastertool/MasterTool.h"

namespace TestSupport {

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Orvane::ServerProfile TestProfile() {
    auto settings = Orvane::FrameworkSettings::Parse(
        ReadText(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/settings/devserver-profile.json"));
    if (!settings || !settings->CurrentProfile) throw std::runtime_error("the test server profile is missing");
    return *settings->CurrentProfile;
}

void ResetApiSettings() {
    using Orvane::Network::Api;
    Api::PlatformId = nullptr;
    Api::BaseUri.clear();
    Api::HashSecret.clear();
    Api::UseEncrypt = true;
    Api::DefaultTemporaryCryptoKey.clear();
    Api::TimeoutSeconds = 10;
    Api::ClientVersion.clear();
    Api::AssetBundleVersionHash = nullptr;
    Api::SessionId = nullptr;
    Api::TemporaryCommonKey = nullptr;
    Api::SetMasterDataVersionHash(nullptr);
}

}  // namespace

void RecordingAudio::OnPlay(Audio::AudioPlayer& player) {
    const std::string entry = player.cueSheet + "/" + player.cueName;
    played.push_back(entry);
    timeline.push_back({entry, Engine::Time::TimeAsDouble()});
}

int RecordingAudio::Count(const std::string& entry) const {
    int n = 0;
    for (const auto& p : played) n += p == entry;
    return n;
}

double RecordingAudio::FirstAt(const std::string& entry) const {
    for (const auto& p : timeline)
        if (p.Entry == entry) return p.At;
    return -1;
}

void AppFixture::SetUp() {
    _bootInSetUp = false;
    EngineTest::SetUp();
    Engine::Application::SetVersion(VersionConst::VersionAndroid);
    Engine::Application::SetStreamingAssetsPath(std::string(CLIENT_BINARY_DIR) + "/streaming");
    ResetApiSettings();
    ResetSharedState();
    _audio = std::make_shared<RecordingAudio>();
    Audio::AudioSystem::SetBackend(_audio);
    StartServer(ServerSettings());
    InstallProgram();
}

void AppFixture::TearDown() {
    // The engine first: its reset closes the client's kept-alive connections, so the server stops at once.
    EngineTest::TearDown();
    _server.reset();
    _game.reset();
    Audio::AudioSystem::SetBackend(nullptr);
    Orvane::Network::NetworkModelBase::Services() = {};
    Orvane::Network::NetworkModelBase::ResetApiRequests();
    Orvane::Network::NetworkModelBase::IsChangingScene = false;
    Orvane::Network::DateManager::Instance().Reset();
    Orvane::Network::ServerDateTime::Reset();
    SoundServices::Reset();
    Json::SetDefaultResolver(nullptr);
    Json::ResolverRegistry::Unregister(GeneratedResolver::TypeName);
    ResetApiSettings();
    ResetSharedState();
}

DevServer::DevServerSettings AppFixture::ServerSettings() const {
    auto settings = DevServer::DevServerSettings::Load(std::string(CLIENT_SOURCE_DIR) + "/" +
                                                       DevServer::DevServerSettings::DefaultPath);
    settings.ContentFolder = std::string(CLIENT_BINARY_DIR) + "/assethost";
    settings.MasterDataArchive = _archive;
    return settings;
}

void AppFixture::StartServer(DevServer::DevServerSettings settings, std::optional<std::string> archiveKey) {
    _server.reset();
    // The build's sample tables, as the archive the server information's key opens (the local game server's
    // executable serves them the same way).
    const MasterData::Bytes zip =
        MasterTool::ReadFileBytes(std::string(CLIENT_BINARY_DIR) + "/content/masterdata/sample_master_data.zip");
    const Sys::NullableString key = archiveKey                ? Sys::NullableString(*archiveKey)
                                    : settings.ServerInfo ? settings.ServerInfo->MasterCryptoKey
                                                          : Sys::NullableString();
    _archive = (Temp().Path() / "served_master_data").string();
    {
        const MasterData::Bytes archive = MasterTool::Encrypt(zip, key);
        std::ofstream out(_archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    }
    settings.MasterDataArchive = _archive;
    if (!_game) _game = std::make_unique<DevServer::GameState>(DevServer::GameTables::FromFiles(MasterTool::ReadZip(zip)));
    _server = std::make_unique<DevServer::Server>(std::move(settings), Temp().Str());
    _game->Register(*_server);
    _server->Start();
}

void AppFixture::InstallProgram() {
    ProgramSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json");
    // After the framework's start-up has applied the settings file's profile: the test profile at the test
    // server's address.
    Engine::PlayerLoop::AddAfterSceneLoadHook([this] {
        Orvane::ServerProfile profile = TestProfile();
        profile.BaseUri = _server->BaseUrl();
        Orvane::OrvaneFramework::SetServerProfile(std::make_shared<const Orvane::ServerProfile>(std::move(profile)));
    });
}

void AppFixture::BootProgram() { Boot("Logo"); }

void AppFixture::RestartProgram() {
    const std::string persistent = Engine::Application::PersistentDataPath();
    Engine::PlayerLoop::Shutdown();
    ResetSharedState();
    Orvane::Network::NetworkModelBase::ResetApiRequests();
    Orvane::Network::DateManager::Instance().Reset();
    Orvane::Network::ServerDateTime::Reset();
    Json::ResolverRegistry::Unregister(GeneratedResolver::TypeName);
    Engine::Application::SetPersistentDataPath(persistent);
    InstallProgram();
    BootProgram();
}

std::vector<std::string> AppFixture::ReceivedPaths() const {
    std::vector<std::string> paths;
    for (const auto& r : _server->Received()) paths.push_back(r.Path);
    return paths;
}

int AppFixture::Calls(const std::string& path) const {
    int n = 0;
    for (const auto& r : _server->Received()) n += r.Path == path;
    return n;
}

void AppFixture::ResetSharedState() {
    RuntimeData& store = RuntimeData::Instance();
    store.Clear();
    store.NewsObjects.Clear();
    store.News.Clear();
    store.ServerInfo = ServerInfoData{};
    store.IsDownload = false;
    Assets::Addressables::ResetForTests();
    using Orvane::AddressableAssets::AddressablesUtility;
    AddressablesUtility::RuntimeUrl = Sys::NullableString();
    AddressablesUtility::BuildNumber = "000";
    AddressablesUtility::CatalogKey = Sys::NullableString();
}

}  // namespace TestSupport
