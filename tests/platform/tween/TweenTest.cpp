/*
 * Checks easing curves, single tweens and sequences by stepping a manual clock at 0.1 s per frame,
 * so a one-second tween ends in its tenth frame. A tween reads its start through a getter and
 * writes through a setter, both closures over a float in the fixture or the test, and the tests
 * compare that float, the handle's state and the handlers run. Tweens made with Float share one
 * variable of the fixture, so two of them alive in a test write to the same place. The curve tests
 * need no engine and use plain TEST.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using Engine::Color;
using Engine::Vector3;

namespace {

class TweenTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameStep(0.1);
        // The tween runner joins the loop with the first tween of the process; from then on a tween made in a
        // frame moves in that frame's pass.
        Float(0, 0).Kill();
    }
    float value = 0;
    // Leaves the ease at its default, OutQuad. Tests that expect progress in proportion to time
    // chain SetEase(Linear): a tween from 0 to 10 over one second then moves by 1 per frame.
    Tween::Handle Float(float end, float duration) {
        return Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

}  // namespace

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enumerators by number, which relies on them being contiguous and on InOutBounce
    // being the last; an ease added after it would not be covered. The ends are compared exactly,
    // since a tween has to land on its end value without rounding.
    for (int e = static_cast<int>(Tween::Ease::Linear); e <= static_cast<int>(Tween::Ease::InOutBounce); ++e) {
        auto ease = static_cast<Tween::Ease>(e);
        EXPECT_EQ(Tween::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Tween::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(Tween::Evaluate(ease, 2.0f), 1.0f) << e;  // clamped
    }
}

TEST(EaseTest, KnownValuesAtHalfTime) {
    // Half time tells the In and Out forms apart: InQuad gives 0.5^2 = 0.25 and OutQuad 1 - 0.5^2
    // = 0.75, while the symmetric InOut forms pass through 0.5. OutBounce is on its second arc
    // there: 7.5625 * (0.5 - 6/11)^2 + 0.75 = 0.765625.
    struct Case {
        Tween::Ease ease;
        float expected;
    } cases[] = {
        {Tween::Ease::Linear, 0.5f},     {Tween::Ease::InQuad, 0.25f},   {Tween::Ease::OutQuad, 0.75f},
        {Tween::Ease::InOutQuad, 0.5f},  {Tween::Ease::InCubic, 0.125f}, {Tween::Ease::OutCubic, 0.875f},
        {Tween::Ease::InOutCubic, 0.5f}, {Tween::Ease::InSine, 1 - std::cos(Engine::Mathf::PI / 4)},
        {Tween::Ease::OutSine, std::sin(Engine::Mathf::PI / 4)},         {Tween::Ease::InOutSine, 0.5f},
        {Tween::Ease::OutBounce, 0.765625f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Tween::Evaluate(c.ease, 0.5f), c.expected, 1e-5f) << int(c.ease);
    EXPECT_EQ(Tween::DefaultEase, Tween::Ease::OutQuad);
    EXPECT_GT(Tween::Evaluate(Tween::Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST_F(TweenTest, DefaultEaseAtHalfTimeThenExactEndAndOneCompletion) {
    int completed = 0;
    auto t = Float(100, 1.0f).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    Step(5);
    EXPECT_NEAR(value, 75.0f, 1e-3f);  // OutQuad(0.5)
    // Nine frames make 0.9 s, one short of the end, so completion can be pinned to the tenth frame
    // and not merely to some time before it.
    Step(4);
    EXPECT_EQ(completed, 0);
    Step(1);
    EXPECT_EQ(value, 100.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    Step(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    value = 10;
    Float(20, 1.0f).SetEase(Tween::Ease::Linear).SetDelay(0.5f);
    Step(3);
    EXPECT_EQ(value, 10.0f);  // untouched during the delay
    value = 0;                // changed before the start: the tween starts from here
    // The fifth frame uses up the 0.5 s delay, and the getter is read now, giving 0.
    Step(2);
    EXPECT_NEAR(value, 0.0f, 1e-4f);
    // Half of the way from 0 to 20 is 10; a start value captured at creation, 10, would give 15
    // here.
    Step(5);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    Step(5);
    EXPECT_EQ(value, 20.0f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    // Each loop runs from 0 to 10 in ten frames. Yoyo after 13 frames is 3 frames into the
    // backward loop, so 10 - 3 = 7; an even number of yoyo loops ends at 0 and an odd one at 10.
    // With -1 the loops do not end: 43 frames are four full loops and 3 frames of a fifth, which
    // runs forward for yoyo too.
    struct Case {
        Tween::LoopType type;
        int loops;
        int frames;
        float expected;
        bool active;
    } cases[] = {
        {Tween::LoopType::Restart, 2, 5, 5, true},   {Tween::LoopType::Restart, 2, 15, 5, true},
        {Tween::LoopType::Restart, 2, 20, 10, false}, {Tween::LoopType::Yoyo, 2, 13, 7, true},
        {Tween::LoopType::Yoyo, 2, 20, 0, false},     {Tween::LoopType::Yoyo, 3, 30, 10, false},
        {Tween::LoopType::Yoyo, -1, 43, 3, true},     {Tween::LoopType::Restart, -1, 43, 3, true},
    };
    for (const auto& c : cases) {
        value = 0;
        int completions = 0;
        auto t = Float(10, 1.0f).SetEase(Tween::Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Step(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-3f) << c.loops << " loops, " << c.frames << " frames";
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(completions, c.active ? 0 : 1);
        // The endless cases are still active here and would go on writing the shared value during
        // the next case.
        t.Kill();
    }
}

TEST_F(TweenTest, KillWithoutCompletingKeepsTheValueAndRunsNoHandler) {
    int completed = 0;
    auto t = Float(10, 1.0f).SetEase(Tween::Ease::Linear).OnComplete([&] { ++completed; });
    Step(3);
    t.Kill();
    EXPECT_NEAR(value, 3.0f, 1e-3f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    Step(10);
    EXPECT_NEAR(value, 3.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithCompleteWritesTheEndAndRunsHandlersOnce) {
    int completed = 0;
    // An endless tween has no natural end, yet Kill(true) still writes the end value and runs the
    // handler.
    auto t = Float(10, 1.0f).SetLoops(-1).OnComplete([&] { ++completed; });
    Step(3);
    t.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    t.Kill(true);  // already ended
    t.Complete();
    EXPECT_EQ(completed, 1);
    // Completing a tween that never ran still starts it from the getter's value and ends it.
    value = 2;
    auto fresh = Float(4, 1.0f);
    fresh.Complete();
    EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenTest, OnCompleteHandlersRunInOrderAndCanBeRemovedByToken) {
    std::vector<std::string> calls;
    auto t = Float(1, 0.5f);
    t.AddOnComplete([&] { calls.push_back("a"); });
    auto b = t.AddOnComplete([&] { calls.push_back("b"); });
    // OnComplete adds a handler and does not replace those already there, so "a" still runs before
    // "c". It returns the tween for chaining, whereas AddOnComplete returns the token needed for
    // removal.
    t.OnComplete([&] { calls.push_back("c"); });
    EXPECT_TRUE(t.RemoveOnComplete(b));
    EXPECT_FALSE(t.RemoveOnComplete(b));
    Step(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

namespace {
// Makes its tween from inside Update, to test a tween born in the middle of a frame. The closures
// capture this, so the component has to outlive the tween.
class MakesTween : public Engine::Component {
public:
    float value = 0;
    bool completedInFrame = false;
    // Stays at -1, which is no real frame number, until the tween completes.
    int frameOfCompletion = -1;
    Tween::Handle tween;

protected:
    void Update() override {
        // Without this check every Update would start another tween.
        if (tween.IsValid()) return;
        tween = Tween::To<float>([this] { return value; }, [this](float v) { value = v; }, 5.0f, 0.0f)
                    .OnComplete([this] { frameOfCompletion = Engine::Time::FrameCount(); });
    }
};
}  // namespace

TEST_F(TweenTest, AZeroDurationTweenSetsTheValueAndCompletesInTheFrameItWasMade) {
    auto go = Engine::GameObject::Create("maker");
    auto maker = go->AddComponent<MakesTween>();
    // In this single frame Update makes the tween, and the tween pass that follows moves and
    // completes it. That works because SetUp has already put the tween runner into the loop.
    Step();
    EXPECT_EQ(maker->value, 5.0f);
    EXPECT_EQ(maker->frameOfCompletion, Engine::Time::FrameCount());
    EXPECT_FALSE(maker->tween.IsActive());
    // Complete() does it at once, without a frame.
    value = 0;
    auto t = Float(3, 0.0f);
    t.Complete();
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    float scaled = 0;
    auto s = Tween::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    auto u = Float(1, 1.0f).SetUnscaled();
    // Both tweens last one second. With the scale at 0 the scaled one gets no time at all, while
    // the unscaled one still collects 10 * 0.1 s and ends.
    Engine::Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(u.IsActive());
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(scaled, 0.0f);
    Engine::Time::SetTimeScale(1);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesIt) {
    auto t = Float(10, 1.0f).SetEase(Tween::Ease::Linear);
    Step(2);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Step(5);
    EXPECT_NEAR(value, 2.0f, 1e-3f);
    t.Play();
    // Two frames before the pause and three after it make five frames of movement, so the value is
    // 5; the five paused frames count for nothing.
    Step(3);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetWithoutTouchingItAgain) {
    auto go = Engine::GameObject::Create("moved");
    Engine::Transform& transform = go->GetTransform();
    int completed = 0;
    auto t = Tween::MoveLocal(transform, Vector3{10, 0, 0}, 1.0f).SetEase(Tween::Ease::Linear);
    t.OnComplete([&] { ++completed; });
    auto s = Tween::Scale(transform, 3.0f, 1.0f).SetEase(Tween::Ease::Linear);
    // Half a second takes x from 0 to 5 of 10, and the scale from 1 halfway to 3, which is 2.
    Step(5);
    EXPECT_NEAR(transform.LocalPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(transform.LocalScale().y, 2.0f, 1e-3f);
    Engine::Object::Destroy(go.Get());
    Step(2);  // destroyed at the end of the first frame; no setter may run on the freed transform (sanitizers)
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completed, 0);

    int ended = 0;
    auto other = Engine::GameObject::Create("other");
    // This tween writes a plain float and has no object of its own; SetTarget ties its life to the
    // given one.
    auto bound = Float(1, 1.0f).SetTarget(other);
    auto awaiting = [&]() -> Tasks::Task<void> {
        // The tween is killed and not completed, but the wait must still end, or the forgotten
        // coroutine would stay suspended for good.
        co_await bound;
        ++ended;
    };
    awaiting().Forget();
    Engine::Object::Destroy(other.Get());
    Step(3);
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(ended, 1);
}

TEST_F(TweenTest, KillTweensOfAnObject) {
    auto go = Engine::GameObject::Create("moved");
    Tween::MoveLocal(go->GetTransform(), Vector3{1, 2, 3}, 1.0f);
    Tween::Scale(go->GetTransform(), Vector3{2, 2, 2}, 1.0f);
    Float(1, 1.0f);
    // The count covers the two tweens bound to this transform; the Float tween has no such target
    // and stays active. Passing true completes them first, so the position is at its end without a
    // step.
    EXPECT_EQ(Tween::KillTweensOf(go->GetTransform(), true), 2);
    EXPECT_EQ(go->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, VectorAndColorTweensMixEveryChannel) {
    Color c = Color::White();
    Engine::Vector2 v{0, 0};
    Tween::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color::Clear(), 1.0f).SetEase(Tween::Ease::Linear);
    // FromTo takes its start as an argument and needs no getter. Halfway between {2, 4} and {4, 8}
    // is {3, 6}; starting from the current {0, 0} would give {2, 4}.
    Tween::FromTo<Engine::Vector2>([&](Engine::Vector2 x) { v = x; }, {2, 4}, {4, 8}, 1.0f).SetEase(Tween::Ease::Linear);
    Step(5);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(v.x, 3.0f, 1e-4f);
    EXPECT_NEAR(v.y, 6.0f, 1e-4f);
}

TEST_F(TweenTest, AwaitingResumesOnceOnCompletionAfterTheHandlersAlreadyThere) {
    std::vector<std::string> calls;
    auto t = Float(1, 0.5f);
    t.OnComplete([&] { calls.push_back("handler"); });
    auto waiter = [&]() -> Tasks::Task<void> {
        co_await Tween::AsTask(t);
        calls.push_back("resumed");
    };
    // The coroutine runs up to its co_await within this call, so its wait is registered after the
    // handler above and resumes after it.
    auto task = waiter();
    Step(5);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(calls, (std::vector<std::string>{"handler", "resumed"}));
    // A second completion after a restart runs the handler again but does not resume the finished await.
    t.Restart();
    EXPECT_TRUE(t.IsActive());
    Step(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"handler", "resumed", "handler"}));
}

TEST_F(TweenTest, AwaitingAKilledOrFinishedTweenEnds) {
    auto t = Float(1, 1.0f);
    auto killed = Tween::AsTask(t);
    Step(2);
    EXPECT_FALSE(killed.IsCompleted());
    t.Kill();
    // Kill() ends the wait at once, with no frame in between. A handle whose tween has ended, or
    // one that never had a tween, gives a task that is already complete, so awaiting it cannot
    // hang.
    EXPECT_TRUE(killed.IsCompleted());
    EXPECT_TRUE(Tween::AsTask(t).IsCompleted());
    EXPECT_TRUE(Tween::AsTask(Tween::Handle()).IsCompleted());
}

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbacks) {
    float a = 0, b = 0;
    std::vector<std::string> calls;
    auto seq = Tween::NewSequence();
    // Timeline in seconds: the first move takes 0 to 1, and the joined one starts with it and ends
    // at 0.5. "after move" runs at 1, the interval lasts until 1.5, the second move until 2.5, and
    // "end" runs there. The joined tween adds nothing to the length, so the total is 1 + 0.5 + 1 =
    // 2.5.
    seq.Append(Tween::To<float>([&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f).SetEase(Tween::Ease::Linear))
        .Join(Tween::To<float>([&] { return b; }, [&](float v) { b = v; }, 5.0f, 0.5f).SetEase(Tween::Ease::Linear))
        .AppendCallback([&] { calls.push_back("after move"); })
        .AppendInterval(0.5f)
        .Append(Tween::To<float>([&] { return a; }, [&](float v) { a = v; }, 0.0f, 1.0f).SetEase(Tween::Ease::Linear))
        .AppendCallback([&] { calls.push_back("end"); });
    seq.OnComplete([&] { calls.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(Tween::ActiveCount(), 1);  // members are driven by the sequence
    Step(5);
    EXPECT_NEAR(a, 5.0f, 1e-3f);
    EXPECT_EQ(b, 5.0f);
    EXPECT_TRUE(calls.empty());
    Step(5);
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"after move"}));
    Step(5);
    EXPECT_EQ(a, 10.0f);  // the interval, and the second move starts from where the first ended
    // Twenty frames are 2.0 s, halfway through the second move from 10 back to 0.
    Step(5);
    EXPECT_NEAR(a, 5.0f, 1e-3f);
    Step(5);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"after move", "end", "complete"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceRejectsLateOrSharedMembersAndLoops) {
    auto member = Float(10, 1.0f).SetEase(Tween::Ease::Linear);
    auto seq = Tween::NewSequence();
    seq.Append(member).SetLoops(2, Tween::LoopType::Yoyo);
    auto other = Tween::NewSequence();
    // A member belongs to one sequence. The second Append is refused with a logged error and no
    // exception, and the first sequence goes on driving the tween.
    other.Append(member);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "one sequence only"));
    // 1.5 s is halfway through the second loop, which plays from 10 back to 0.
    Step(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);  // second, reversed loop
    float late = 0;
    seq.Append(Tween::To<float>([&] { return late; }, [&](float v) { late = v; }, 1.0f, 1.0f));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "after the sequence has started"));
    // These frames complete the two loops, 2.0 s in all: the refused late tween has not lengthened
    // the sequence.
    Step(5);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(member.IsActive());
}

TEST_F(TweenTest, ARestartedSequencePlaysItsMembersAgain) {
    int calls = 0;
    auto member = Float(10, 1.0f).SetEase(Tween::Ease::Linear);
    auto seq = Tween::NewSequence();
    seq.AppendCallback([&] { ++calls; }).Append(member);
    Step(10);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(calls, 1);
    // Restart rewinds at once: the member's value is back at 0 and the callback placed at time
    // zero has run again before any frame is stepped.
    seq.Restart();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(member.IsActive());
    Step(5);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    Step(5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(member.IsComplete());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillingASequenceEndsItsMembers) {
    int calls = 0;
    auto member = Float(10, 1.0f);
    auto seq = Tween::NewSequence();
    seq.Append(member).AppendCallback([&] { ++calls; });
    auto memberWait = Tween::AsTask(member);
    Step(2);
    // Only 0.2 s of the sequence has passed. Completing it still writes the member's end value,
    // runs the callback not yet reached and releases the task waiting on the member itself.
    seq.Kill(true);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(memberWait.IsCompleted());
    EXPECT_FALSE(member.IsActive());
}

TEST_F(TweenTest, AThrowingSetterIsLoggedAndKillsOnlyItsTween) {
    // The setter throws when the tween pass first writes the value. Step must return normally,
    // with the error in the log and the other tween still running.
    auto bad = Tween::To<float>([] { return 0.0f; }, [](float) { throw Sys::InvalidOperationException("broken setter"); },
                                1.0f, 1.0f);
    auto good = Float(1, 1.0f);
    Step(2);
    EXPECT_TRUE(Log().Contains("broken setter"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsActive());
}

TEST_F(TweenTest, AnEngineResetForgetsEveryTween) {
    auto t = Float(1, 1.0f);
    int completed = 0;
    t.OnComplete([&] { ++completed; });
    Step();
    Engine::PlayerLoop::Shutdown();
    Engine::SceneManager::RegisterScene("Test", [](Engine::Scene&) {});  // the reset forgot the scene too
    Boot();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // Twice the tween's duration passes after the reboot, so a tween that had survived the reset
    // would have run its handler by now.
    Step(20);
    EXPECT_EQ(completed, 0);
}
