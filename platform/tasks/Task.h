#pragma once
// Awaitable tasks on the main loop.
//
// - A coroutine returning Task<T> starts running when it is called and runs until its first suspension.
// - A task that completes resumes its awaiters at once, on the thread that completed it (the main thread: the
//   only work that leaves it is RunOnWorker, whose result is handed back through the main loop).
// - Dropping a Task does not stop the coroutine. When a task ends with an error and no one ever awaited or read
//   it, the error is logged as unhandled once the last reference goes (cancellation is never logged).
// - Task is a cheap copyable handle; several coroutines may await one task.
// Trap (g++ 12): never write a capturing lambda literal inside a co_await expression; name it first.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Exception.h"

namespace Tasks {

template <class T = void>
class Task;

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

struct StateBase {
    StateBase();
    virtual ~StateBase();
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;

    bool done = false;
    bool observed = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> continuations;
    std::vector<std::function<void()>> callbacks;
    unsigned generation;

    void SetError(std::exception_ptr e) { error = std::move(e); }
    // Marks the task done and resumes everyone waiting for it.
    void Complete();
    void OnCompleted(std::function<void()> fn);
    void RethrowIfFaulted() {
        observed = true;
        if (error) std::rethrow_exception(error);
    }
    TaskStatus Status() const;
};

template <class T>
struct State final : StateBase {
    std::optional<T> value;
};
template <>
struct State<void> final : StateBase {};

// Registry of suspended coroutine frames, so that an engine reset can destroy them instead of leaking them.
void RegisterFrame(std::coroutine_handle<> h);
void UnregisterFrame(std::coroutine_handle<> h);
bool Resetting();
unsigned CurrentGeneration();

template <class T>
struct PromiseBase {
    std::shared_ptr<State<T>> state = std::make_shared<State<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->SetError(std::current_exception()); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            std::shared_ptr<State<T>> s = h.promise().state;  // outlives the frame
            h.destroy();
            s->Complete();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

template <class T>
struct FrameTracker {
    // Frames are registered for the reset while they exist.
    explicit FrameTracker(std::coroutine_handle<> h) : handle(h) { RegisterFrame(h); }
    ~FrameTracker() { UnregisterFrame(handle); }
    std::coroutine_handle<> handle;
};

}  // namespace detail

template <class T>
class Task {
public:
    struct promise_type : detail::Promise<T> {
        promise_type() : tracker(std::coroutine_handle<promise_type>::from_promise(*this)) {}
        detail::FrameTracker<T> tracker;
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::State<T>> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state != nullptr; }
    bool IsCompleted() const { return _state && _state->done; }
    TaskStatus Status() const { return _state ? _state->Status() : TaskStatus::Pending; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }

    // The result of a completed task (rethrows its error). Throws InvalidOperationException while pending.
    decltype(auto) GetResult() const {
        if (!IsCompleted()) throw Sys::InvalidOperationException("The task has not completed.");
        _state->RethrowIfFaulted();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->value);
    }

    // Lets the task run on unobserved; an error other than cancellation is logged when it ends.
    void Forget() { _state.reset(); }

    // Calls fn once the task has completed (at once when it already has).
    void OnCompleted(std::function<void()> fn) const { _state->OnCompleted(std::move(fn)); }

    struct Awaiter {
        std::shared_ptr<detail::State<T>> state;
        bool moveOut;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) { state->continuations.push_back(h); }
        T await_resume() {
            state->RethrowIfFaulted();
            if constexpr (!std::is_void_v<T>) {
                if (moveOut && state.use_count() == 1) return std::move(*state->value);
                return *state->value;
            }
        }
    };
    Awaiter operator co_await() const& { return Awaiter{Checked(), false}; }
    Awaiter operator co_await() && { return Awaiter{Checked(), true}; }

    const std::shared_ptr<detail::State<T>>& StatePtr() const { return _state; }

private:
    const std::shared_ptr<detail::State<T>>& Checked() const {
        if (!_state) throw Sys::InvalidOperationException("Awaiting an empty task.");
        return _state;
    }
    std::shared_ptr<detail::State<T>> _state;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> detail::Promise<void>::get_return_object() { return Task<void>(this->state); }

// A task that has already completed.
inline Task<void> CompletedTask() {
    auto s = std::make_shared<detail::State<void>>();
    s->done = true;
    return Task<void>(s);
}
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    auto s = std::make_shared<detail::State<std::decay_t<T>>>();
    s->value.emplace(std::forward<T>(value));
    s->done = true;
    return Task<std::decay_t<T>>(s);
}
template <class T = void, class E>
Task<T> FromException(E error) {
    auto s = std::make_shared<detail::State<T>>();
    s->SetError(std::make_exception_ptr(std::move(error)));
    s->done = true;
    return Task<T>(s);
}

// A task completed by hand.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::State<T>>()) {}
    Task<T> GetTask() const { return Task<T>(_state); }
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (_state->done) return false;
        _state->value.emplace(std::move(value));
        _state->Complete();
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (_state->done) return false;
        _state->Complete();
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (_state->done) return false;
        _state->SetError(std::move(e));
        _state->Complete();
        return true;
    }
    bool TrySetCanceled() {
        return TrySetException(std::make_exception_ptr(Sys::OperationCanceledException("The operation was canceled.")));
    }
    bool IsCompleted() const { return _state->done; }

private:
    std::shared_ptr<detail::State<T>> _state;
};

}  // namespace Tasks
