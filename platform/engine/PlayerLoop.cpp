/*
 * Drives the engine frame by frame and holds the registrations that a frame uses. All of it sits
 * in one LoopState reached through Loop(): runners, scene hooks, pending operations, posted work,
 * backend and clock. Boot prepares the first scene, RunFrame walks the phases in a fixed order,
 * and Shutdown empties most of the state so that Boot can follow again. Runners, hooks, operations
 * and posted work are called through Guarded, so one that throws is logged and the rest still run.
 * Only the posted queue has a mutex; the other registrations are changed without a lock and belong
 * on the loop's thread.
 */
#include "platform/engine/PlayerLoop.h"

#include <mutex>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Find.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace Engine {

namespace detail {
void ResetResources();

struct LoopState {
    struct Runner {
        RunnerId id;
        LoopTiming timing;
        std::function<void()> fn;
    };
    std::vector<Runner> runners;
    // Ids are not restarted by Shutdown, so an id kept from an earlier run does not come to name a
    // newer runner.
    RunnerId nextRunner = 1;
    std::vector<std::function<void()>> beforeHooks, afterHooks, resetHandlers;
    std::shared_ptr<IBackend> backend = std::make_shared<HeadlessBackend>();
    std::shared_ptr<IClockSource> clock = std::make_shared<ManualClock>();
    std::vector<AsyncOperationPtr> operations;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    // Starts as the thread that first touches the state; Boot then sets it to its own caller.
    std::thread::id mainThread = std::this_thread::get_id();
    bool inFrame = false;
};

// Built on first use, so code that registers during static initialization finds a ready state
// whatever the order of source files.
LoopState& Loop() {
    static LoopState state;
    return state;
}

void QueueOperation(AsyncOperationPtr op) { Loop().operations.push_back(std::move(op)); }
}  // namespace detail

namespace {

using detail::Loop;

// Nothing thrown by fn gets past this call. A caller that expects a result must set a default
// beforehand, as AdvanceOperations does.
template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Sys::Debug::LogException(e);
    } catch (...) {
        Sys::Debug::LogError("Unknown exception in the frame loop");
    }
}

void RunTiming(LoopTiming timing) {
    // Runners added during this pass first run next frame; removed ones are skipped.
    std::vector<RunnerId> ids;
    for (auto& r : Loop().runners)
        if (r.timing == timing) ids.push_back(r.id);
    for (RunnerId id : ids) {
        // Each id is looked up afresh because a runner may add or remove entries, which moves the
        // elements of the vector. The break straight after the call matters for the same reason:
        // the loop's iterator may no longer be valid.
        for (auto& r : Loop().runners) {
            if (r.id == id) {
                auto fn = r.fn;  // the runner may remove itself
                Guarded(fn);
                break;
            }
        }
    }
}

void AdvanceOperations() {
    auto& ops = Loop().operations;
    const size_t count = ops.size();
    // Iterates over a copy because Advance may queue more operations and reallocate the list. With
    // A and B pending, if A finishes and queues C while B goes on, count is 2 and the new list is
    // B, C.
    std::vector<AsyncOperationPtr> current(ops.begin(), ops.begin() + static_cast<long>(count));
    std::vector<AsyncOperationPtr> remaining;
    for (auto& op : current) {
        // Stays true when Advance throws, so a failing operation is dropped instead of being
        // retried every frame.
        bool done = true;
        Guarded([&] { done = op->Advance(); });
        if (!done) remaining.push_back(op);
    }
    // Operations queued while advancing wait for the next frame.
    for (size_t i = count; i < ops.size(); ++i) remaining.push_back(ops[i]);
    ops = std::move(remaining);
}

void DrainPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(Loop().postMutex);
        // The lock covers only the swap. A callback may itself call Post, which would lock the
        // same non-recursive mutex again; what it posts lands in the emptied queue and waits for
        // the next drain.
        work.swap(Loop().posted);
    }
    for (auto& fn : work) Guarded(fn);
}

}  // namespace

RunnerId PlayerLoop::AddRunner(LoopTiming timing, std::function<void()> runner) {
    RunnerId id = Loop().nextRunner++;
    Loop().runners.push_back({id, timing, std::move(runner)});
    return id;
}

void PlayerLoop::RemoveRunner(RunnerId id) {
    auto& runners = Loop().runners;
    for (auto it = runners.begin(); it != runners.end(); ++it) {
        if (it->id == id) {
            runners.erase(it);
            return;
        }
    }
}

void PlayerLoop::AddBeforeSceneLoadHook(std::function<void()> hook) { Loop().beforeHooks.push_back(std::move(hook)); }
void PlayerLoop::AddAfterSceneLoadHook(std::function<void()> hook) { Loop().afterHooks.push_back(std::move(hook)); }
// Passing null restores the headless backend, so Backend() has an object to return.
void PlayerLoop::SetBackend(std::shared_ptr<IBackend> backend) {
    Loop().backend = backend ? std::move(backend) : std::make_shared<HeadlessBackend>();
}
IBackend& PlayerLoop::Backend() { return *Loop().backend; }
void PlayerLoop::SetClock(std::shared_ptr<IClockSource> clock) {
    Loop().clock = clock ? std::move(clock) : std::make_shared<ManualClock>();
}
void PlayerLoop::AddResetHandler(std::function<void()> handler) { Loop().resetHandlers.push_back(std::move(handler)); }

void PlayerLoop::Boot(const std::string& firstScene) {
    Loop().mainThread = std::this_thread::get_id();
    Application::SetPlaying(true);
    // Runs over a copy, as a hook may register more hooks. A before hook added here misses this
    // pass, while an after hook added here still runs, because that list is copied only after the
    // scene load.
    for (auto& hook : std::vector<std::function<void()>>(Loop().beforeHooks)) Guarded(hook);
    SceneManager::LoadSceneImmediate(firstScene);
    for (auto& hook : std::vector<std::function<void()>>(Loop().afterHooks)) Guarded(hook);
}

void PlayerLoop::RunFrame() {
    World& w = World::Get();
    Loop().inFrame = true;
    // Comes ahead of every phase so that operations, runners and components all work with this
    // frame's time.
    Time::BeginFrame(Loop().clock->ElapsedSeconds());

    AdvanceOperations();
    RunTiming(LoopTiming::Initialization);

    Guarded([] { Loop().backend->PollInput(); });
    DrainPosted();
    RunTiming(LoopTiming::EarlyUpdate);

    RunTiming(LoopTiming::Update);
    w.RunStarts();
    w.RunUpdates();
    RunTiming(LoopTiming::AfterUpdate);

    w.RunLateUpdates();
    RunTiming(LoopTiming::PreLateUpdate);

    Guarded([] { Loop().backend->Render(); });
    RunTiming(LoopTiming::EndOfFrame);
    w.FlushDestroyed();
    Loop().inFrame = false;
}

void PlayerLoop::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

int PlayerLoop::Run(int maxFrames) {
    int frames = 0;
    while (!Application::QuitRequested() && !Loop().backend->CloseRequested()) {
        RunFrame();
        ++frames;
        // Tested before the wait, so the last frame of a limited run returns without delay. If
        // quit was requested earlier, the loop body is not entered and the result is 0.
        if (maxFrames > 0 && frames >= maxFrames) break;
        Loop().backend->WaitForNextFrame();
    }
    return frames;
}

void PlayerLoop::Shutdown() {
    World& w = World::Get();
    w.ForEachComponent([](Component& c) {
        if (c.IsAlive()) Guarded([&] { c.OnApplicationQuit(); });
    });
    // The quit hooks above still see a populated world; the reset handlers below run after it has
    // been reset. Runners, reset handlers, backend and clock are kept for the next Boot.
    w.Reset();
    Loop().operations.clear();
    Loop().beforeHooks.clear();
    Loop().afterHooks.clear();
    {
        // Other threads may still be posting while the engine shuts down.
        std::lock_guard lock(Loop().postMutex);
        Loop().posted.clear();
    }
    for (auto& handler : Loop().resetHandlers) Guarded(handler);
    detail::ResetResources();
    SceneManager::SceneLoaded().Clear();
    SceneManager::SceneUnloaded().Clear();
    Time::Reset();
    Application::SetPlaying(false);
    Loop().inFrame = false;
}

void PlayerLoop::NotifyFocus(bool focused) {
    Application::SetFocused(focused);
    World::Get().ForEachComponent([focused](Component& c) {
        if (c.IsAlive()) Guarded([&] { c.OnApplicationFocus(focused); });
    });
}

// Unlike NotifyFocus, this records nothing in Application; components are only told.
void PlayerLoop::NotifyPause(bool paused) {
    World::Get().ForEachComponent([paused](Component& c) {
        if (c.IsAlive()) Guarded([&] { c.OnApplicationPause(paused); });
    });
}

void PlayerLoop::Post(std::function<void()> fn) {
    std::lock_guard lock(Loop().postMutex);
    Loop().posted.push_back(std::move(fn));
}

bool PlayerLoop::IsMainThread() { return std::this_thread::get_id() == Loop().mainThread; }
bool PlayerLoop::InFrame() { return Loop().inFrame; }

}  // namespace Engine
