/*
 * Connects coroutine tasks to the engine's frame loop. The awaitable factories fill a WaitRecord,
 * Schedule queues it, and the Update and EndOfFrame runners resume its coroutine once Due agrees;
 * a finishing task resumes its awaiters from Complete. Worker jobs report back through
 * PlayerLoop::Post. Queues, live frames, destroy tokens and the reset generation sit in one
 * Registry without a lock, so it belongs to the main thread. An engine reset destroys suspended
 * coroutines instead of resuming them.
 */
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Debug.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Awaitables.h"

namespace Tasks {
namespace detail {

// ---------------------------------------------------------------------------------------------------------------
// Task states

namespace {
struct Registry {
    std::unordered_set<void*> frames;
    unsigned generation = 1;
    bool resetting = false;
    std::vector<std::shared_ptr<WaitRecord>> waiting;       // resumed in the Update timing
    std::vector<std::shared_ptr<WaitRecord>> endOfFrame;    // resumed in the EndOfFrame timing
    std::unordered_map<const Engine::ObjectLife*, std::shared_ptr<CancellationTokenSource>> destroyTokens;
    bool installed = false;
};
Registry& R() {
    static Registry registry;
    return registry;
}

// The error is rethrown because an exception_ptr does not reveal its type otherwise; e must not be
// null.
bool IsCancellation(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const Sys::OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

StateBase::StateBase() : generation(R().generation) {}

// Status() does not mark a task as observed, so a failed task that was merely polled is still
// logged here.
StateBase::~StateBase() {
    if (done && error && !observed && !IsCancellation(error)) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Sys::Debug::LogError(std::string("UnhandledException in a task: ") + Sys::TypeNameOf(e) + ": " + e.what());
        } catch (...) {
            Sys::Debug::LogError("UnhandledException in a task: unknown error");
        }
    }
}

// done is set first so that a resumed coroutine awaiting this task again passes straight through.
// Both lists are moved out before anything runs: from there the loops touch locals only, so a
// resumed coroutine may drop the last reference to this state. Coroutines run before callbacks.
void StateBase::Complete() {
    done = true;
    // Destructors run by a reset can complete a task whose awaiters are already destroyed or about
    // to be; those must not be resumed.
    if (R().resetting) return;
    auto resume = std::move(continuations);
    continuations.clear();
    auto calls = std::move(callbacks);
    callbacks.clear();
    for (auto& h : resume) h.resume();
    for (auto& fn : calls) fn();
}

void StateBase::OnCompleted(std::function<void()> fn) {
    if (done) {
        fn();
    } else {
        callbacks.push_back(std::move(fn));
    }
}

TaskStatus StateBase::Status() const {
    if (!done) return TaskStatus::Pending;
    if (!error) return TaskStatus::Succeeded;
    return IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
}

void RegisterFrame(std::coroutine_handle<> h) { R().frames.insert(h.address()); }
void UnregisterFrame(std::coroutine_handle<> h) { R().frames.erase(h.address()); }
bool Resetting() { return R().resetting; }
unsigned CurrentGeneration() { return R().generation; }

// ---------------------------------------------------------------------------------------------------------------
// The main-loop scheduler

namespace {

void ResetAll() {
    Registry& r = R();
    r.resetting = true;
    r.waiting.clear();
    r.endOfFrame.clear();
    r.destroyTokens.clear();
    // Suspended frames are destroyed (their locals' destructors run); nothing is resumed any more.
    while (!r.frames.empty()) {
        // The address leaves the set before the frame is destroyed, and begin() is read afresh
        // each time, because the frame's FrameTracker edits the same set.
        void* address = *r.frames.begin();
        r.frames.erase(r.frames.begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
    // Makes RunOnWorkerImpl drop older results: a job pushed in generation 1 finds 2 when it
    // reports back.
    ++r.generation;
    r.resetting = false;
}

// Cancellation is tested before the frame number, so a canceled 100-frame delay ends in the next
// pass. A throwing predicate also ends the wait, with its exception kept in the record, so the
// other waits in the pass still get their turn.
bool Due(WaitRecord& w) {
    if (w.token.IsCancellationRequested()) {
        w.error = std::make_exception_ptr(Sys::OperationCanceledException("The operation was canceled."));
        return true;
    }
    if (Engine::Time::FrameCount() < w.minFrame) return false;
    if (!w.ready) return true;
    try {
        return w.ready();
    } catch (...) {
        w.error = std::current_exception();
        return true;
    }
}

// Resumed coroutines may schedule onto this same queue, so the pass works on a swapped-out list.
// With A and B queued, if A is due and schedules C while B is not due, the queue ends as B, C:
// older waits stay ahead.
void RunQueue(std::vector<std::shared_ptr<WaitRecord>>& queue) {
    // Waits scheduled while this pass runs go to the next pass.
    std::vector<std::shared_ptr<WaitRecord>> pass;
    pass.swap(queue);
    std::vector<std::shared_ptr<WaitRecord>> keep;
    for (auto& w : pass) {
        if (Due(*w)) {
            w->handle.resume();
        } else {
            keep.push_back(w);
        }
    }
    keep.insert(keep.end(), queue.begin(), queue.end());
    queue.swap(keep);
}

void Install() {
    if (R().installed) return;
    R().installed = true;
    Engine::PlayerLoop::AddRunner(Engine::LoopTiming::Update, [] { RunQueue(R().waiting); });
    Engine::PlayerLoop::AddRunner(Engine::LoopTiming::EndOfFrame, [] { RunQueue(R().endOfFrame); });
    Engine::PlayerLoop::AddResetHandler(ResetAll);
}

std::shared_ptr<WaitRecord> Record(CancellationToken token) {
    Install();
    auto w = std::make_shared<WaitRecord>();
    w->token = std::move(token);
    return w;
}

double Now(DelayType type) {
    return type == DelayType::DeltaTime ? Engine::Time::TimeAsDouble() : Engine::Time::RealtimeAsDouble();
}

}  // namespace

// The endOfFrame flag selects the queue at this moment, so it has to be set before the call.
void Schedule(const std::shared_ptr<WaitRecord>& record) {
    Install();
    (record->endOfFrame ? R().endOfFrame : R().waiting).push_back(record);
}

// ---------------------------------------------------------------------------------------------------------------
// Worker threads

namespace {

class WorkerPool {
public:
    WorkerPool() {
        for (int i = 0; i < 2; ++i) _threads.emplace_back([this] { Loop(); });
    }
    ~WorkerPool() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (auto& t : _threads) t.join();
    }
    void Push(std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
        }
        _wake.notify_one();
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
                // An empty queue after the wait means the pool is stopping. Jobs still queued at
                // that point are run before the threads exit.
                if (_jobs.empty()) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            job();
        }
    }
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

WorkerPool& Pool() {
    static WorkerPool pool;
    return pool;
}

}  // namespace

// The generation is read on the calling thread and compared on the main thread; if a reset came in
// between, done is not called. The job's copy of work is destroyed on the worker thread, along
// with what it captured.
void RunOnWorkerImpl(std::function<void()> work, std::function<void(std::exception_ptr)> done) {
    Install();
    const unsigned generation = R().generation;
    Pool().Push([work = std::move(work), done = std::move(done), generation]() mutable {
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // The post's lock hands the worker's writes to the main thread.
        Engine::PlayerLoop::Post([done = std::move(done), error, generation] {
            if (generation == R().generation) done(error);
        });
    });
}

}  // namespace detail

// -------------------------------------------------------------------------------------------------------------------
// Public awaitables

using detail::Record;

detail::WaitAwaiter Yield(CancellationToken token) { return {Record(std::move(token))}; }

detail::WaitAwaiter NextFrame(CancellationToken token) {
    auto w = Record(std::move(token));
    w->minFrame = Engine::Time::FrameCount() + 1;
    return {w};
}

// Counts below 1 wait one frame, like NextFrame. At frame 10, a count of 3 gives frame 13 and 0
// gives frame 11.
detail::WaitAwaiter DelayFrame(int frames, CancellationToken token) {
    auto w = Record(std::move(token));
    w->minFrame = Engine::Time::FrameCount() + std::max(frames, 1);
    return {w};
}

// The target time is fixed by this call, not by the later await. Zero or negative seconds still
// wait for the next frame, because of minFrame.
detail::WaitAwaiter Delay(double seconds, DelayType type, CancellationToken token) {
    auto w = Record(std::move(token));
    const double target = detail::Now(type) + seconds;
    w->minFrame = Engine::Time::FrameCount() + 1;
    // A small tolerance keeps accumulated frame times (0.1 * 10) from missing their frame.
    w->ready = [target, type] { return detail::Now(type) + 1e-7 >= target; };
    return {w};
}

detail::WaitAwaiter Delay(double seconds, CancellationToken token) {
    return Delay(seconds, DelayType::DeltaTime, std::move(token));
}

detail::WaitAwaiter WaitForEndOfFrame(CancellationToken token) {
    auto w = Record(std::move(token));
    w->endOfFrame = true;
    return {w};
}

detail::ConditionAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    auto w = Record(std::move(token));
    w->ready = std::move(predicate);
    return {w};
}

detail::ConditionAwaiter WaitWhile(std::function<bool()> predicate, CancellationToken token) {
    auto w = Record(std::move(token));
    w->ready = [p = std::move(predicate)] { return !p(); };
    return {w};
}

detail::ConditionAwaiter WaitFor(const Engine::AsyncOperationPtr& operation, CancellationToken token) {
    if (!operation) throw Sys::ArgumentNullException("The operation to wait for is null.");
    auto w = Record(std::move(token));
    w->ready = [operation] { return operation->IsDone(); };
    return {w};
}

detail::WaitAwaiter WaitForInstruction(const Engine::YieldInstructionPtr& instruction, CancellationToken token) {
    if (!instruction) return NextFrame(std::move(token));
    if (auto seconds = std::dynamic_pointer_cast<const Engine::WaitForSeconds>(instruction))
        return Delay(seconds->Seconds(), DelayType::DeltaTime, std::move(token));
    if (auto seconds = std::dynamic_pointer_cast<const Engine::WaitForSecondsRealtime>(instruction))
        return Delay(seconds->Seconds(), DelayType::Realtime, std::move(token));
    if (std::dynamic_pointer_cast<const Engine::WaitForEndOfFrame>(instruction)) return WaitForEndOfFrame(std::move(token));
    if (auto operation = std::dynamic_pointer_cast<const Engine::AsyncOperation>(instruction)) {
        // Built here rather than through WaitFor, which returns a ConditionAwaiter.
        auto w = Record(std::move(token));
        w->ready = [operation] { return operation->IsDone(); };
        return {w};
    }
    throw Sys::NotSupportedException("This wait instruction cannot be awaited.");
}

CancellationToken GetCancellationTokenOnDestroy(const Engine::Component& component) {
    detail::Install();
    auto& tokens = detail::R().destroyTokens;
    const Engine::ObjectLife* key = component.Life().get();
    auto it = tokens.find(key);
    if (it != tokens.end()) return it->second->Token();
    auto source = std::make_shared<CancellationTokenSource>();
    // A dead component's source is not stored, since entries in the map rely on a Destroyed
    // handler to remove them.
    if (!component.IsAlive()) {
        source->Cancel();
        return source->Token();
    }
    tokens.emplace(key, source);
    const_cast<Engine::Component&>(component).Destroyed().Add([key, source] {
        // Erased before canceling, so code run by Cancel no longer finds the entry; the handler's
        // own copy keeps the source alive.
        detail::R().destroyTokens.erase(key);
        source->Cancel();
    });
    return source->Token();
}

// The tasks are already running, so awaiting them in turn takes as long as the slowest: 1 s and 3
// s give 3 s. The loop goes on after a failure, and the first error in list order, cancellation
// included, is rethrown at the end.
Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// Gives the index of the first task to end, even if it failed. When several have already ended the
// lowest index wins, because OnCompleted calls back at once and later TrySetResult calls are
// refused. An empty list faults the returned task instead of throwing at the call, as this is a
// coroutine.
Task<int> WhenAny(std::vector<Task<void>> tasks) {
    if (tasks.empty()) throw Sys::ArgumentException("WhenAny needs at least one task.");
    TaskCompletionSource<int> source;
    for (size_t i = 0; i < tasks.size(); ++i) {
        std::function<void()> done = [source, i]() mutable { source.TrySetResult(static_cast<int>(i)); };
        tasks[i].OnCompleted(std::move(done));
    }
    // Keeps errors of these tasks out of the unhandled log, since the index is all that is passed
    // on.
    for (auto& t : tasks) t.StatePtr()->observed = true;
    co_return co_await source.GetTask();
}

Task<void> RunOnWorker(std::function<void()> work) {
    auto state = std::make_shared<detail::State<void>>();
    detail::RunOnWorkerImpl(std::move(work), [state](std::exception_ptr error) {
        // The error must be in place before Complete resumes the awaiters. After a reset this
        // callback is skipped and the task stays pending.
        if (error) state->SetError(error);
        state->Complete();
    });
    return Task<void>(state);
}

namespace {
// Parameters are taken by value so that the coroutine frame keeps body and its captures alive
// across suspensions. A canceled routine ends as Succeeded; other errors still fault its task.
Task<void> RunRoutineBody(std::function<Task<void>(CancellationToken)> body, CancellationToken token) {
    try {
        co_await body(token);
    } catch (const Sys::OperationCanceledException&) {
        // A stopped routine ends quietly.
    }
}
}  // namespace

Routine StartRoutine(const Engine::Component& host, std::function<Task<void>(CancellationToken)> body) {
    Routine routine;
    routine._source =
        std::make_shared<CancellationTokenSource>(CancellationTokenSource::CreateLinked(GetCancellationTokenOnDestroy(host)));
    // The source must exist by now: the body runs at once up to its first suspension and may even
    // have finished when this returns.
    routine._task = RunRoutineBody(std::move(body), routine._source->Token());
    return routine;
}

// This is a request: a body that ignores its token runs on.
void Routine::Stop() {
    if (_source) _source->Cancel();
}

bool Routine::IsRunning() const { return _task.IsValid() && !_task.IsCompleted(); }

}  // namespace Tasks
