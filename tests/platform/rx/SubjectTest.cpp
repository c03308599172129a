/*
 * Pins down how subjects deliver, end and let go of their subscribers. The plain Subject tests
 * cover late subscribers, shared copies, lifetime, and changes or exceptions in the middle of an
 * emission. The replay tests then add a history, unbounded, limited to a count or holding one
 * value per key, and push new values while that history is still being handed out. Delivery is
 * synchronous, so a test emits and checks the recorded values straight away, without running
 * frames.
 */
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/platform/rx/RxFixture.h"

namespace {

TEST(SubjectTest, HotStreamWithFinalSignalForLateSubscribers) {
    Rx::Subject<int> subject;
    subject.OnNext(0);  // nobody listens: lost
    Recorder<int> early;
    Record(subject, early);
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnNext(2);  // ignored after the end
    EXPECT_EQ(early.values, (std::vector<int>{1}));
    EXPECT_EQ(early.completed, 1);
    EXPECT_FALSE(subject.HasObservers());

    Recorder<int> late;
    // Subscribing to a finished subject delivers the completion inside Subscribe, so the returned
    // handle is already disposed. The values 0 and 1 are not repeated.
    Rx::Subscription s = Record(subject, late);
    EXPECT_TRUE(late.values.empty());
    EXPECT_EQ(late.completed, 1);
    EXPECT_TRUE(s.IsDisposed());

    Rx::Subject<int> failed;
    failed.OnError(Sys::InvalidOperationException("boom"));
    Recorder<int> afterError;
    // An error is kept for late subscribers just as a completion is.
    Record(failed, afterError);
    EXPECT_EQ(afterError.errors, 1);
}

TEST(SubjectTest, CopiesShareOneSubjectAndTheStreamDoesNotKeepItAlive) {
    Rx::Observable<int> stream;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> captured = token;
    std::vector<int> seen;
    {
        Rx::Subject<int> subject;
        Rx::Subject<int> copy = subject;
        stream = subject.AsObservable();
        stream.Subscribe([&seen, token](int v) { seen.push_back(v); });
        // The callback's own copy is now the last owner of the token, so captured expires exactly
        // when the callback is destroyed. That makes the subscriber's lifetime visible from
        // outside.
        token.reset();
        copy.OnNext(7);
        EXPECT_EQ(subject.ObserverCount(), 1);
    }
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_TRUE(captured.expired());  // the subscriber went with the subject
    Rx::Subscription late = stream.Subscribe([&](int v) { seen.push_back(v); });
    late.Dispose();  // a stream of a gone subject: nothing to receive, nothing to break
}

TEST(SubjectTest, AnOperatorChainLeftSubscribedGoesWithItsSubjects) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> captured = token;
    {
        Rx::Subject<int> values;
        Rx::Subject<Rx::Unit> start, stop;
        // A cycle is easiest to create here: start both opens SkipUntil and, through the merge,
        // ends TakeUntil, which makes Repeat subscribe again. The chain is never disposed, so the
        // token can only expire if its links do not own the subjects and each other in a ring.
        values.SkipUntil(start)
            .TakeUntil(stop.Merge(start))
            .Repeat()
            .DistinctUntilChanged()
            .StartWith(0)
            .Subscribe([token](int) {});
        token.reset();
        start.OnNext({});
        values.OnNext(1);
    }
    EXPECT_TRUE(captured.expired());  // no reference cycle keeps the subscriber alive
}

TEST(SubjectTest, SubscribersAddedOrDisposedDuringAnEmission) {
    Rx::Subject<int> subject;
    std::vector<std::string> calls;
    Rx::Subscription second;
    std::optional<Rx::Subscription> added;
    // Declared before the callback that captures it by reference, and assigned before the first
    // emission. A plain subject does not call back inside Subscribe, so self is a live handle by
    // the time it is disposed.
    Rx::Subscription self;

    subject.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        if (v == 1) {
            second.Dispose();  // not yet reached by this emission: must not be called
            // Joins while 1 is being delivered, so it hears nothing until the next emission.
            added = subject.Subscribe([&](int w) { calls.push_back("new" + std::to_string(w)); });
        }
    });
    second = subject.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    self = subject.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        self.Dispose();  // disposing itself mid-emission
    });

    subject.OnNext(1);
    subject.OnNext(2);
    // Emission 1 calls a, skips the disposed b and calls c, which then leaves. Emission 2 calls a
    // and the newcomer. Those two make up the observer count of 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1", "a2", "new2"}));
    EXPECT_EQ(subject.ObserverCount(), 2);
}

TEST(SubjectTest, AThrowingSubscriberPropagatesToTheEmitterAndStaysSubscribed) {
    Rx::Subject<int> subject;
    std::vector<int> first, last;
    subject.Subscribe([&](int v) { first.push_back(v); });
    subject.Subscribe([](int v) {
        if (v == 1) throw Sys::InvalidOperationException("subscriber failed");
    });
    subject.Subscribe([&](int v) { last.push_back(v); });

    // The exception leaves through OnNext, after first has received 1 and before last is reached.
    // The next OnNext must work normally, so the interrupted emission may not leave the subject
    // stuck in a half-delivered state.
    EXPECT_THROW(subject.OnNext(1), Sys::InvalidOperationException);
    subject.OnNext(2);
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_EQ(last, (std::vector<int>{2}));  // the rest of the failed emission was not delivered

    // A subscriber without an error callback rethrows the stream's error to whoever raised it.
    Rx::Subject<int> failing;
    failing.Subscribe([](int) {});
    // The subject must already count as stopped and drop its observers although the exception
    // leaves OnError early, as the two checks below show.
    EXPECT_THROW(failing.OnError(Sys::TimeoutException("late")), Sys::TimeoutException);
    EXPECT_TRUE(failing.IsStopped());
    EXPECT_FALSE(failing.HasObservers());
}

TEST(SubjectTest, ReplaySubjectGivesHistoryThenLiveValues) {
    Rx::ReplaySubject<std::string> subject;
    subject.OnNext("a");
    subject.OnNext("b");
    Recorder<std::string> late;
    Record(subject, late);
    EXPECT_EQ(late.values, (std::vector<std::string>{"a", "b"}));
    subject.OnNext("c");
    EXPECT_EQ(late.values, (std::vector<std::string>{"a", "b", "c"}));

    subject.OnCompleted();
    Recorder<std::string> after;
    Record(subject, after);
    EXPECT_EQ(after.values, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(after.completed, 1);
}

TEST(SubjectTest, ReplaySubjectWithABufferKeepsTheLastValues) {
    Rx::ReplaySubject<int> subject(2);
    for (int i = 1; i <= 5; ++i) subject.OnNext(i);
    EXPECT_EQ(subject.BufferedCount(), 2u);
    Recorder<int> late;
    Record(subject, late);
    EXPECT_EQ(late.values, (std::vector<int>{4, 5}));
}

TEST(SubjectTest, ReplaySubjectCatchesUpWithValuesPushedDuringTheReplay) {
    Rx::ReplaySubject<int> subject;
    subject.OnNext(1);
    subject.OnNext(2);
    std::vector<int> seen;
    subject.Subscribe([&](int v) {
        seen.push_back(v);
        // At this moment 2 is still waiting in the history. Delivering 3 at once would give 1, 3,
        // 2, and delivering it both live and from the history would give it twice. The expected
        // order shows it is queued behind 2 and handed out once.
        if (v == 1) subject.OnNext(3);  // pushed while the history is being replayed to this subscriber
    });
    subject.OnNext(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(SubjectTest, TakeOnAReplayingSourceStopsAtTheCountAndLetsGo) {
    Rx::ReplaySubject<int> subject;
    for (int i = 1; i <= 4; ++i) subject.OnNext(i);
    Recorder<int> r;
    // The limit is reached in the middle of the replay, inside Subscribe. The replay must notice
    // this and stop, or 3 and 4 would still be pushed at a finished stream.
    Record(subject.Take(2), r);
    EXPECT_EQ(r.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.completed, 1);
    EXPECT_FALSE(subject.HasObservers());
}

// A key and a value, as a button's id and its state.
using Keyed = std::pair<int, std::string>;
Rx::KeyedReplaySubject<Keyed, int> KeyedSubject() {
    // The key is computed from the value by this function, so pushing a pair needs no separate key
    // argument.
    return Rx::KeyedReplaySubject<Keyed, int>([](const Keyed& v) { return v.first; });
}

TEST(SubjectTest, KeyedReplaySubjectReplaysTheLatestValueOfEachKeyInPushOrder) {
    auto subject = KeyedSubject();
    Recorder<Keyed> early;
    Record(subject, early);
    // The buffer goes 1a; 1a 2b; 2b 1c; 2b 1c 3d; 1c 3d 2b. A push removes the older entry of its
    // key and appends the new one, even when the value is the same, as with the second 2b. Three
    // keys remain from five pushes.
    for (const Keyed& v : std::vector<Keyed>{{1, "a"}, {2, "b"}, {1, "c"}, {3, "d"}, {2, "b"}}) subject.OnNext(v);
    EXPECT_EQ(early.values.size(), 5u) << "live subscribers hear every value";
    EXPECT_EQ(subject.BufferedCount(), 3u);

    Recorder<Keyed> late;
    Record(subject, late);
    EXPECT_EQ(late.values, (std::vector<Keyed>{{1, "c"}, {3, "d"}, {2, "b"}})) << "a republished key moves last";
    subject.OnNext({4, "e"});
    subject.OnCompleted();
    EXPECT_EQ(late.values.back(), (Keyed{4, "e"}));
    EXPECT_EQ(late.completed, 1);

    Recorder<Keyed> after;
    Record(subject, after);
    // Completion does not empty the buffer: a subscriber arriving afterwards gets the latest value
    // per key, including the new key 4, and then the completion.
    EXPECT_EQ(after.values, (std::vector<Keyed>{{1, "c"}, {3, "d"}, {2, "b"}, {4, "e"}}));
    EXPECT_EQ(after.completed, 1);
}

TEST(SubjectTest, KeyedReplaySubjectCatchesUpWithValuesPushedDuringTheReplay) {
    struct Case {
        const char* name;
        Keyed pushedOnFirst;  // pushed by the subscriber while it receives {1, "a"}
        std::vector<Keyed> seen;
    };
    // Each case starts with 1a, 2b in the buffer and pushes one pair while 1a is being received.
    // Pushing 2x replaces 2b before it was replayed, so b is never seen. Pushing 1x moves key 1
    // behind key 2, so the subscriber gets 2b and then key 1 a second time.
    const std::vector<Case> cases = {
        {"a new key", {3, "x"}, {{1, "a"}, {2, "b"}, {3, "x"}}},
        {"a key not replayed yet: its latest value only", {2, "x"}, {{1, "a"}, {2, "x"}}},
        {"the key just replayed: again, with its new value", {1, "x"}, {{1, "a"}, {2, "b"}, {1, "x"}}},
    };
    for (const Case& c : cases) {
        auto subject = KeyedSubject();
        subject.OnNext({1, "a"});
        subject.OnNext({2, "b"});
        std::vector<Keyed> seen;
        // Limits the callback to one push. Without it the pushed value would itself cause another
        // push on arrival, and the replay would never catch up.
        bool pushed = false;
        subject.Subscribe([&](const Keyed& v) {
            seen.push_back(v);
            if (!pushed) {
                pushed = true;
                subject.OnNext(c.pushedOnFirst);
            }
        });
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

TEST(SubjectTest, KeyedReplaySubjectStopsReplayingToASubscriberThatEnds) {
    auto subject = KeyedSubject();
    for (int i = 1; i <= 4; ++i) subject.OnNext({i, "v"});
    Recorder<Keyed> r;
    Record(subject.Take(2), r);
    EXPECT_EQ(r.values, (std::vector<Keyed>{{1, "v"}, {2, "v"}}));
    EXPECT_EQ(r.completed, 1);
    EXPECT_FALSE(subject.HasObservers());
}

}  // namespace
