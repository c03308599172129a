#pragma once
// The program as it runs, for the tests of its screens: the program's own registrations (ProgramSetup, the same
// call app/main.cpp makes) on the headless engine, the build's shipped data as the shipped-data folder and a
// fresh persistent-data folder of the test's own, and the local game server in-process on a free port with its
// game endpoints, the build's sample content as its asset host and the build's sample master data as its
// archive (under the server information's key). The API client takes the test server profile
// (content/settings/devserver-profile.json) at the framework's start-up, with the test server's address.
// Frames are stepped with a short sleep each while real I/O (loopback HTTP, the workers) completes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/tasks/Task.h"
#include "tests/support/EngineFixture.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/GameServer.h"

namespace TestSupport {

// The audio backend of the app tests: plays nothing and records what the players started (sheet/cue) and when
// (the engine's game time).
class RecordingAudio final : public Audio::IAudioBackend {
public:
    struct Played {
        std::string Entry;  // "sheet/cue"
        double At = 0;
    };
    void OnPlay(Audio::AudioPlayer& player) override;
    float LipHeight(const Audio::AudioPlayer&) override { return 0; }
    int Count(const std::string& entry) const;
    // The game time of the first start of the entry, or a negative number.
    double FirstAt(const std::string& entry) const;
    std::vector<std::string> played;
    std::vector<Played> timeline;
};

class AppFixture : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server's settings of these tests: the source tree's file with the build's sample content as the asset
    // host and the sample master data as the archive.
    DevServer::DevServerSettings ServerSettings() const;
    // Starts the server (again, on a new port) with these settings, serving the sample master data encrypted
    // under `archiveKey` (by default the server information's master-data key, the one the client will use);
    // call before BootProgram. The game state lives on across restarts.
    void StartServer(DevServer::DevServerSettings settings, std::optional<std::string> archiveKey = std::nullopt);
    // The program's registrations and the test profile (SetUp calls it once).
    void InstallProgram();
    // Boots the program's first scene (the logo).
    void BootProgram();
    // The next start of the program on the same data folder: the engine reset, the process-wide state the
    // program would not have, the registrations again, then the boot. The game server keeps its state.
    void RestartProgram();

    // Frames (RunUntil) until the task completes; throws after `seconds` of wall time.
    template <class T>
    T Await(Tasks::Task<T> task, double seconds = 30) {
        EXPECT_TRUE(RunUntil([&task] { return task.IsCompleted(); }, seconds)) << "the task did not complete in time";
        if (!task.IsCompleted()) throw std::runtime_error("timeout");
        return task.GetResult();
    }
    // The paths of the calls the server received, oldest first, and how often one came.
    std::vector<std::string> ReceivedPaths() const;
    int Calls(const std::string& path) const;

    // What lives for the whole process and a test must not inherit (the runtime store, the asset system's
    // catalog state, the API client's settings).
    static void ResetSharedState();

    std::shared_ptr<RecordingAudio> _audio;
    std::string _archive;  // the served archive (in the test's folder)
    std::unique_ptr<DevServer::GameState> _game;  // outlives the server that calls it
    std::unique_ptr<DevServer::Server> _server;
};

}  // namespace TestSupport
