/*
 * Runs a test of the app against an in-process game server, on one of two roads picked by the
 * options SetUp stores. On the title road set-up ends with the registrations and the test boots
 * the program itself; on the straight road set-up boots, loads the tables, optionally signs a
 * player in and stops at an empty Title. Both point the API client at the running server's
 * address, so the server starts before the profile is applied. Services, stores and API settings
 * are process-wide, which is why each teardown undoes its own road's set-up by hand.
 */
#include "tests/support/AppFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/ads/AdMobManager.h"
#include "app/api/BasicAPI.h"
#include "app/api/LoginAPI.h"
#include "app/codecs/GeneratedResolver.h"
#include "app/common/scenes/SceneManager.h"
#include "app/common/sound/SoundManager.h"
#include "app/common/sound/SoundServices.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/VersionConst.h"
#include "app/master/MasterManager.h"
#include "app/program/ProgramSetup.h"
#include "app/wiring/SoundWiring.h"
#include "framework-addressables/AddressablesUtility.h"
#include "framework/FrameworkSettings.h"
#include "framework/OrvaneFramework.h"
#include "framework/SceneBase.h"
#include "framework/ServerProfile.h"
#include "framework/network/Api.h"
#include "framework/network/DateManager.h"
#include "framework/network/NetworkModelBase.h"
#include "framework/network/ServerDateTime.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/CueBank.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Find.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/json/Formatter.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/framework/MasterDataTestSupport.h"
#include "tests/framework/network/ApiFixture.h"
#include "tests/support/CleanStart.h"
#include "tools/mastertool/MasterTool.h"

namespace TestSupport {

namespace {

using Orvane::Network::NetworkModelBase;
using Orvane::Network::SceneId;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns a copy, so the caller can put the test server's address in without touching the parsed
// settings. Throws when the file does not parse or names no current profile.
Orvane::ServerProfile TestProfile() {
    auto settings = Orvane::FrameworkSettings::Parse(
        ReadText(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/settings/devserver-profile.json"));
    if (!settings || !settings->CurrentProfile) throw std::runtime_error("the test server profile is missing");
    return *settings->CurrentProfile;
}

// These are static members of Api and outlive a test. The title road clears them before it starts
// and again when it ends, so neither an earlier test's session nor its keys carry over.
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
    // Stays -1 when there is no sound service yet or when the player is not one of its tracks, so
    // such a start is still recorded.
    int track = -1;
    // The sound service that plays it, looked up without making one.
    if (auto sound = Engine::FindObjectOfType<SoundManager>(true))
        for (int i = 0; i < sound->TrackCount(); ++i)
            if (sound->Track(i).Get() == &player) track = i;
    played.push_back({player.cueSheet, player.cueName, track, Engine::Time::TimeAsDouble()});
}

// A slash in the entry decides the comparison: "bgm/theme" has to equal sheet and cue together,
// while "theme" matches that cue on whichever sheet it was played from.
bool RecordingAudio::Matches(const Played& played, const std::string& entry) {
    return entry.find('/') == std::string::npos ? played.cue == entry : played.Entry() == entry;
}

// Passing -1 as the track counts only the starts outside the sound service's tracks, which is why
// AnyTrack has a different value. A `from` at or past the end of the records gives 0.
int RecordingAudio::Count(const std::string& entry, std::size_t from, int track) const {
    int n = 0;
    for (std::size_t i = from; i < played.size(); ++i)
        n += Matches(played[i], entry) && (track == AnyTrack || played[i].track == track);
    return n;
}

double RecordingAudio::FirstAt(const std::string& entry) const {
    for (const auto& p : played)
        if (Matches(p, entry)) return p.at;
    return -1;
}

AppFixture::AppFixture() = default;
AppFixture::~AppFixture() = default;

void AppFixture::SetUp() {
    // Read here and not in the constructor, because a virtual call made there would not reach the
    // test class's override. TearDown branches on this stored copy, so both ends of a test take
    // the same road.
    _options = ProgramOptions();
    _bootInSetUp = false;
    if (_options.ThroughTitle)
        SetUpThroughTitle();
    else
        SetUpStraight();
}

void AppFixture::TearDown() {
    if (_options.ThroughTitle)
        TearDownThroughTitle();
    else
        TearDownStraight();
}

std::string AppFixture::SampleSource(const std::string& file) {
    return ReadText(MasterDataTest::SampleSource("archive/" + file));
}

std::vector<MasterTool::TableFile> AppFixture::MasterTables() { return MasterDataTest::SampleTables(); }

// Gives the straight road its tables as parsed files. StartServer makes the same choice for the
// title road, but keeps the zip bytes because it has to encrypt them.
std::vector<MasterTool::TableFile> AppFixture::Tables() {
    if (_options.TestTables) return MasterTables();
    return MasterTool::ReadZip(
        MasterTool::ReadFileBytes(std::string(CLIENT_BINARY_DIR) + "/content/masterdata/sample_master_data.zip"));
}

// ---- Through the title ---------------------------------------------------------------------------------------------

void AppFixture::SetUpThroughTitle() {
    EngineTest::SetUp();
    // SignIn belongs to the straight road, so the option would have no effect here; the assertion
    // stops set-up instead of letting a test wait for a player who is not there.
    ASSERT_FALSE(_options.SeededPlayer) << "through the title the program signs its own player up";
    Engine::Application::SetVersion(VersionConst::VersionAndroid);
    Engine::Application::SetStreamingAssetsPath(std::string(CLIENT_BINARY_DIR) + "/streaming");
    ResetApiSettings();
    ResetSharedState();
    _audio = std::make_shared<RecordingAudio>();
    Audio::AudioSystem::SetBackend(_audio);
    // Runs before InstallProgram, and has to be done before the boot: the hook installed there
    // asks `_server` for its address.
    StartServer(ServerSettings());
    InstallProgram();
}

void AppFixture::TearDownThroughTitle() {
    // The engine first: its reset closes the client's kept-alive connections, so the server stops at once.
    EngineTest::TearDown();
    // Destroyed before `_game`, because the game state has registered itself on the server.
    // Resetting an empty pointer does nothing, so this also holds when set-up stopped before the
    // server was made.
    _server.reset();
    _game.reset();
    Audio::AudioSystem::SetBackend(nullptr);
    NetworkModelBase::Services() = {};
    NetworkModelBase::ResetApiRequests();
    NetworkModelBase::IsChangingScene = false;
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
    // Still empty on the first call from set-up, since StartServer chooses the path only
    // afterwards. StartServer overwrites this field in any case, so a test need not fill it in.
    settings.MasterDataArchive = _archive;
    return settings;
}

// Builds the zip, encrypts it, writes it to the test's folder and starts a new server on it. The
// tables are read afresh on each call, whereas the game state is built only on the first one:
// tables changed between two calls reach the served archive but not `_game`.
void AppFixture::StartServer(DevServer::DevServerSettings settings, std::optional<std::string> archiveKey) {
    // The old server goes first, so that it is no longer running while the archive file it serves
    // is rewritten.
    _server.reset();
    // The master tables as the archive the server information's key opens (the local game server's executable
    // serves the build's sample tables the same way).
    const MasterData::Bytes zip =
        _options.TestTables
            ? MasterTool::WriteZip(MasterTables())
            : MasterTool::ReadFileBytes(std::string(CLIENT_BINARY_DIR) + "/content/masterdata/sample_master_data.zip");
    // An explicit archiveKey wins, then the key in the settings' server information; without
    // either the key is null. The settings are still intact here and are moved into the server
    // further down.
    const Sys::NullableString key = archiveKey                ? Sys::NullableString(*archiveKey)
                                    : settings.ServerInfo ? settings.ServerInfo->MasterCryptoKey
                                                          : Sys::NullableString();
    _archive = (Temp().Path() / "served_master_data").string();
    {
        // The inner block closes the stream before the server is created, so the whole archive is
        // on disk by the time it can be served.
        const MasterData::Bytes archive = MasterTool::Encrypt(zip, key);
        std::ofstream out(_archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    }
    settings.MasterDataArchive = _archive;
    if (!_game) _game = std::make_unique<DevServer::GameState>(DevServer::GameTables::FromFiles(MasterTool::ReadZip(zip)));
    _server = std::make_unique<DevServer::Server>(std::move(settings), Temp().Str());
    // The endpoints are registered before Start, so the server does not accept a call it has no
    // game state for.
    _game->Register(*_server);
    _server->Start();
}

void AppFixture::InstallProgram() {
    ProgramSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json");
    // After the framework's start-up has applied the settings file's profile: the test profile at the test
    // server's address.
    Engine::PlayerLoop::AddAfterSceneLoadHook([this] {
        // The hook runs during the boot and reads `_server` only then. A server restarted between
        // InstallProgram and BootProgram is therefore picked up with its new port, and there must
        // be a running server at that moment.
        Orvane::ServerProfile profile = TestProfile();
        profile.BaseUri = _server->BaseUrl();
        Orvane::OrvaneFramework::SetServerProfile(std::make_shared<const Orvane::ServerProfile>(std::move(profile)));
    });
}

void AppFixture::BootProgram() { Boot("Logo"); }

// Server, game state and recording backend are left alone, so `_audio->played` and the server's
// received calls go on growing across the restart; take a count beforehand to look at the second
// run alone.
void AppFixture::RestartProgram() {
    // Read before the shutdown and set again before the program is installed, so that the second
    // start finds the files the first one saved.
    const std::string persistent = Engine::Application::PersistentDataPath();
    Engine::PlayerLoop::Shutdown();
    ResetSharedState();
    NetworkModelBase::ResetApiRequests();
    Orvane::Network::DateManager::Instance().Reset();
    Orvane::Network::ServerDateTime::Reset();
    Json::ResolverRegistry::Unregister(GeneratedResolver::TypeName);
    Engine::Application::SetPersistentDataPath(persistent);
    InstallProgram();
    BootProgram();
}

// Shared by set-up, teardown and RestartProgram. The store is emptied along with its news, server
// information and download flag, and the asset settings go back to a null URL, build number "000"
// and a null catalog key.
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

// ---- Straight into a scene -----------------------------------------------------------------------------------------

void AppFixture::SetUpStraight() {
    EngineTest::SetUp();
    // The API client and the local game server, the client configured from the test server profile.
    SetFrameStep(0.001);
    ApiTest::InstallModelResolver();
    ApiTest::ResetApi();
    _server = std::make_unique<DevServer::Server>(DevServer::DevServerSettings::Load(DevServer::DevServerSettings::DefaultPath),
                                                  Temp().Str());
    _server->Start();
    ApplyProfile();
    // The call queue's services: the test's dialog, result texts and scene log.
    _dialog = std::make_shared<ApiTest::TestDialog>();
    _codes = std::make_shared<ApiTest::TestResultCodes>();
    _codes->localTexts = {{"NETWORK_ERROR_MSG", "network"}, {"APP_ERROR_MSG", "error {0}"},
                          {"BTN_RETRY", "retry"}, {"BTN_TITLE", "title"}, {"BTN_OK", "OK"},
                          {"MAINTENANCE_TITLE", "m"}, {"MAINTENANCE_BODY", "m"},
                          {"MAINTENANCE_NOTICE", "n"}, {"DIALOG_CLOSE", "close"}};
    auto& services = NetworkModelBase::Services();
    services.Dialog = _dialog;
    services.ResultCodes = _codes;
    // A scene change asked for by the call queue is only logged here and loads nothing.
    // CurrentScene answers from `_scenes.current`, which set-up and EnterScene therefore have to
    // keep up to date by hand. The callbacks capture this fixture, and teardown drops them by
    // emptying the services.
    services.ChangeScene = [this](SceneId scene, bool) { _scenes.changes.push_back(scene); };
    services.CurrentScene = [this] { return _scenes.current; };
    services.OpenNotice = [this] { ++_scenes.notices; };
    Store().Clear();
    Store().LocalSaveData.Load();
    // Subscribed before the sign-in, so result codes announced during set-up are in `_resultCodes`
    // as well. A test that wants only its own should note the size first.
    _resultCodeSubscription =
        NetworkModelBase::OnResultCode().Subscribe([this](const int& code) { _resultCodes.push_back(code); });

    StartClean();
    BootEngine();
    SetFrameStep(1.0 / 60.0);
    FollowEngineClock();
    Store().LocalSaveData.OptionSettings().LanguageType.SetValue(_options.Language);
    // The program's master wiring, put back whole when the test ends (a later test's scene would otherwise look
    // its resources up in this test's tables).
    _wiring = std::make_unique<WiringTest::MasterWiringScope>(MasterManager::Instance());
    // Also creates `_game` and registers it on the server, so the sign-in, Seed and ServerUser can
    // work only after this line. AfterSignIn below is called even when SeededPlayer is false and
    // nobody has signed in.
    LoadTables(Tables());
    if (_options.SeededPlayer) SignIn();
    AfterSignIn();

    // What the logo screen loads: the shipped local texts and the shipped cue sheets; the ad service; the Title.
    ASSERT_TRUE(Await(MasterManager::Instance().InitializeLocalAsync()));
    Await(SoundManager::Instance()->InitInternalCueSheets());
    AdMobManager::Instance()->Initialize();
    // Set by hand before the change, because the service that reports the current scene to the
    // call queue reads this field and not the scene manager.
    _scenes.current = SceneId::Title;
    SceneManager::Instance()->ChangeScene(SceneConst::Scene::Title, true);
    Settle();
    ASSERT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
}

void AppFixture::TearDownStraight() {
    LmrUtils::ResetForTests();
    _wiring.reset();
    // The subscription's callback captures this fixture, so it is ended here, as are the service
    // callbacks below, before the fixture is destroyed.
    _resultCodeSubscription.Dispose();
    Store().Clear();
    NetworkModelBase::Services() = {};
    NetworkModelBase::ResetApiRequests();
    NetworkModelBase::IsChangingScene = false;
    Orvane::Network::DateManager::Instance().Reset();
    Orvane::Network::ServerDateTime::Reset();
    // The engine first: its reset closes the client's kept-alive connections, so the server stops at once.
    EngineTest::TearDown();
    _server.reset();
    ApiTest::ResetApi();
    _game.reset();
    Audio::AudioSystem::SetBackend(nullptr);
    SoundServices::Reset();
    Engine::PlayerPrefs::DeleteAll();
}

// The shipped files, the audio backend and the registrations all have to be in place before Boot,
// which starts the program on them. An override that replaces this method has to keep that order
// and must leave `_audio` set, since EnterScene reads it.
void AppFixture::BootEngine() {
    Engine::Screen::SetSize(1080, 1920);
    WriteShippedData();
    _audio = std::make_shared<RecordingAudio>();
    Audio::AudioSystem::SetBackend(_audio);
    SoundWiring::Install();
    AppSetup::Install(std::string(CLIENT_SOURCE_DIR) + "/content/settings/FrameworkSettings.json");
    // A null entry in the areas is skipped.
    for (AppSetup::AreaRegistration area : _options.Areas)
        if (area) area();
    Boot(SceneConst::Name(SceneConst::Scene::Logo));
    // The framework's start-up applied the settings' profile: the client talks to the test's server.
    ApplyProfile();
}

void AppFixture::WriteShippedData() const {
    // The build's shipped master data (the local texts).
    const auto shipped = std::filesystem::path(Engine::Application::StreamingAssetsPath());
    std::filesystem::create_directories(shipped / "MasterData");
    // Copied into the test's own folder, so that the cue sheets written below do not end up in the
    // build's output. Files already there are overwritten instead of raising an error.
    std::filesystem::copy(std::filesystem::path(CLIENT_BINARY_DIR) / "streaming" / "MasterData", shipped / "MasterData",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The cue sheets, under the build's sound key.
    const std::string key = ReadText(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/settings/sound.key");
    const auto folder = shipped / "Sounds";
    for (const ShippedSheet& sheet : _options.ShippedSounds) {
        std::vector<Audio::BankCue> bankCues;
        // Cues of one sheet get identical data and differ only by name, which is enough because
        // the recording backend plays nothing and notes names.
        for (const auto& cue : sheet.cues) bankCues.push_back({cue, 300, sheet.awb, {1, 2, 3, 4}});
        // Without a wave bank an empty path is passed in its place. The key is cut at the first
        // line break, so a file holding "abc\r\n" gives "abc"; with no line break find_first_of
        // returns npos and substr keeps the whole text.
        Audio::WriteBankFiles(folder / (sheet.name + ".acb"), sheet.awb ? folder / (sheet.name + ".awb") : std::filesystem::path(),
                              bankCues, 44100, key.substr(0, key.find_first_of("\r\n")));
    }
}

void AppFixture::ApplyProfile() {
    Orvane::ServerProfile profile = ApiTest::LoadProfile();
    profile.BaseUri = _server->BaseUrl();
    Orvane::OrvaneFramework::SetServerProfile(std::make_shared<const Orvane::ServerProfile>(std::move(profile)));
    // Checks that the framework really handed the address on to the API client; otherwise the
    // calls would go to the address in the profile file.
    ASSERT_EQ(Orvane::Network::Api::BaseUri, _server->BaseUrl());
}

void AppFixture::LoadTables(const std::vector<MasterTool::TableFile>& tables) {
    // The master data as the app loads them (an archive of the tables, stored where the loader looks first), and
    // a game server playing by the same tables.
    MasterDataTest::ScopedMasterSettings::Apply();
    // Has to be written before InitializeAsync, which reads the archive from this path.
    MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(), MasterDataTest::Archive(tables, ""));
    ASSERT_TRUE(Await(MasterManager::Instance().InitializeAsync()));
    LmrUtils::InitBattleConst();
    LmrUtils::InitLimitOverInfos();
    auto game = std::make_unique<DevServer::GameState>(DevServer::GameTables::FromFiles(tables));
    // The new state is registered before it takes the place of `_game`, so on a second call the
    // old state is destroyed only after the server has been given the new one.
    game->Register(*_server);
    _game = std::move(game);
}

// The three steps build on each other. Each ASSERT returns from this method, so a failed session
// or sign-up is reported by itself and the later calls are not made.
void AppFixture::SignIn() {
    BasicAPI basic;
    ASSERT_TRUE(Await(basic.MakeSession()));
    LoginAPI login;
    ASSERT_TRUE(Await(login.TitleSignIn()).first);
    ASSERT_TRUE(Await(login.TitleLogin()).first);
}

void AppFixture::Settle() {
    // Counts consecutive ready frames and falls back to 0 on a frame that is not ready: ready,
    // ready, changing, ready, ready, ready counts 1, 2, 0, 1, 2, 3 and ends there. One ready frame
    // is not enough, since a scene may start another change right after. The assertion catches the
    // case where RunUntil gave up first.
    int quiet = 0;
    RunUntil([&] {
        quiet = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized() ? quiet + 1 : 0;
        return quiet >= 3;
    });
    ASSERT_GE(quiet, 3) << "the scene did not settle";
}

void AppFixture::EnterScene(SceneConst::Scene scene) {
    // Both marks are taken before the change, so PathsSinceEnter includes the calls the scene
    // makes while starting up. A test that wants only its own calls takes ReceivedCount() after
    // this method returns.
    _enteredAt = ReceivedCount();
    _audioAtEnter = _audio->played.size();
    SceneManager::Instance()->ChangeScene(scene, true);
    // The cast relies on SceneId and SceneConst::Scene giving a scene the same number; a scene
    // added to one has to be added to the other with that number.
    _scenes.current = static_cast<SceneId>(static_cast<int>(scene));
    Settle();
    ASSERT_EQ(Orvane::SceneBase::CurrentSceneName(), SceneConst::Name(scene));
    // The scene's start-up calls are over, so that a test reads only the calls it makes.
    ASSERT_TRUE(RunUntil([] { return NetworkModelBase::ApiRequests().empty(); }));
    // The scene's fade has gone.
    SetFrameStep(1.0 / 60.0);
    // At 1/60 of a second a frame, this is about 30 frames.
    StepSeconds(0.5);
}

// ---- The server and the player -------------------------------------------------------------------------------------

::Server::Models::UserLevelItem AppFixture::LevelItem(std::int32_t itemId, std::int32_t level, std::int32_t limitOver) {
    ::Server::Models::UserLevelItem item;
    item.ItemId = itemId;
    item.Level = level;
    // Integer division keeps the digits above the last four: item 120034 gets category 12, and an
    // id below 10000 gets 0.
    item.Category = itemId / 10000;
    item.LimitOver = limitOver;
    return item;
}

std::vector<std::string> AppFixture::ReceivedPaths(std::size_t from) const {
    std::vector<std::string> paths;
    const auto received = _server->Received();
    for (std::size_t i = from; i < received.size(); ++i) paths.push_back(received[i].Path);
    return paths;
}

// Compares the whole path and counts from the start of the current server, so the count begins
// again at 0 after StartServer.
int AppFixture::Calls(const std::string& path) const {
    int n = 0;
    for (const auto& r : _server->Received()) n += r.Path == path;
    return n;
}

void AppFixture::RunUntilReceived(std::size_t from, std::size_t count) {
    // The server can have recorded a call before the client has handled its answer, hence the
    // second condition on an empty queue. With `from` 5 and `count` 2 it waits for a total of 7;
    // more calls than that also pass.
    RunUntil([&] { return ReceivedCount() >= from + count && NetworkModelBase::ApiRequests().empty(); });
    ASSERT_GE(ReceivedCount(), from + count) << "calls received: " << ::testing::PrintToString(ReceivedPaths(from));
}

// Arms the fault and the dialog's answer together, so call it before the action that sends the
// request. It needs the straight road, because `_dialog` is created only there.
void AppFixture::FailNext(int resultCode, Orvane::Network::DialogButtonType answer) {
    DevServer::Fault fault;
    fault.ResultCode = resultCode;
    _server->InjectNext(fault);
    _dialog->answers.push_back(answer);
}

// ---- Touches -------------------------------------------------------------------------------------------------------

void AppFixture::Press(Engine::Vector2 point, int pointer) {
    Engine::Input::InjectPress(pointer, point);
    // The frame between the two injections lets the engine see the pointer held down before it is
    // released.
    Step();
    Engine::Input::InjectRelease(pointer, point);
    Step();
}

Engine::Vector2 AppFixture::ScreenCentre(const Engine::Component& widget) {
    // Layout changes still pending would give an old rectangle, so the canvases are brought up to
    // date before it is read. A rectangle at x 100 with width 50 gives a centre x of 125.
    Engine::Canvas::ForceUpdateCanvases();
    const Engine::Rect r = widget.GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace TestSupport
