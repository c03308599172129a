/*
 * Drives the timed streams frame by frame on a manual clock, normally 0.1 s per frame, so the
 * frame of each tick can be worked out by hand. Subscribing registers a ticker, and nothing fires
 * until Frames runs the loop. The tests cover the order relative to Update, the grid of Interval,
 * one-shot timers, scaled and unscaled time, a press window built from operators, exceptions in
 * callbacks and shutdown. Where a stream has ended, TickerCount shows that its ticker is gone too.
 */
#include "platform/rx/Timers.h"

#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/rx/Subject.h"
#include "tests/platform/rx/RxFixture.h"

namespace {

class Probe : public Engine::Component {
public:
    // Shared with the tick callback, so one list shows how Update and the ticks interleave. Null
    // until the test sets it, and Update then records nothing.
    std::vector<std::string>* order = nullptr;

protected:
    void Update() override {
        if (order) order->push_back("Update");
    }
};

using TimersTest = RxEngineTest;

TEST_F(TimersTest, EveryUpdateFiresOncePerFrameAfterUpdateUntilItsOwnerIsDestroyed) {
    auto go = Engine::GameObject::Create("Owner");
    Engine::Ref<Probe> probe = go->AddComponent<Probe>();
    std::vector<std::string> order;
    probe->order = &order;
    int ticks = 0;
    Rx::EveryUpdate().Subscribe([&] {
        ++ticks;
        order.push_back("Tick");
    }).AddTo(*probe);
    EXPECT_EQ(ticks, 0);
    Frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"Update", "Tick", "Update", "Tick", "Update", "Tick"}));

    Engine::Object::Destroy(probe.Get());
    Frames(1);  // the tick of the destroy frame still runs; the end of the frame ends the stream
    EXPECT_EQ(ticks, 4);
    Frames(2);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(Rx::detail::TickerCount(), 0);
}

TEST_F(TimersTest, IntervalTicksOnAGridStartingOnePeriodAfterSubscribing) {
    Frames(2);  // subscribe at t = 0.2
    std::vector<std::pair<std::int64_t, int>> ticks;  // (value, frame)
    // Stores the frame with the value, so a late tick is told apart from a missing one. The first
    // value is 0 and comes one period after subscribing, not at once.
    Rx::Interval(0.3).Subscribe([&](std::int64_t v) { ticks.push_back({v, Engine::Time::FrameCount()}); });
    Frames(2);
    EXPECT_TRUE(ticks.empty());
    Frames(7);  // t = 0.5 ... 1.1
    // Due at 0.5, 0.8, 1.1: frames 5, 8, 11.
    EXPECT_EQ(ticks, (std::vector<std::pair<std::int64_t, int>>{{0, 5}, {1, 8}, {2, 11}}));
}

TEST_F(TimersTest, IntervalDropsTicksALongFrameSkipped) {
    // The fixture keeps no handle to its clock, so the test installs one whose step it can change
    // between frames.
    auto clock = std::make_shared<Engine::ManualClock>(0.1);
    Engine::PlayerLoop::SetClock(clock);
    // Raises the cap on a frame's time step well above the 0.35 s used below, so that the long
    // frame reaches the timers at full length.
    Engine::Time::SetMaximumDeltaTime(10);
    std::vector<double> at;
    Rx::Interval(0.1).Subscribe([&](std::int64_t) { at.push_back(Engine::Time::TimeAsDouble()); });
    Frames(1);
    clock->SetStep(0.35);  // three periods and a half in one frame: one tick, not three
    Frames(1);
    clock->SetStep(0.1);
    Frames(2);
    // Due at 0.1, 0.2, ...: the long frame to 0.45 gives one tick for 0.2 to 0.4, then the grid goes on at 0.5.
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[0], 0.1, 1e-9);
    EXPECT_NEAR(at[1], 0.45, 1e-9);
    EXPECT_NEAR(at[2], 0.55, 1e-9);
    EXPECT_NEAR(at[3], 0.65, 1e-9);
}

TEST_F(TimersTest, TimerFiresOnceAndCompletes) {
    Recorder<std::int64_t> r;
    Record(Rx::Timer(0.25), r);
    Frames(2);
    EXPECT_TRUE(r.values.empty());
    Frames(1);  // t = 0.3 >= 0.25
    EXPECT_EQ(r.values, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(r.completed, 1);
    Frames(3);
    EXPECT_EQ(r.values.size(), 1u);
    // A timer that has completed gives up its ticker without being disposed.
    EXPECT_EQ(Rx::detail::TickerCount(), 0);

    Recorder<std::int64_t> now;
    Record(Rx::Timer(0), now);
    EXPECT_TRUE(now.values.empty());  // never inside Subscribe
    Frames(1);
    EXPECT_EQ(now.completed, 1);
    // The range is checked when the timer is made, before anyone subscribes.
    EXPECT_THROW(Rx::Timer(-0.1), Sys::ArgumentOutOfRangeException);
}

TEST_F(TimersTest, TimersFollowTheChosenClock) {
    // At half speed a 0.1 s frame adds 0.05 s of scaled time. The unscaled timer reaches 0.2 after
    // two frames, the scaled one after four.
    Engine::Time::SetTimeScale(0.5);
    int scaled = 0, unscaled = 0;
    Rx::Timer(0.2).Subscribe([&] { ++scaled; });
    Rx::Timer(0.2, Rx::TimeKind::Unscaled).Subscribe([&] { ++unscaled; });
    Frames(2);
    EXPECT_EQ(unscaled, 1);
    EXPECT_EQ(scaled, 0);
    Frames(2);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TimersTest, TimerFrameCountsFrames) {
    std::vector<int> firedAt;
    Rx::TimerFrame(3).Subscribe([&] { firedAt.push_back(Engine::Time::FrameCount()); });
    Frames(5);
    EXPECT_EQ(firedAt, (std::vector<int>{3}));
}

TEST_F(TimersTest, PressWindowRepeatsUntilTheOwnerIsDestroyed) {
    // From pointer-down until pointer-up or exit, one call per frame; then wait for the next pointer-down.
    auto go = Engine::GameObject::Create("Button");
    Rx::Subject<Rx::Unit> down, up, exit;
    std::vector<int> pressedFrames;
    // A round drops ticks until down, passes them on, and completes at up or exit. Repeat then
    // subscribes afresh, which closes SkipUntil again until the next down; without it only frames
    // 2, 3 and 4 would be recorded. AddTo ends the whole chain, so destroying the button in the
    // middle of a press stops it and releases down, up and exit.
    Rx::EveryUpdate()
        .SkipUntil(down)
        .TakeUntil(up.Merge(exit))
        .Repeat()
        .Subscribe([&] { pressedFrames.push_back(Engine::Time::FrameCount()); })
        .AddTo(go);

    Frames(1);                     // frame 1: not pressed
    down.OnNext({});               // pressed before frame 2
    Frames(3);                     // frames 2, 3, 4
    up.OnNext({});                 // released
    Frames(2);                     // frames 5, 6: nothing
    down.OnNext({});
    Frames(1);                     // frame 7
    exit.OnNext({});               // pointer left
    Frames(1);                     // frame 8: nothing
    down.OnNext({});
    Frames(1);                     // frame 9
    Engine::Object::Destroy(go.Get());
    Frames(1);                     // frame 10 still ticks; the stream ends at its end
    Frames(2);
    EXPECT_EQ(pressedFrames, (std::vector<int>{2, 3, 4, 7, 9, 10}));
    EXPECT_FALSE(down.HasObservers() || up.HasObservers() || exit.HasObservers());
    EXPECT_EQ(Rx::detail::TickerCount(), 0);
}

TEST_F(TimersTest, AThrowingTimedSubscriberIsLoggedAndEndedOthersGoOn) {
    Sys::ScopedLogCapture log;
    int good = 0, bad = 0;
    Rx::EveryUpdate().Subscribe([&] {
        ++bad;
        throw Sys::InvalidOperationException("tick failed");
    });
    Rx::EveryUpdate().Subscribe([&] { ++good; });
    Rx::Subject<int> typed;
    int throttled = 0;
    // The value is delivered from a later frame and not from inside typed.OnNext, so the emitter
    // cannot receive this exception. It goes to the log, and the failed subscription ends, which
    // also detaches it from typed.
    typed.Throttle(0.1).Subscribe([&](int) {
        ++throttled;
        throw Sys::InvalidOperationException("throttled failed");
    });
    typed.OnNext(1);
    Frames(3);
    // The failing callback ran once and was removed, while its neighbour ticked in all three
    // frames, including the one with the failure.
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(good, 3);
    EXPECT_EQ(throttled, 1);
    EXPECT_TRUE(log->Contains("tick failed"));
    EXPECT_TRUE(log->Contains("throttled failed"));
    EXPECT_FALSE(typed.HasObservers());
}

TEST_F(TimersTest, ShutdownForgetsEveryTimedStream) {
    int ticks = 0;
    Rx::EveryUpdate().Subscribe([&] { ++ticks; });
    Rx::Interval(0.1).Subscribe([&] { ++ticks; });
    Frames(1);
    EXPECT_EQ(Rx::detail::TickerCount(), 2);
    // Neither subscription was disposed, so the tickers can only have been dropped by the shutdown
    // itself.
    Engine::PlayerLoop::Shutdown();
    EXPECT_EQ(Rx::detail::TickerCount(), 0);
    // The loop must be running again for Frames below, and the fixture's TearDown will shut it
    // down once more.
    SetUp();  // boot again: nothing of the old run ticks
    const int before = ticks;
    Frames(3);
    EXPECT_EQ(ticks, before);
}

}  // namespace
