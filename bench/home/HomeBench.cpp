// The home scene's idle frame as the program runs it: the program's own registrations (ProgramSetup, through the
// app fixture of tests/support) with the local game server in-process on 127.0.0.1, the build's sample master
// data and sample content, and the window backend drawing into the dummy video driver with the software
// renderer at the program's window size. Outside the timed loop the developer start brings a player in through
// the title (a new player signs up and plays the first story; the server then raises her past the tutorial and
// the program starts again and logs in), so that she lands on Home: the tapping game, the heroine in her costume,
// the bar and its six tabs, the banners. Each iteration is one frame (update and draw) on the manual clock at
// 60 frames a second, with no input; the server's clock follows the frame clock.
//
// Benchmarks: the home screen with no tab open, and with the costume tab open. Where the kernel allows it, each
// also reports "instr/frame" (bench/support/FrameCounting.h).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/home/bar/BottomBarPresenter.h"
#include "app/program/DevStart.h"
#include "bench/support/FrameCounting.h"
#include "framework/Events.h"
#include "framework/SceneBase.h"
#include "framework/network/NetworkModelBase.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/AppFixture.h"

namespace {

using BenchSupport::BenchFrame;
using Scene = SceneConst::Scene;

// The program on the app fixture, kept for the whole process: booted on first use, shut down at the end of main.
class HomeRun final : public TestSupport::AppFixture {
public:
    // `seconds`: the wall time the whole start may take (valgrind runs it some fifty times slower).
    void Start(double seconds) {
        SetUp();
        Engine::WindowOptions options;
        options.headless = true;
        options.software = true;
        _window = std::make_shared<Engine::WindowBackend>(options);
        Engine::PlayerLoop::SetBackend(_window);
        FollowEngineClock();
        // Large steps while the player comes in; the measured frames are 1/60 s.
        SetFrameStep(0.05);
        DevStart::Install({{Scene::Home}, {}});
        BootProgram();
        ReadyIn("Home", seconds);
        // The first run's player is in the tutorial: past it, she lands on Home after the title's login.
        _game->SetHomeLevelForTest(RuntimeData::Instance().LocalSaveData.UserId(), 10);
        RestartProgram();
        // The restart began the engine's time anew: the server's clock follows it from where it stood.
        FollowEngineClock(Sys::Clock::UtcNow());
        DevStart::Install({{Scene::Home}, {}});
        ReadyIn("Home", seconds);
        if (RuntimeData::Instance().IsTutorial()) throw std::runtime_error("the player is still in the tutorial");
        SetFrameStep(1.0 / 60.0);
        // The scene's fade, the heroine's first loop and the start-up's calls are over.
        StepSeconds(5);
        if (!RunUntil([] { return Orvane::Network::NetworkModelBase::ApiRequests().empty(); }, seconds))
            throw std::runtime_error("the home scene's calls did not end");
    }
    void Stop() {
        TearDown();
        _window.reset();
    }
    // Opens a tab through the bar (TabOther closes the open one) and lets its opening settle.
    void ChangeTab(std::int32_t tab) {
        auto bar = Orvane::Events::GetReference<BottomBarPresenter>();
        if (!bar) throw std::runtime_error("the home scene has no bottom bar");
        bar->ChangeTab(tab);
        StepSeconds(2);
    }

private:
    void TestBody() override {}
    // Runs until the scene is shown and ready for 30 frames.
    void ReadyIn(const std::string& scene, double seconds) {
        int quiet = 0;
        const bool ready = RunUntil([&] {
            const bool now = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized() &&
                             Orvane::SceneBase::CurrentSceneName() == scene;
            quiet = now ? quiet + 1 : 0;
            return quiet > 30;
        }, seconds);
        if (!ready) throw std::runtime_error("the program did not reach " + scene);
    }

    std::shared_ptr<Engine::WindowBackend> _window;
};

std::unique_ptr<HomeRun> g_home;

HomeRun& Home(double seconds = 120) {
    if (!g_home) {
        g_home = std::make_unique<HomeRun>();
        g_home->Start(seconds);
    }
    return *g_home;
}

void BM_HomeIdle(benchmark::State& state) {
    Home();
    BenchSupport::RunFramesCounted(state, [] {});
}
BENCHMARK(BM_HomeIdle);

void BM_HomeCostumeTabOpen(benchmark::State& state) {
    Home().ChangeTab(LmrConst::TabCostume);
    BenchSupport::RunFramesCounted(state, [] {});
    Home().ChangeTab(LmrConst::TabOther);
}
BENCHMARK(BM_HomeCostumeTabOpen);

}  // namespace

// `home_bench --count-frames=idle|costume` brings the player to Home and runs 1,000 frames outside the benchmark
// library, for instruction counts under callgrind (bench/home/frame-instructions.sh); any other arguments run the
// benchmarks.
int main(int argc, char** argv) {
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--count-frames=", 0) == 0) scenario = arg.substr(15);
    }
    int status = 0;
    try {
        if (!scenario.empty()) {
            if (scenario != "idle" && scenario != "costume") {
                std::fprintf(stderr, "unknown scenario %s (idle or costume)\n", scenario.c_str());
                return 2;
            }
            HomeRun& home = Home(3600);
            if (scenario == "costume") home.ChangeTab(LmrConst::TabCostume);
            constexpr int kFrames = 1000;
            for (int i = 0; i < kFrames; ++i) BenchFrame();
            std::printf("frames %d\n", kFrames);
        } else {
            benchmark::Initialize(&argc, argv);
            if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "home_bench: %s\n", e.what());
        status = 1;
    }
    if (g_home) g_home->Stop();
    g_home.reset();
    return status;
}
