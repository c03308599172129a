/*
 * Builds and tears down the engine around each test, with a private folder for its data. SetUp
 * puts paths, clock and backend in place before Boot, so the first scene already sees them. The
 * stepping helpers then run frames, bounded by game time or wall time, and TearDown undoes the
 * set-up.
 */
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "platform/engine/Application.h"

namespace TestSupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random part separates test processes running at once, the counter separates folders
    // within one process.
    _path = std::filesystem::temp_directory_path() /
            ("client-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ec);
}

void EngineTest::SetUp() {
    _log = std::make_unique<Sys::ScopedLogCapture>();
    _temp = std::make_unique<TempDir>();
    Engine::Application::ResetForTests();
    Engine::Application::SetPersistentDataPath((_temp->Path() / "persistent").string());
    Engine::Application::SetStreamingAssetsPath((_temp->Path() / "streaming").string());
    _clock = std::make_shared<Engine::ManualClock>(1.0 / 60.0);
    Engine::PlayerLoop::SetClock(_clock);
    Engine::PlayerLoop::SetBackend(nullptr);
    if (!Engine::SceneManager::IsRegistered("Test")) Engine::SceneManager::RegisterScene("Test", [](Engine::Scene&) {});
    if (_bootInSetUp) Boot();
}

void EngineTest::Boot(const std::string& firstScene) {
    Engine::PlayerLoop::Boot(firstScene);
    _booted = true;
}

void EngineTest::StepSeconds(double seconds) {
    // The small allowance absorbs rounding: sixty steps of 1/60 may sum to just under 1.0, which
    // would otherwise cost a 61st frame.
    const double end = Engine::Time::TimeAsDouble() + seconds - 1e-9;
    while (Engine::Time::TimeAsDouble() < end) Step();
}

bool EngineTest::RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void EngineTest::FollowEngineClock(Sys::DateTime start) {
    const double origin = Engine::Time::RealtimeAsDouble();
    // Shared by the runner and the clock function, so it lives as long as either holds it; atomic
    // because other threads read it while a frame writes.
    auto elapsed = std::make_shared<std::atomic<double>>(0.0);
    if (_clockRunner) Engine::PlayerLoop::RemoveRunner(*_clockRunner);
    _clockRunner = Engine::PlayerLoop::AddRunner(Engine::LoopTiming::Initialization, [elapsed, origin] {
        elapsed->store(Engine::Time::RealtimeAsDouble() - origin);
    });
    Sys::Clock::SetUtcNow([start, elapsed] { return start.AddSeconds(elapsed->load()); });
}

void EngineTest::TearDown() {
    if (_clockRunner) {
        Engine::PlayerLoop::RemoveRunner(*_clockRunner);
        Sys::Clock::ResetForTests();
        _clockRunner.reset();
    }
    // Shutdown runs while the folder and the log capture still exist, so what it writes or logs
    // stays within this test.
    Engine::PlayerLoop::Shutdown();
    Engine::Application::ResetForTests();
    _temp.reset();
    _log.reset();
}

}  // namespace TestSupport
