#pragma once
// The headless engine fixture: a fresh engine per test with a manual clock, a first scene "Test", a private
// temporary persistent-data folder and captured log lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace TestSupport {

// A folder under the system's temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    std::string Str() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots the engine with the first scene (by default an empty scene "Test"). Called by SetUp unless the test
    // class sets _bootInSetUp = false and boots itself.
    void Boot(const std::string& firstScene = "Test");
    void Step(int frames = 1) { Engine::PlayerLoop::RunFrames(frames); }
    // Frames at the clock's step until at least `seconds` of game time have passed.
    void StepSeconds(double seconds);
    void SetFrameStep(double seconds) { _clock->SetStep(seconds); }
    // Frames, with a short sleep each so that other threads (an in-process server, a service stand-in) get real
    // time, until `done` holds; false once `seconds` of wall time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30);
    // Makes the device clock (Sys::Clock, which the in-process game server's rules and answer times read) follow
    // the manual clock: `start` now, then plus the engine's real time. The server's threads read a copy that each
    // frame refreshes, never the engine's clock itself. TearDown restores the system clock.
    void FollowEngineClock(Sys::DateTime start = Sys::Clock::SystemUtcNow());
    Sys::CaptureLogHandler& Log() { return _log->Log(); }
    const TempDir& Temp() const { return *_temp; }

    bool _bootInSetUp = true;
    std::shared_ptr<Engine::ManualClock> _clock;

private:
    std::unique_ptr<Sys::ScopedLogCapture> _log;
    std::unique_ptr<TempDir> _temp;
    bool _booted = false;
    std::optional<Engine::RunnerId> _clockRunner;
};

}  // namespace TestSupport
