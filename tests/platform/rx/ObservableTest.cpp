/*
 * Tests push-based streams by sending values into subjects by hand and comparing what comes out of
 * an operator chain. Operators without a clock deliver inside the OnNext call, so their results
 * are checked straight away; the timed ones use an engine fixture whose Frames call moves time on
 * by 0.1 s a frame. Many tests also ask HasObservers afterwards, because a chain that has ended,
 * failed or been disposed must let go of its sources.
 */
#include "platform/rx/Observable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/rx/Subject.h"
#include "platform/rx/Timers.h"
#include "tests/platform/rx/RxFixture.h"

namespace {

// Pushes 1..6 through an operator chain and records what comes out.
struct OperatorCase {
    const char* name;
    // Builds the chain on the subject it is given, so each case runs on a fresh source.
    std::function<Rx::Observable<int>(const Rx::Observable<int>&)> apply;
    std::vector<int> input;
    std::vector<int> expected;
    // True when the chain completes by itself while the source is still open; the expected
    // completion count and the release of the source both follow from it.
    bool completesEarly;
};

TEST(ObservableTest, OperatorTable) {
    const std::vector<int> upTo6{1, 2, 3, 4, 5, 6};
    // In "Chain", Skip leaves 2 to 6, Where drops 4, Select turns the rest into 1, 2, 4, 5, and
    // Take(3) ends the stream after 4. "Take0" completes without passing any value, and
    // "StartWith" puts its 0 ahead of the inputs.
    const std::vector<OperatorCase> cases{
        {"Where", [](auto& s) { return s.Where([](int v) { return v % 2 == 0; }); }, upTo6, {2, 4, 6}, false},
        {"Select", [](auto& s) { return s.Select([](int v) { return v * 10; }); }, upTo6, {10, 20, 30, 40, 50, 60}, false},
        {"Skip", [](auto& s) { return s.Skip(4); }, upTo6, {5, 6}, false},
        {"Take", [](auto& s) { return s.Take(2); }, upTo6, {1, 2}, true},
        {"First", [](auto& s) { return s.First(); }, upTo6, {1}, true},
        {"Take0", [](auto& s) { return s.Take(0); }, upTo6, {}, true},
        {"DistinctUntilChanged", [](auto& s) { return s.DistinctUntilChanged(); }, {1, 1, 2, 2, 1, 3, 3}, {1, 2, 1, 3}, false},
        {"StartWith", [](auto& s) { return s.StartWith(0); }, {1, 2}, {0, 1, 2}, false},
        {"Chain", [](auto& s) { return s.Skip(1).Where([](int v) { return v != 4; }).Select([](int v) { return v - 1; }).Take(3); },
         upTo6, {1, 2, 4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rx::Subject<int> subject;
        Recorder<int> r;
        Record(c.apply(subject), r);
        for (int v : c.input) subject.OnNext(v);
        EXPECT_EQ(r.values, c.expected);
        EXPECT_EQ(r.completed, c.completesEarly ? 1 : 0);
        EXPECT_EQ(subject.HasObservers(), !c.completesEarly);  // an ended chain lets go of its source
        // For a chain that ended early this must change nothing: the count stays at 1 instead of
        // rising to 2.
        subject.OnCompleted();
        EXPECT_EQ(r.completed, 1);
    }
}

TEST(ObservableTest, OperatorStateIsPerSubscription) {
    Rx::Subject<int> subject;
    auto firstTwo = subject.Take(2);
    std::vector<int> a, b;
    // The returned Subscription is dropped, yet values keep arriving: letting go of it does not
    // unsubscribe, only Dispose or the end of the stream does.
    firstTwo.Subscribe([&](int v) { a.push_back(v); });
    subject.OnNext(1);
    // Joins after the 1 has passed and counts its own two values, so it gets 2 and 3 while the
    // first subscriber gets 1 and 2.
    firstTwo.Subscribe([&](int v) { b.push_back(v); });
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_EQ(a, (std::vector<int>{1, 2}));
    EXPECT_EQ(b, (std::vector<int>{2, 3}));
}

TEST(ObservableTest, ThrowingPredicateOrSelectorFailsTheStream) {
    Rx::Subject<int> subject;
    Recorder<std::string> r;
    // The exception thrown for 2 does not escape from OnNext; it becomes the stream's single
    // error, and the 3 finds no subscriber left.
    Record(subject.Where([](int v) {
                      if (v == 2) throw Sys::FormatException("bad");
                      return true;
                  }).Select([](int v) { return std::to_string(v); }),
           r);
    subject.OnNext(1);
    subject.OnNext(2);
    subject.OnNext(3);
    EXPECT_EQ(r.values, (std::vector<std::string>{"1"}));
    EXPECT_EQ(r.errors, 1);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(ObservableTest, MergeInterleavesAndCompletesWhenAllDid) {
    Rx::Subject<int> a, b, c;
    Recorder<int> r;
    Record(Rx::Merge(a, b, c), r);
    a.OnNext(1);
    c.OnNext(3);
    b.OnNext(2);
    a.OnCompleted();
    b.OnCompleted();
    c.OnNext(4);
    // Two of three sources are done, so the merged stream has to stay open for c.
    EXPECT_EQ(r.completed, 0);
    c.OnCompleted();
    EXPECT_EQ(r.values, (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(r.completed, 1);

    Rx::Subject<int> x, y;
    Recorder<int> m;
    Rx::Subscription s = Record(x.Merge(y), m);
    y.OnNext(5);
    // One Dispose must release both sources, not just the one that delivered last.
    s.Dispose();
    x.OnNext(6);
    EXPECT_EQ(m.values, (std::vector<int>{5}));
    EXPECT_FALSE(x.HasObservers() || y.HasObservers());

    Recorder<int> none;
    // With no source to wait for, the merge completes as soon as it is subscribed.
    Record(Rx::Merge(std::vector<Rx::Observable<int>>{}), none);
    EXPECT_EQ(none.completed, 1);
}

TEST(ObservableTest, TakeUntilAndSkipUntil) {
    Rx::Subject<int> values;
    Rx::Subject<Rx::Unit> start, stop;
    Recorder<int> r;
    // The gate opens at start and the stream ends at stop, so of the values 1 to 4 only 2 and 3
    // pass.
    Record(values.SkipUntil(start).TakeUntil(stop), r);
    values.OnNext(1);
    start.OnNext({});
    EXPECT_FALSE(start.HasObservers());  // the gate lets go of its trigger once open
    values.OnNext(2);
    // A second trigger has no effect, since the gate is open already.
    start.OnNext({});
    values.OnNext(3);
    stop.OnNext({});
    values.OnNext(4);
    EXPECT_EQ(r.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(r.completed, 1);
    EXPECT_FALSE(values.HasObservers() || stop.HasObservers());
}

TEST(ObservableTest, RepeatResubscribesOnCompletion) {
    Rx::Subject<int> values;
    Rx::Subject<Rx::Unit> down, up;
    Recorder<int> r;
    // Each up completes one round, and Repeat then subscribes again with a closed gate that waits
    // for the next down. The completion of a round is not passed on, so only Dispose ends the
    // whole.
    Rx::Subscription s = Record(values.SkipUntil(down).TakeUntil(up).Repeat(), r);
    for (int round = 0; round < 3; ++round) {
        values.OnNext(-1);  // before the press: dropped
        down.OnNext({});
        values.OnNext(round);
        up.OnNext({});
        values.OnNext(-2);  // after the release: dropped
    }
    EXPECT_EQ(r.values, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.completed, 0);
    s.Dispose();
    EXPECT_FALSE(values.HasObservers() || down.HasObservers() || up.HasObservers());
}

TEST(ObservableTest, RepeatOfASynchronousSourceIsLoopedNotRecursed) {
    int subscriptions = 0;
    // Emits and completes before its subscribe call returns, which is the case where a simple
    // resubscribe would nest. The value is the number of subscriptions so far, so the last one
    // shows how many rounds were run.
    Rx::Observable<int> once([&](const Rx::Observer<int>& o) {
        ++subscriptions;
        o.OnNext(subscriptions);
        o.OnCompleted();
        return Rx::Subscription();
    });
    Recorder<int> r;
    Record(once.Repeat().Take(10000), r);  // deep enough to overflow the stack if each round recursed
    EXPECT_EQ(r.values.size(), 10000u);
    EXPECT_EQ(r.values.back(), 10000);
    EXPECT_EQ(r.completed, 1);

    // A source that ends at once without a value would loop forever: the repeat completes instead.
    Rx::Observable<int> empty([](const Rx::Observer<int>& o) {
        o.OnCompleted();
        return Rx::Subscription();
    });
    Recorder<int> e;
    Record(empty.Repeat(), e);
    EXPECT_EQ(e.completed, 1);
}

TEST(ObservableTest, CreateTearsDownOnDisposeAndOnCompletion) {
    int teardowns = 0;
    // Holds the observer beyond the subscribe call, so the test can push into it after the stream
    // has ended.
    Rx::Observer<int> kept;
    auto source = Rx::Observable<int>::Create([&](const Rx::Observer<int>& o) {
        kept = o;
        return Rx::Subscription::Create([&] { ++teardowns; });
    });
    std::vector<int> seen;
    Rx::Subscription s = source.Subscribe([&](int v) { seen.push_back(v); });
    kept.OnNext(1);
    s.Dispose();
    kept.OnNext(2);  // ignored after the end
    EXPECT_TRUE(kept.IsStopped());
    EXPECT_EQ(teardowns, 1);

    source.Subscribe([&](int v) { seen.push_back(v); });
    // The other way to end: completion runs the teardown just as Dispose did, once per
    // subscription, which makes two in all.
    kept.OnCompleted();
    kept.OnNext(3);
    EXPECT_EQ(teardowns, 2);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(ObservableTest, ASubscribeThatThrowsLeavesNothingSubscribed) {
    Rx::Subject<int> a;
    Rx::Observable<int> failing([](const Rx::Observer<int>&) -> Rx::Subscription {
        throw Sys::InvalidOperationException("cannot subscribe");
    });
    // Merge may already be subscribed to a when the second source throws, so it has to undo that
    // before the exception leaves.
    EXPECT_THROW(a.Merge(failing).Subscribe([](int) {}), Sys::InvalidOperationException);
    EXPECT_FALSE(a.HasObservers());

    // A property replaying into a subscriber that throws: the exception reaches the subscribe call.
    Rx::ReplaySubject<int> replay;
    replay.OnNext(1);
    // The stored 1 is replayed during Subscribe itself, which is why the exception surfaces here
    // and not in a later OnNext.
    EXPECT_THROW(replay.Subscribe([](int) { throw Sys::FormatException("bad"); }), Sys::FormatException);
    EXPECT_FALSE(replay.HasObservers());
}

TEST(ObservableTest, AnErrorWithoutAnExceptionStillFails) {
    Rx::Subject<int> subject;
    std::exception_ptr got;
    subject.Subscribe([](int) {}, [&](std::exception_ptr e) { got = e; });
    // Rethrowing a null exception_ptr is undefined behaviour, so subscribers must receive a real
    // exception in its place.
    subject.OnError(std::exception_ptr());
    ASSERT_TRUE(got);
    EXPECT_THROW(std::rethrow_exception(got), Sys::InvalidOperationException);
}

TEST(ObservableTest, SubscribeForms) {
    Rx::Subject<Rx::Unit> clicks;
    int count = 0;
    clicks.Subscribe([&] { ++count; });  // a callback without the value

    struct Counting : Rx::IObserver<Rx::Unit> {
        int next = 0, done = 0;
        void OnNext(const Rx::Unit&) override { ++next; }
        void OnError(std::exception_ptr) override {}
        void OnCompleted() override { ++done; }
    };
    auto observer = std::make_shared<Counting>();
    clicks.Subscribe(observer);
    clicks.OnNext({});
    clicks.OnCompleted();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(observer->next, 1);
    EXPECT_EQ(observer->done, 1);
    // Arguments are checked at the call itself, even though clicks has already completed.
    EXPECT_THROW(clicks.Subscribe(std::shared_ptr<Rx::IObserver<Rx::Unit>>()), Sys::ArgumentNullException);
    EXPECT_THROW(clicks.Take(-1), Sys::ArgumentOutOfRangeException);
}

using TimedOperatorTest = RxEngineTest;

TEST_F(TimedOperatorTest, ThrottleFirstPassesOneValuePerWindow) {
    Rx::Subject<int> taps;
    std::vector<int> passed;
    taps.ThrottleFirst(0.3).Subscribe([&](int v) { passed.push_back(v); });
    int next = 0;
    for (int frame = 0; frame < 8; ++frame) {  // two taps a frame, 0.1 s apart
        // Frame n sends 2n and 2n+1. The second tap falls into the window the first one opened or
        // found open, so what passes is the first tap of frames 0, 3 and 6.
        taps.OnNext(next++);
        taps.OnNext(next++);
        Frames(1);
    }
    // Taps at t = 0, .1, ... .7: windows open at 0, .3 and .6.
    EXPECT_EQ(passed, (std::vector<int>{0, 6, 12}));
}

TEST_F(TimedOperatorTest, ThrottleFollowsTheChosenClock) {
    Rx::Subject<int> scaled, unscaled;
    std::vector<int> a, b;
    scaled.ThrottleFirst(0.25).Subscribe([&](int v) { a.push_back(v); });
    unscaled.ThrottleFirst(0.25, Rx::TimeKind::Unscaled).Subscribe([&](int v) { b.push_back(v); });
    // Unscaled time still moves by 0.1 s a frame, so the value 3 arrives at 0.3 s, past the 0.25 s
    // window. On the scaled clock no time passes and the first window never closes.
    Engine::Time::SetTimeScale(0);  // game time stands still
    for (int i = 0; i < 4; ++i) {
        scaled.OnNext(i);
        unscaled.OnNext(i);
        Frames(1);
    }
    EXPECT_EQ(a, (std::vector<int>{0}));
    EXPECT_EQ(b, (std::vector<int>{0, 3}));
}

TEST_F(TimedOperatorTest, ThrottleEmitsTheLatestValueAfterQuiet) {
    Rx::Subject<int> typing;
    Recorder<int> r;
    Record(typing.Throttle(0.2), r);
    typing.OnNext(1);
    Frames(1);
    // Sent at 0.1 s and therefore due at 0.3 s. Without the restart the 1 would come out after the
    // next frame, at 0.2 s, where the test still expects nothing.
    typing.OnNext(2);  // restarts the quiet period
    Frames(1);
    EXPECT_TRUE(r.values.empty());
    Frames(2);
    EXPECT_EQ(r.values, (std::vector<int>{2}));

    typing.OnNext(3);
    typing.OnCompleted();  // a pending value goes out before the completion
    EXPECT_EQ(r.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(r.completed, 1);
    // Once the stream has ended, no timer may stay registered with the loop.
    EXPECT_EQ(Rx::detail::TickerCount(), 0);

    Rx::Subject<int> dropped;
    Rx::Subscription s = dropped.Throttle(0.2).Subscribe([&](int v) { r.values.push_back(v); });
    dropped.OnNext(9);
    s.Dispose();  // disposing cancels the pending value
    Frames(3);
    EXPECT_EQ(r.values, (std::vector<int>{2, 3}));
    EXPECT_EQ(Rx::detail::TickerCount(), 0);
    EXPECT_THROW(dropped.Throttle(-1), Sys::ArgumentOutOfRangeException);
}

TEST_F(TimedOperatorTest, ThrottledSubscriptionsOutliveAnEngineReset) {
    Rx::Subject<int> subject;  // lives across the reset, like a process-wide notification
    std::vector<int> first, latest;
    subject.ThrottleFirst(0.3).Subscribe([&](int v) { first.push_back(v); });
    subject.Throttle(0.2).Subscribe([&](int v) { latest.push_back(v); });
    Frames(5);
    subject.OnNext(1);  // pending in Throttle when the engine resets
    // The window opened by the 1 would last until 0.8 s on the old clock. The new clock starts
    // below that, so ThrottleFirst has to forget the old window or it would swallow the 2.
    // Throttle has to drop its pending 1 and still time the 2 afresh.
    Engine::PlayerLoop::Shutdown();
    SetUp();  // the clock starts again at 0
    subject.OnNext(2);
    Frames(2);
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_EQ(latest, (std::vector<int>{2}));
}

TEST_F(TimedOperatorTest, ObserveOnMainThreadDeliversOnTheLoop) {
    std::thread worker;
    std::atomic<bool> started{false};
    auto fromWorker = Rx::Observable<int>::Create([&](const Rx::Observer<int>& o) {
        // The observer is captured by value because the reference is only good during the
        // subscribe call, while the thread runs on after it.
        worker = std::thread([o, &started] {
            started = true;
            for (int i = 0; i < 100; ++i) o.OnNext(i);
            o.OnCompleted();
        });
        // Nothing to tear down: the worker ends by itself and the test joins it.
        return Rx::Subscription();
    });
    std::vector<int> seen;
    bool allOnMain = true;
    int completed = 0;
    fromWorker.ObserveOnMainThread().Subscribe(
        [&](int v) {
            allOnMain = allOnMain && Engine::PlayerLoop::IsMainThread();
            seen.push_back(v);
        },
        nullptr, [&] { ++completed; });
    // After the join all 100 values and the completion have been sent, so the checks below do not
    // depend on thread timing.
    worker.join();
    EXPECT_TRUE(started);
    EXPECT_TRUE(seen.empty());  // nothing before the loop runs
    // A single frame delivers everything that was queued, with the last value still last and the
    // completion included.
    Frames(1);
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen.back(), 99);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(completed, 1);
}

}  // namespace
