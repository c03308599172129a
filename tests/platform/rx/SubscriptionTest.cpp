/*
 * Checks who ends a subscription and when: its handle, an engine object it is bound to, or a
 * composite that collects several. Dropping a handle ends nothing, so the tests look at the
 * subject's observer count and at what was received to tell a live subscription from an ended one.
 * Destroying an owner takes effect at the end of a frame, which is why those tests run a frame
 * between Destroy and the check. The last test works on the Lifetime underneath and its list of
 * teardowns.
 */
#include "platform/rx/Subscription.h"

#include <gtest/gtest.h>

#include "platform/rx/Subject.h"
#include "tests/platform/rx/RxFixture.h"

namespace {

class Probe : public Engine::Component {};

// The usual form in a component: subscribe when created, bound to its own lifetime.
class Listener : public Engine::Component {
public:
    // Copies of a subject share one state, so the member kept here emits whatever the test pushes
    // into its own subject.
    explicit Listener(Rx::Subject<int> source) : _source(std::move(source)) {}
    std::vector<int> seen;

protected:
    void Awake() override {
        // The callback uses this, so the subscription must not outlive the component. Binding it
        // here does that without storing a handle.
        _source.Subscribe([this](int v) { seen.push_back(v); }).AddTo(this);
    }

private:
    Rx::Subject<int> _source;
};

using SubscriptionTest = RxEngineTest;

TEST_F(SubscriptionTest, DroppedHandleKeepsTheSubscriptionAndDisposeEndsIt) {
    Rx::Subject<int> subject;
    std::vector<int> kept, disposed;
    subject.Subscribe([&](int v) { kept.push_back(v); });  // handle dropped at once
    {
        Rx::Subscription moved;
        {
            Rx::Subscription handle = subject.Subscribe([&](int v) { disposed.push_back(v); });
            // After the move only moved controls the subscription. The emission that follows the
            // inner scope proves that the death of the empty handle did not end it.
            moved = std::move(handle);
        }  // the moved-from handle dies: nothing ends
        subject.OnNext(1);
        EXPECT_FALSE(moved.IsDisposed());
        moved.Dispose();
        EXPECT_TRUE(moved.IsDisposed());
        moved.Dispose();  // idempotent
    }
    subject.OnNext(2);
    EXPECT_EQ(kept, (std::vector<int>{1, 2}));
    EXPECT_EQ(disposed, (std::vector<int>{1}));
    EXPECT_EQ(subject.ObserverCount(), 1);
    EXPECT_TRUE(Rx::Subscription().IsDisposed());
}

TEST_F(SubscriptionTest, AddToEndsWithTheComponentAtTheEndOfTheFrameOfItsDestruction) {
    auto go = Engine::GameObject::Create("Owner");
    Engine::Ref<Probe> probe = go->AddComponent<Probe>();
    Rx::Subject<int> subject;
    std::vector<int> seen;
    subject.Subscribe([&](int v) { seen.push_back(v); }).AddTo(*probe);
    bool created = false;
    // The callback given to Create is the teardown, so created stays false while go lives and
    // turns true when go is destroyed. The handle is dropped at once, which leaves the owner to
    // keep the subscription until then.
    Rx::Subscription::Create([&] { created = true; }).AddTo(go);  // nothing else holds this one

    subject.OnNext(1);
    // Only the component is destroyed. Its game object lives on, so the teardown bound to go must
    // not run yet.
    Engine::Object::Destroy(probe.Get());
    subject.OnNext(2);  // still subscribed until the end of the frame
    EXPECT_EQ(subject.ObserverCount(), 1);
    Frames(1);
    EXPECT_FALSE(probe);
    subject.OnNext(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(subject.ObserverCount(), 0);

    EXPECT_FALSE(created);
    Engine::Object::Destroy(go.Get());
    Frames(1);
    EXPECT_TRUE(created);
}

TEST_F(SubscriptionTest, AComponentBindsItsSubscriptionToItself) {
    Rx::Subject<int> subject;
    auto go = Engine::GameObject::Create("Listener");
    Engine::Ref<Listener> listener = go->AddComponent<Listener>(subject);
    subject.OnNext(1);
    EXPECT_EQ(listener->seen, (std::vector<int>{1}));
    Engine::Object::Destroy(go.Get());  // destroying the object ends its components' subscriptions
    Frames(1);
    EXPECT_FALSE(subject.HasObservers());
    subject.OnNext(2);  // the listener is gone; nothing may reach it
}

TEST_F(SubscriptionTest, AddToADeadOrNullOwnerAndEarlyDispose) {
    auto go = Engine::GameObject::Create("Owner");
    Rx::Subject<int> subject;

    // An early dispose takes its handler off the owner.
    const int handlers = go->Destroyed().Count();
    Rx::Subscription early = subject.Subscribe([](int) {}).AddTo(go);
    EXPECT_EQ(go->Destroyed().Count(), handlers + 1);
    // If the handler stayed behind, a long-lived owner would gather one for every short
    // subscription ever bound to it.
    early.Dispose();
    EXPECT_EQ(go->Destroyed().Count(), handlers);

    Engine::Ref<Engine::GameObject> ref = go;
    Engine::Object::Destroy(go.Get());
    Frames(1);
    Rx::Subscription late = subject.Subscribe([](int) {});
    late.AddTo(ref);  // dead owner: ends at once
    EXPECT_TRUE(late.IsDisposed());
    EXPECT_EQ(subject.ObserverCount(), 0);

    // The cast gives the null pointer a type, which a bare nullptr lacks, so the pointer form of
    // AddTo is chosen.
    Rx::Subscription orphan = subject.Subscribe([](int) {}).AddTo(static_cast<Engine::Object*>(nullptr));
    EXPECT_TRUE(orphan.IsDisposed());
}

TEST_F(SubscriptionTest, CompositeOwnsItsItems) {
    Rx::Subject<int> subject;
    int calls = 0;
    {
        Rx::CompositeDisposable composite;
        subject.Subscribe([&](int) { ++calls; }).AddTo(composite);
        subject.Subscribe([&](int) { ++calls; }).AddTo(composite);
        subject.OnNext(0);
        EXPECT_EQ(calls, 2);

        composite.Clear();  // ends the items, stays usable
        EXPECT_FALSE(composite.IsDisposed());
        subject.Subscribe([&](int) { ++calls; }).AddTo(composite);
        subject.OnNext(0);
        EXPECT_EQ(calls, 3);

        // The third subscription moves along with the composite. Together with the one added next
        // it makes the 2 observers counted below, and both end when the scope closes.
        Rx::CompositeDisposable moved = std::move(composite);
        subject.Subscribe([&](int) { ++calls; }).AddTo(moved);
        EXPECT_EQ(subject.ObserverCount(), 2);
    }  // destroying the composite disposes it
    EXPECT_EQ(subject.ObserverCount(), 0);

    Rx::CompositeDisposable disposed;
    disposed.Dispose();
    // A disposed composite takes nothing in: it ends the subscription immediately instead of
    // holding one that nobody would end.
    Rx::Subscription after = subject.Subscribe([](int) {}).AddTo(disposed);
    EXPECT_TRUE(after.IsDisposed());
}

TEST_F(SubscriptionTest, CompositeDropsEndedItemsAsItGrows) {
    Rx::CompositeDisposable composite;
    for (int i = 0; i < 1000; ++i) {
        Rx::Subscription s = Rx::Subscription::Create([] {}).AddTo(composite);
        s.Dispose();
    }
    // A thousand items were added and each was ended at once. The bound leaves room for clearing
    // out in batches, but a composite that kept ended items would hold 1000.
    EXPECT_LE(composite.Count(), 32);
}

TEST_F(SubscriptionTest, TeardownsRunOnceInOrderEvenWhenOneThrows) {
    std::vector<int> order;
    auto life = std::make_shared<Rx::detail::Lifetime>();
    life->Add([&] { order.push_back(1); });
    life->Add([&] {
        order.push_back(2);
        throw Sys::InvalidOperationException("teardown");
    });
    life->Add([&] { order.push_back(3); });
    // The exception from the second teardown comes out after the third has run, so one failure
    // does not leave later resources unreleased. The second Dispose adds nothing to order.
    EXPECT_THROW(life->Dispose(), Sys::InvalidOperationException);
    life->Dispose();
    life->Add([&] { order.push_back(4); });  // after the end: runs at once
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
