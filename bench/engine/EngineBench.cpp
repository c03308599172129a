// Baselines of the frame loop: one frame with 1,000 objects that each carry a per-frame component, and the cost
// of resuming a task that waits a frame.

#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "platform/tasks/Awaitables.h"

// g++ 12 at -O3 (Release builds) reports false bounds and overlaps in standard-library code inlined here.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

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
    for (auto _ : state) Engine::PlayerLoop::RunFrame();
    state.SetItemsProcessed(state.iterations() * 1000);
    Engine::PlayerLoop::Shutdown();
}
BENCHMARK(BM_FrameWithThousandUpdatingObjects);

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
    for (auto _ : state) Engine::PlayerLoop::RunFrame();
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
