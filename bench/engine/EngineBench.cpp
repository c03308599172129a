// Baselines of the frame loop: one frame with 1,000 objects that each carry a per-frame component, the cost of
// resuming a task that waits a frame, and UI screens as the game shows them: a canvas with N labelled buttons
// and the event system, idle or with one button pressed or released every frame.
//
// Where the kernel lets a process count its own instructions (perf events), every frame benchmark also reports
// "instr/frame": user-space instructions per frame, a figure that does not depend on the machine's clock.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/FrameCounting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "platform/engine/UiControls.h"
#include "platform/tasks/Awaitables.h"

// g++ 12 at -O3 (Release builds) reports false bounds and overlaps in standard-library code inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

using BenchSupport::BenchFrame;
using BenchSupport::RunFramesCounted;

struct Spinner : Engine::Component {
    float angle = 0;
    void Update() override {
        angle += 1.0f;
        GetTransform().SetLocalEulerAngles({0, 0, angle});
    }
};

void BootEmpty() {
    Engine::SceneManager::RegisterScene("Bench", [](Engine::Scene&) {});
    Engine::PlayerLoop::SetClock(std::make_shared<Engine::ManualClock>(1.0 / 60.0));
    Engine::PlayerLoop::Boot("Bench");
}

void BM_FrameWithThousandUpdatingObjects(benchmark::State& state) {
    BootEmpty();
    for (int i = 0; i < 1000; ++i) Engine::GameObject::Create("o" + std::to_string(i))->AddComponent<Spinner>();
    Engine::PlayerLoop::RunFrame();
    RunFramesCounted(state, [] {});
    state.SetItemsProcessed(state.iterations() * 1000);
    Engine::PlayerLoop::Shutdown();
}
BENCHMARK(BM_FrameWithThousandUpdatingObjects);

// A portrait screen: one canvas, N buttons with a label each in rows of five, the event system. N = 0 is the
// empty canvas. Returns the centre of the first button (the one the pressed screen presses).
Engine::Vector2 BuildButtonScreen(int buttons) {
    using namespace Engine;
    Screen::SetSize(1080, 1920);
    BootEmpty();
    auto canvas = UI::MakeCanvas("Screen");
    for (int i = 0; i < buttons; ++i) {
        const float x = -400.0f + 200.0f * static_cast<float>(i % 5);
        const float y = 900.0f - 40.0f * static_cast<float>(i / 5);
        UI::MakeButton(canvas, "Button " + std::to_string(i), UI::Place::Center(180, 36).At(x, y),
                       "Item " + std::to_string(i), [] {});
    }
    // Settle: starts, the first layout, any fades of the build.
    PlayerLoop::RunFrames(30);
    return {540.0f - 400.0f, 960.0f + 900.0f};
}

// Presses the point in one frame and releases it in the next, for ever: every frame delivers a press or a
// release (with its raycast, state transition, colour fade and click).
struct PressAndRelease {
    Engine::Vector2 point;
    bool down = false;
    void operator()() {
        if (down) Engine::Input::InjectRelease(0, point);
        else Engine::Input::InjectPress(0, point);
        down = !down;
    }
};

void BM_IdleScreen(benchmark::State& state) {
    BuildButtonScreen(static_cast<int>(state.range(0)));
    RunFramesCounted(state, [] {});
    Engine::PlayerLoop::Shutdown();
}
BENCHMARK(BM_IdleScreen)->ArgName("buttons")->Arg(0)->Arg(10)->Arg(50)->Arg(200);

void BM_PressedScreen(benchmark::State& state) {
    PressAndRelease input{BuildButtonScreen(static_cast<int>(state.range(0)))};
    RunFramesCounted(state, input);
    Engine::PlayerLoop::Shutdown();
}
BENCHMARK(BM_PressedScreen)->ArgName("buttons")->Arg(10)->Arg(50)->Arg(200);

// A finger held down on the first button: every frame raycasts the touch and keeps the button pressed.
void BM_HeldScreen(benchmark::State& state) {
    const Engine::Vector2 point = BuildButtonScreen(static_cast<int>(state.range(0)));
    Engine::Input::InjectPress(0, point);
    Engine::PlayerLoop::RunFrames(30);
    RunFramesCounted(state, [] {});
    Engine::PlayerLoop::Shutdown();
}
BENCHMARK(BM_HeldScreen)->ArgName("buttons")->Arg(10)->Arg(50)->Arg(200);

Tasks::Task<void> Waiter(int& resumes) {
    for (;;) {
        co_await Tasks::Yield();
        ++resumes;
    }
}

void BM_TaskResumePerFrame(benchmark::State& state) {
    BootEmpty();
    int resumes = 0;
    const int tasks = static_cast<int>(state.range(0));
    for (int i = 0; i < tasks; ++i) Waiter(resumes).Forget();
    RunFramesCounted(state, [] {});
    state.SetItemsProcessed(resumes);
    Engine::PlayerLoop::Shutdown();
}
BENCHMARK(BM_TaskResumePerFrame)->Arg(1)->Arg(1000);

Tasks::Task<int> Value(int v) { co_return v; }

void BM_SynchronousAwait(benchmark::State& state) {
    for (auto _ : state) {
        auto outer = []() -> Tasks::Task<int> { co_return co_await Value(1); };
        benchmark::DoNotOptimize(outer().GetResult());
    }
}
BENCHMARK(BM_SynchronousAwait);

}  // namespace

// `engine_bench --count-frames=idle|pressed|held --buttons=N` builds that screen and runs 1,000 frames outside the
// benchmark library, for instruction counts under callgrind (bench/engine/frame-instructions.sh); any other
// arguments run the benchmarks.
int main(int argc, char** argv) {
    std::string scenario;
    int buttons = 50;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--count-frames=", 0) == 0) scenario = arg.substr(15);
        else if (arg.rfind("--buttons=", 0) == 0) buttons = std::stoi(arg.substr(10));
    }
    if (!scenario.empty()) {
        if (scenario != "idle" && scenario != "pressed" && scenario != "held") {
            std::fprintf(stderr, "unknown scenario %s (idle, pressed or held)\n", scenario.c_str());
            return 2;
        }
        PressAndRelease input{BuildButtonScreen(buttons)};
        if (scenario == "held") {
            Engine::Input::InjectPress(0, input.point);
            Engine::PlayerLoop::RunFrames(30);
        }
        constexpr int kFrames = 1000;
        for (int i = 0; i < kFrames; ++i) {
            if (scenario == "pressed") input();
            BenchFrame();
        }
        Engine::PlayerLoop::Shutdown();
        std::printf("frames %d\n", kFrames);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
