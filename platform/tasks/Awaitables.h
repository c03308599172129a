#pragma once
// Main-loop awaitables. Waiting coroutines are resumed in the Update timing of the frame loop, before the Start
// and Update hooks of components. A wait with a cancelled token ends with Sys::OperationCanceledException.
//
//   co_await Tasks::Yield();             // the next pass of the Update timing (this frame when awaited before it)
//   co_await Tasks::NextFrame();         // the Update timing of a later frame
//   co_await Tasks::DelayFrame(3);       // three frames later
//   co_await Tasks::Delay(0.5);          // half a second of scaled game time (Realtime: unscaled)
//   co_await Tasks::WaitUntil(pred);     // pred checked at once, then once per frame; capture by reference only
//   co_await Tasks::WaitForEndOfFrame(); // after rendering, before destruction of the frame's destroyed objects

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/YieldInstruction.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

namespace Tasks {

enum class DelayType { DeltaTime, UnscaledDeltaTime, Realtime };

namespace detail {

struct WaitRecord {
    std::coroutine_handle<> handle;
    std::function<bool()> ready;  // null: ready once minFrame is reached
    int minFrame = 0;
    bool endOfFrame = false;
    CancellationToken token;
    std::exception_ptr error;  // set when the wait ends by cancellation or a failing predicate
};

void Schedule(const std::shared_ptr<WaitRecord>& record);

struct WaitAwaiter {
    std::shared_ptr<WaitRecord> record;
    bool await_ready() {
        record->token.ThrowIfCancellationRequested();
        return false;
    }
    void await_suspend(std::coroutine_handle<> h) {
        record->handle = h;
        Schedule(record);
    }
    void await_resume() {
        if (record->error) std::rethrow_exception(record->error);
    }
};

struct ConditionAwaiter {
    std::shared_ptr<WaitRecord> record;
    bool await_ready() {
        record->token.ThrowIfCancellationRequested();
        return record->ready();  // a predicate that already holds does not suspend
    }
    void await_suspend(std::coroutine_handle<> h) {
        record->handle = h;
        Schedule(record);
    }
    void await_resume() {
        if (record->error) std::rethrow_exception(record->error);
    }
};

}  // namespace detail

detail::WaitAwaiter Yield(CancellationToken token = {});
detail::WaitAwaiter NextFrame(CancellationToken token = {});
detail::WaitAwaiter DelayFrame(int frames, CancellationToken token = {});
detail::WaitAwaiter Delay(double seconds, DelayType type = DelayType::DeltaTime, CancellationToken token = {});
detail::WaitAwaiter Delay(double seconds, CancellationToken token);
detail::WaitAwaiter WaitForEndOfFrame(CancellationToken token = {});
detail::ConditionAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
detail::ConditionAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token = {});
// Waits until an engine operation is done (a null operation is an ArgumentNullException).
detail::ConditionAwaiter WaitFor(const Engine::AsyncOperationPtr& operation, CancellationToken token = {});
// Waits as a routine that yields the instruction: WaitForSeconds as Delay in game time, WaitForSecondsRealtime as
// Delay in real time, WaitForEndOfFrame as WaitForEndOfFrame, an operation until it is done (resuming in an Update
// pass, never at once), null as NextFrame. Another kind of instruction is a NotSupportedException.
detail::WaitAwaiter WaitForInstruction(const Engine::YieldInstructionPtr& instruction, CancellationToken token = {});

// A token cancelled when the component is destroyed (one per component).
CancellationToken GetCancellationTokenOnDestroy(const Engine::Component& component);

// Every task's result in order, once all have ended; the first error (in order) is rethrown after all ended.
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            results.push_back(co_await t);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return results;
}
// The index of the first task to end (its error is not rethrown here).
Task<int> WhenAny(std::vector<Task<void>> tasks);

// Runs work on a worker thread and completes on the main loop (in the next frame's EarlyUpdate phase). Writes
// the work made are visible to the main thread once the task completes.
Task<void> RunOnWorker(std::function<void()> work);
template <class T>
Task<T> RunOnWorker(std::function<T()> work);

namespace detail {
void RunOnWorkerImpl(std::function<void()> work, std::function<void(std::exception_ptr)> done);
}

template <class T>
Task<T> RunOnWorker(std::function<T()> work) {
    auto state = std::make_shared<detail::State<T>>();
    auto result = std::make_shared<std::optional<T>>();
    detail::RunOnWorkerImpl([work = std::move(work), result] { result->emplace(work()); },
                            [state, result](std::exception_ptr error) {
                                if (error) {
                                    state->SetError(error);
                                } else {
                                    state->value = std::move(*result);
                                }
                                state->Complete();
                            });
    return Task<T>(state);
}

// A routine hosted on a component: it receives a token that is cancelled when the host is destroyed or when
// Stop is called; cancellation ends it quietly.
class Routine {
public:
    Routine() = default;
    void Stop();
    bool IsRunning() const;
    const Task<void>& GetTask() const { return _task; }

private:
    friend Routine StartRoutine(const Engine::Component& host, std::function<Task<void>(CancellationToken)> body);
    std::shared_ptr<CancellationTokenSource> _source;
    Task<void> _task;
};
Routine StartRoutine(const Engine::Component& host, std::function<Task<void>(CancellationToken)> body);

}  // namespace Tasks
