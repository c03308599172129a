/*
 * Runs coroutine tasks against an engine loop that moves only when a test steps it. A test
 * typically calls a coroutine, which runs at once up to its first suspension, then advances frames
 * with Step and checks what has resumed, in which frame and with what status. The small coroutines
 * at the top are shared building blocks: one finishes at once, one after a number of frames, one
 * by throwing. Most lambda coroutines write into locals of the test through reference captures, so
 * the locals and the closure have to outlive the suspended frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Resources.h"
#include "platform/engine/YieldInstruction.h"
#include "platform/tasks/Awaitables.h"
#include "tests/support/EngineFixture.h"

using namespace Tasks;

class TaskTest : public TestSupport::EngineTest {};

namespace {

Task<int> Immediate(int v) { co_return v; }

// Suspends once per frame, so AfterFrames(3, 7) yields 7 in the third frame after the call; a
// count of zero or less skips the loop and completes inside the call.
Task<int> AfterFrames(int frames, int v) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    co_return v;
}

Task<int> Failing() {
    // The suspension puts the throw into a later frame, so the error has to travel through a
    // resumed coroutine and not just out of the first call.
    co_await NextFrame();
    throw Sys::FileNotFoundException("missing.bin");
}

Task<std::string> Outer() {
    try {
        // Failing throws a derived type that is caught here by its base; TypeName() then shows
        // whether the original kind survived the await.
        co_await Failing();
    } catch (const Sys::IOException& e) {
        co_return std::string(e.TypeName()) + ":" + e.what();
    }
    co_return "no error";
}

// Adds 0 to n - 1. Each awaited task is already complete, so the whole sum is worked out inside
// the call, without a frame.
Task<long long> SumSynchronously(int n) {
    long long sum = 0;
    for (int i = 0; i < n; ++i) sum += co_await Immediate(i);
    co_return sum;
}

}  // namespace

TEST_F(TaskTest, ATaskRunsUntilItsFirstSuspensionWhenCalled) {
    int step = 0;
    // The coroutine reaches its captures through the closure object, so the lambda is kept in a
    // named local; a temporary one would be gone by the time the body resumes.
    auto body = [&]() -> Task<void> {
        step = 1;
        co_await NextFrame();
        step = 2;
    };
    Task<void> t = body();
    EXPECT_EQ(step, 1);
    EXPECT_FALSE(t.IsCompleted());
    Step();
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(t.IsCompleted());
}

TEST_F(TaskTest, ErrorsKeepTheirKindThroughAwaits) {
    Task<std::string> t = Outer();
    Step(2);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), "FileNotFoundException:missing.bin");
}

TEST_F(TaskTest, ADroppedTaskStillFinishesAndItsUnobservedErrorIsLogged) {
    int result = 0;
    auto body = [&]() -> Task<void> { result = co_await AfterFrames(3, 7); };
    // Forget() gives up the handle while the coroutine stays suspended in the loop; nobody is left
    // to read its result or error, which is why the failure below has to reach the log.
    body().Forget();
    Failing().Forget();
    Step(3);
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "UnhandledException in a task: FileNotFoundException: missing.bin"));
}

TEST_F(TaskTest, CancellationIsNeverLoggedAsUnhandled) {
    CancellationTokenSource cts;
    // The token is a parameter and not a capture, so it lives in the coroutine's own frame.
    auto body = [](CancellationToken token) -> Task<void> { co_await Delay(10.0, token); };
    body(cts.Token()).Forget();
    cts.Cancel();
    Step(2);
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
}

TEST_F(TaskTest, LongChainsOfSynchronousAwaitsDoNotGrowTheStack) {
    // There is no Step before the check. If every completed await nested another resume call, a
    // million of them would exhaust the stack here. The expected sum is 999999 * 1000000 / 2 =
    // 499999500000.
    Task<long long> t = SumSynchronously(1000000);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.GetResult(), 499999500000LL);
}

TEST_F(TaskTest, DelaysFollowTheManualClockInGameAndRealTime) {
    SetFrameStep(0.1);
    // A frame adds 0.1 s of real time but 0.1 * 0.5 = 0.05 s of game time, so one second takes 10
    // real-time frames or 20 game-time frames; the 25 steps cover both.
    Engine::Time::SetTimeScale(0.5f);
    int gameFrame = 0, realFrame = 0;
    auto game = [&]() -> Task<void> {
        co_await Delay(1.0);
        gameFrame = Engine::Time::FrameCount();
    };
    auto real = [&]() -> Task<void> {
        co_await Delay(1.0, DelayType::Realtime);
        realFrame = Engine::Time::FrameCount();
    };
    Task<void> a = game(), b = real();
    Step(25);
    EXPECT_EQ(realFrame, 10);
    EXPECT_EQ(gameFrame, 20);
}

TEST_F(TaskTest, WaitUntilChecksAtOnceThenOncePerFrame) {
    int polls = 0;
    bool open = true;
    auto pred = [&] {
        ++polls;
        return open;
    };
    auto body = [&]() -> Task<void> { co_await WaitUntil(pred); };
    Task<void> t = body();
    EXPECT_TRUE(t.IsCompleted());  // held at once: no suspension
    EXPECT_EQ(polls, 1);
    open = false;
    polls = 0;
    Task<void> u = body();
    Step(3);
    EXPECT_FALSE(u.IsCompleted());
    // One poll comes from the call itself and one from each of the three frames.
    EXPECT_EQ(polls, 4);
    open = true;
    Step();
    EXPECT_TRUE(u.IsCompleted());
}

TEST_F(TaskTest, ADestroyedComponentCancelsItsWaitsAndRoutines) {
    auto go = Engine::GameObject::Create("host");
    auto& host = go->GetTransform();
    int ticks = 0;
    // The loop has no exit of its own: only the token passed on to NextFrame can end it, through
    // the cancelled wait.
    auto body = [&ticks](CancellationToken token) -> Task<void> {
        for (;;) {
            co_await NextFrame(token);
            ++ticks;
        }
    };
    Routine routine = StartRoutine(host, body);
    Step(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(routine.IsRunning());
    Engine::Object::Destroy(go.Get());  // completed at the end of the next frame, which still ticks once
    Step(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(routine.GetTask().Status(), TaskStatus::Succeeded);  // a stopped routine ends quietly
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
}

TEST_F(TaskTest, WorkerResultsResumeOnTheMainThread) {
    // Written on the worker thread and read on the main thread, hence atomic.
    std::atomic<bool> ranOnWorker{false};
    std::function<int()> work = [&] {
        ranOnWorker = !Engine::PlayerLoop::IsMainThread();
        return 42;
    };
    bool resumedOnMain = false;
    int value = 0;
    auto body = [&]() -> Task<void> {
        value = co_await RunOnWorker(work);
        resumedOnMain = Engine::PlayerLoop::IsMainThread();
    };
    Task<void> t = body();
    // The worker runs in real time, which the manual clock cannot advance. The loop sleeps 1 ms
    // per step and gives up after 500 rounds, so a lost result fails the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 500 && !t.IsCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(ranOnWorker);
    EXPECT_TRUE(resumedOnMain);
    EXPECT_EQ(value, 42);
}

TEST_F(TaskTest, WhenAllKeepsOrderAndWhenAnyNamesTheFirst) {
    // The members finish in the reverse of their order in the list: the third at once, the second
    // after one frame, the first after three. The result must still be {1, 2, 3}.
    auto all = WhenAll(std::vector<Task<int>>{AfterFrames(3, 1), AfterFrames(1, 2), Immediate(3)});
    std::vector<Task<void>> waits;
    auto slow = [](int frames) -> Task<void> { co_await DelayFrame(frames); };
    waits.push_back(slow(5));
    waits.push_back(slow(2));
    auto any = WhenAny(waits);
    Step(3);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(any.IsCompleted());
    // The result is a zero-based index: the two-frame wait sits at position 1, and the five-frame
    // wait is still pending after three steps.
    EXPECT_EQ(any.GetResult(), 1);
}

TEST_F(TaskTest, ACompletionSourceCompletesItsAwaitersOnce) {
    TaskCompletionSource<int> source;
    int seen = 0;
    auto body = [&]() -> Task<void> { seen = co_await source.GetTask(); };
    Task<void> a = body(), b = body();
    // Both awaiters resume inside this call, as no frame is stepped before the checks. The second
    // attempt is refused and leaves the 5 in place.
    EXPECT_TRUE(source.TrySetResult(5));
    EXPECT_FALSE(source.TrySetResult(6));
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());
    EXPECT_EQ(seen, 5);
}

TEST_F(TaskTest, AnEngineResetDestroysSuspendedFramesAndRunsTheirLocalsDestructors) {
    // The pointer is moved into the coroutine's parameter, which makes the suspended frame its
    // sole owner; the weak pointer can then tell when that frame is destroyed.
    auto alive = std::make_shared<int>(1);
    std::weak_ptr<int> watch = alive;
    auto body = [](std::shared_ptr<int> held) -> Task<void> {
        co_await Delay(1000.0);
        *held = 2;
    };
    body(std::move(alive)).Forget();
    Step();
    EXPECT_FALSE(watch.expired());
    Engine::PlayerLoop::Shutdown();
    EXPECT_TRUE(watch.expired());
    // The shutdown dropped the registered scenes as well, so the scene is registered again before
    // the engine is booted for the rest of the fixture's work.
    Engine::SceneManager::RegisterScene("Test", [](Engine::Scene&) {});
    Boot();
}

TEST_F(TaskTest, EngineOperationsCanBeAwaited) {
    Engine::SceneManager::RegisterScene("Other", [](Engine::Scene&) {});
    bool loaded = false;
    auto body = [&]() -> Task<void> {
        auto op = Engine::SceneManager::LoadSceneAsync("Other", Engine::LoadSceneMode::Additive);
        co_await WaitFor(op);
        loaded = Engine::SceneManager::GetSceneByName("Other").IsLoaded();
    };
    Task<void> t = body();
    Step(6);
    EXPECT_TRUE(loaded);
}

TEST_F(TaskTest, WaitInstructionsAreAwaitedAsARoutineYieldingThem) {
    SetFrameStep(0.1);
    Engine::Time::SetTimeScale(0.5f);
    struct Case {
        const char* name;
        Engine::YieldInstructionPtr instruction;
        int frame;  // the frame whose Update pass resumes the wait
    };
    // The waits begin in frame 1, so each expected frame is 1 plus the wait's length: 1 for a null
    // instruction, 1.0 / (0.1 * 0.5) = 20 for game seconds and 1.0 / 0.1 = 10 for real seconds.
    const Case cases[] = {
        {"next frame", nullptr, 2},
        {"game seconds", std::make_shared<Engine::WaitForSeconds>(1.0f), 21},
        {"real seconds", std::make_shared<Engine::WaitForSecondsRealtime>(1.0f), 11},
    };
    // Sized up front because the coroutines keep pointers to its elements; growing it later would
    // leave those pointers dangling.
    std::vector<int> frames(std::size(cases), 0);
    auto wait = [](Engine::YieldInstructionPtr instruction, int* frame) -> Task<void> {
        co_await WaitForInstruction(instruction);
        *frame = Engine::Time::FrameCount();
    };
    Step();  // frame 1
    std::vector<Task<void>> tasks;
    for (std::size_t i = 0; i < std::size(cases); ++i) tasks.push_back(wait(cases[i].instruction, &frames[i]));
    Step(25);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(frames[i], cases[i].frame) << cases[i].name;
}

TEST_F(TaskTest, TheEndOfFrameAndOperationsAsWaitInstructions) {
    std::vector<std::string> order;
    auto atEnd = [&order]() -> Task<void> {
        co_await WaitForInstruction(std::make_shared<Engine::WaitForEndOfFrame>());
        order.push_back("end of frame " + std::to_string(Engine::Time::FrameCount()));
    };
    // Adds its entry only while the list is empty, so a wait resumed too early would leave "late
    // update" out and fail the comparison.
    auto late = Engine::PlayerLoop::AddRunner(Engine::LoopTiming::PreLateUpdate, [&order] {
        if (order.empty()) order.push_back("late update");
    });
    Task<void> end = atEnd();
    Step();
    Engine::PlayerLoop::RemoveRunner(late);
    EXPECT_EQ(order, (std::vector<std::string>{"late update", "end of frame 1"}));

    // An operation: resumed in the Update pass of the frame in which it is done; never at once, even when done.
    auto request = Engine::Resources::StartRequest([] { return nullptr; });
    bool resumed = false;
    auto onDone = [&resumed](Engine::YieldInstructionPtr instruction) -> Task<void> {
        co_await WaitForInstruction(instruction);
        resumed = true;
    };
    Task<void> first = onDone(request);
    EXPECT_FALSE(resumed);
    Step();
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(resumed);
    resumed = false;
    Task<void> again = onDone(request);
    EXPECT_FALSE(resumed);
    Step();
    EXPECT_TRUE(resumed);
}

TEST_F(TaskTest, AnUnknownInstructionOrACancelledTokenEndsTheWait) {
    class Other final : public Engine::YieldInstruction {};
    // The exception comes out of the call itself, before anything is awaited, so no coroutine is
    // needed to see it.
    EXPECT_THROW(WaitForInstruction(std::make_shared<Other>()), Sys::NotSupportedException);
    CancellationTokenSource source;
    auto body = [](CancellationToken token) -> Task<void> {
        co_await WaitForInstruction(std::make_shared<Engine::WaitForSeconds>(5.0f), token);
    };
    Task<void> t = body(source.Token());
    Step();
    source.Cancel();
    Step();
    ASSERT_TRUE(t.IsCompleted());
    // Here the cancellation leaves the body uncaught and marks the task Canceled, unlike the
    // stopped routine above, which ends as Succeeded.
    EXPECT_EQ(t.Status(), TaskStatus::Canceled);
}
