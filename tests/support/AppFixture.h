#pragma once
// The program as it runs, for the tests of its screens: the one fixture that boots it. Its options (AppOptions,
// from the test class's ProgramOptions()) say how.
//
// Through the title (the default): the program's own registrations (ProgramSetup, the same call app/main.cpp
// makes) on the headless engine, the build's shipped data as the shipped-data folder and a fresh
// persistent-data folder of the test's own, and the local game server in-process on a free port with its game
// endpoints, the build's sample content as its asset host and the master tables as its archive (under the server
// information's key). The API client takes the test server profile (content/settings/devserver-profile.json) at
// the framework's start-up, with the test server's address. A test boots the program (BootProgram), which comes
// in at the logo and through the title as a player does.
//
// Straight into a scene (ThroughTitle false): the registrations of the areas the options name, the sound wiring
// and the effect templates, booted at set-up into the logo's empty screen on the manual clock at 60 frames a
// second, with the device clock (and so the server's) following it; the build's shipped local texts and the
// options' cue sheets in the test's own shipped-data folder, a recording audio backend; the call queue keeps the
// test's services (a test dialog a test answers, the test's result texts, a scene log); the program's master
// wiring for the test's length; the master tables stored where the loader looks first and loaded, and the server
// playing by the same tables; a new player signed in through the endpoint wrappers (her server state is the
// test's to seed); the local texts and the internal cue sheets loaded, the ad service started and the empty
// Title shown. A test seeds what it needs, then EnterScene changes from the Title to its scene and waits until
// the scene is ready. Frames are stepped with a short sleep each while real I/O (loopback HTTP, the workers)
// completes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Server/Models/Models.h"
#include "app/common/scenes/AppSetup.h"
#include "app/common/scenes/SceneConst.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Component.h"
#include "platform/json/Formatter.h"
#include "platform/rx/Subscription.h"
#include "platform/tasks/Task.h"
#include "tests/framework/network/QueueTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"
#include "tools/mastertool/MasterTool.h"

namespace WiringTest {
class MasterWiringScope;
}

namespace TestSupport {

// The audio backend of the app tests: plays nothing and records every start of a player: its cue sheet and cue,
// the sound service's track (-1 when the player is none of its tracks) and the engine's game time.
class RecordingAudio final : public Audio::IAudioBackend {
public:
    static constexpr int AnyTrack = -2;
    struct Played {
        std::string sheet;
        std::string cue;
        int track = -1;
        double at = 0;
        std::string Entry() const { return sheet + "/" + cue; }
    };
    void OnPlay(Audio::AudioPlayer& player) override;
    float LipHeight(const Audio::AudioPlayer&) override { return 0; }
    // Starts from the `from`-th record on of an entry: "sheet/cue", or a cue on any sheet; on any track or on one.
    int Count(const std::string& entry, std::size_t from = 0, int track = AnyTrack) const;
    // The game time of the first start of the entry, or a negative number.
    double FirstAt(const std::string& entry) const;
    std::vector<Played> played;

private:
    static bool Matches(const Played& played, const std::string& entry);
};

// A cue sheet the straight road writes into the test's shipped-data folder: its cues, with a wave bank beside it
// or not.
struct ShippedSheet {
    std::string name;
    std::vector<std::string> cues;
    bool awb = true;
};

struct AppOptions {
    // Through the title (the program's road), or straight into a scene.
    bool ThroughTitle = true;
    // The straight road's registrations (the areas of the scenes a test enters).
    std::vector<AppSetup::AreaRegistration> Areas;
    // The master tables: the build's sample master data, or the test class's MasterTables().
    bool TestTables = false;
    // A new player signed in at set-up, whose server state the test seeds (the straight road only).
    bool SeededPlayer = false;
    // The straight road's shipped cue sheets.
    std::vector<ShippedSheet> ShippedSounds;
    // The straight road's display language.
    int Language = LmrConst::LangEn;
};

class AppFixture : public EngineTest {
protected:
    AppFixture();
    ~AppFixture() override;

    void SetUp() override;
    void TearDown() override;

    // How the test class boots the program (the program's road by default).
    virtual AppOptions ProgramOptions() const { return {}; }
    // The test's master tables (TestTables): by default the sample tables of the source tree. A test class may
    // change them.
    virtual std::vector<MasterTool::TableFile> MasterTables();
    // A sample table source of the repository as text, for a test class to change.
    static std::string SampleSource(const std::string& file);

    // ---- Through the title ----
    // The server's settings of these tests: the source tree's file with the build's sample content as the asset
    // host and the sample master data as the archive.
    DevServer::DevServerSettings ServerSettings() const;
    // Starts the server (again, on a new port) with these settings, serving the master tables encrypted under
    // `archiveKey` (by default the server information's master-data key, the one the client will use); call
    // before BootProgram. The game state lives on across restarts.
    void StartServer(DevServer::DevServerSettings settings, std::optional<std::string> archiveKey = std::nullopt);
    // The program's registrations and the test profile (SetUp calls it once).
    void InstallProgram();
    // Boots the program's first scene (the logo).
    void BootProgram();
    // The next start of the program on the same data folder: the engine reset, the process-wide state the
    // program would not have, the registrations again, then the boot. The game server keeps its state.
    void RestartProgram();

    // ---- Straight into a scene ----
    // The program's start before the master data and the sign-in: the registrations and the logo's empty screen.
    // A test class may put a backend in place first.
    virtual void BootEngine();
    // Runs once the player has signed in, before the local texts and the Title.
    virtual void AfterSignIn() {}
    // The framework's start-up road with the test profile; the address is the test server's.
    void ApplyProfile();
    // A new player's first steps: a session, the sign-up and the login.
    void SignIn();
    // Frames until the scene has been ready for three frames.
    void Settle();
    // Changes from the Title to the scene as the game does and waits until it is ready, its start-up calls are
    // answered and its fade has gone; the server's records of the test start at `_enteredAt`, the sounds at
    // `_audioAtEnter`.
    void EnterScene(SceneConst::Scene scene);
    std::vector<std::string> PathsSinceEnter() const { return ReceivedPaths(_enteredAt); }

    // ---- The server and the player ----
    // Frames (RunUntil) until the task completes; throws after `seconds` of wall time.
    template <class T>
    T Await(Tasks::Task<T> task, double seconds = 30) {
        EXPECT_TRUE(RunUntil([&task] { return task.IsCompleted(); }, seconds)) << "the task did not complete in time";
        if (!task.IsCompleted()) throw std::runtime_error("timeout");
        return task.GetResult();
    }
    static RuntimeData& Store() { return RuntimeData::Instance(); }
    std::int32_t UserId() const { return Store().UserData.User()->UserId; }
    // Edits the signed-in player's state on the server.
    void Seed(const std::function<void(DevServer::GameUser&)>& edit) { _game->EditUserForTest(UserId(), edit); }
    // The signed-in player's state on the server (a copy).
    std::shared_ptr<DevServer::GameUser> ServerUser() const { return _game->FindUser(UserId()); }
    static ::Server::Models::UserLevelItem LevelItem(std::int32_t itemId, std::int32_t level, std::int32_t limitOver = 0);
    // The paths of the calls the server received, oldest first (from the `from`-th on), and how often one came.
    std::vector<std::string> ReceivedPaths(std::size_t from = 0) const;
    std::size_t ReceivedCount() const { return _server->Received().size(); }
    int Calls(const std::string& path) const;
    // The body of the last call to `path`, and the bodies of the calls to `path` from the `from`-th call on.
    template <class T>
    T LastBody(const std::string& path) const {
        const auto received = _server->Received();
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (it->Path == path) return Json::Deserialize<T>(it->Json, DevServer::Resolver());
        ADD_FAILURE() << "no call to " << path;
        return T{};
    }
    template <class T>
    std::vector<T> Bodies(const std::string& path, std::size_t from = 0) const {
        std::vector<T> bodies;
        const auto received = _server->Received();
        for (std::size_t i = from; i < received.size(); ++i)
            if (received[i].Path == path) bodies.push_back(Json::Deserialize<T>(received[i].Json, DevServer::Resolver()));
        return bodies;
    }
    // Runs frames until the server has received `count` calls from the `from`-th on and the client has taken
    // every answer.
    void RunUntilReceived(std::size_t from, std::size_t count);
    // The next protocol call fails with this server code; the test dialog answers it with the given button.
    void FailNext(int resultCode, Orvane::Network::DialogButtonType answer = Orvane::Network::DialogButtonType::Decision);

    // ---- Touches ----
    // A press in this frame and its release in the next.
    void Press(Engine::Vector2 point, int pointer = 0);
    // The centre of a widget's rectangle on the screen.
    static Engine::Vector2 ScreenCentre(const Engine::Component& widget);

    // What lives for the whole process and a test must not inherit (the runtime store, the asset system's
    // catalog state, the API client's settings).
    static void ResetSharedState();

    AppOptions _options;
    std::shared_ptr<RecordingAudio> _audio;
    std::string _archive;  // the served archive (in the test's folder)
    std::unique_ptr<DevServer::GameState> _game;  // outlives the server that calls it
    std::unique_ptr<DevServer::Server> _server;
    // The straight road's call-queue services.
    std::shared_ptr<ApiTest::TestDialog> _dialog;
    std::shared_ptr<ApiTest::TestResultCodes> _codes;
    ApiTest::SceneLog _scenes;
    std::vector<int> _resultCodes;  // the result codes announced by the call queue, in order
    std::size_t _enteredAt = 0;
    std::size_t _audioAtEnter = 0;

private:
    void SetUpThroughTitle();
    void SetUpStraight();
    void TearDownThroughTitle();
    void TearDownStraight();
    std::vector<MasterTool::TableFile> Tables();
    void WriteShippedData() const;
    void LoadTables(const std::vector<MasterTool::TableFile>& tables);

    Rx::Subscription _resultCodeSubscription;
    std::unique_ptr<WiringTest::MasterWiringScope> _wiring;
};

}  // namespace TestSupport
