#pragma once
// The frame loop. One frame runs these phases in order:
//   1. Initialization: the clock advances; asynchronous engine operations (scene loads and unloads, asset
//      unloads) advance and raise their completions.
//   2. EarlyUpdate: the backend's input is polled and delivered (UI events); callbacks posted from other
//      threads run.
//   3. Update: runners of the Update timing (task continuations first), then Start hooks of components that
//      are due, then every started component's Update, then the per-frame runners after Update (streams, timers).
//   4. PreLateUpdate: LateUpdate hooks, then runners of this timing (tweens).
//   5. PostLateUpdate: rendering, then end-of-frame runners, then destruction of everything destroyed this frame.
// Libraries hook in with AddRunner; the runner list of a timing is read once per frame, so a runner added during
// a frame first runs in the next one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Time.h"

namespace Engine {

enum class LoopTiming { Initialization, EarlyUpdate, Update, AfterUpdate, PreLateUpdate, EndOfFrame };

// What draws the frame and delivers input: the headless backend draws nothing, the window backend draws with SDL2.
class IBackend {
public:
    virtual ~IBackend() = default;
    virtual void PollInput() {}
    virtual void Render() {}
    // True when the user closed the window.
    virtual bool CloseRequested() { return false; }
    // Waits until the next frame is due (real runs only).
    virtual void WaitForNextFrame() {}
};

class HeadlessBackend final : public IBackend {};

using RunnerId = std::uint64_t;

class PlayerLoop {
public:
    // A function called every frame at the given timing; returns an id for RemoveRunner.
    static RunnerId AddRunner(LoopTiming timing, std::function<void()> runner);
    static void RemoveRunner(RunnerId id);

    // Before-first-scene and after-first-scene start-up hooks, run by Boot in registration order.
    static void AddBeforeSceneLoadHook(std::function<void()> hook);
    static void AddAfterSceneLoadHook(std::function<void()> hook);

    static void SetBackend(std::shared_ptr<IBackend> backend);
    static IBackend& Backend();
    static void SetClock(std::shared_ptr<IClockSource> clock);

    // Runs the before hooks, loads the first scene at once, runs the after hooks. Components start on the
    // first frame.
    static void Boot(const std::string& firstScene);
    // One frame.
    static void RunFrame();
    static void RunFrames(int count);
    // Frames until quit is requested or the backend's window closes (or maxFrames > 0 frames ran).
    static int Run(int maxFrames = 0);
    // Raises the quit hook on every component, destroys every object and scene and clears every registration
    // (runners stay; their owners register reset handlers). The process may boot again afterwards (tests).
    static void Shutdown();

    // Focus and pause notifications to every component (the window backend calls them).
    static void NotifyFocus(bool focused);
    static void NotifyPause(bool paused);

    // Work that must be forgotten when the engine resets (queues of libraries that run on the loop).
    static void AddResetHandler(std::function<void()> handler);

    // Thread-safe: runs fn on the main thread in the next EarlyUpdate phase.
    static void Post(std::function<void()> fn);
    static bool IsMainThread();
    static bool InFrame();
};

}  // namespace Engine
