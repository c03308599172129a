/*
 * Exercises the list of handlers behind Events: who is visited, in what order, and what happens
 * when the list changes or handlers die. Components enter the list through AddHandler(), and
 * Execute() walks it, calling the functor for live handlers of the requested type. Dead entries
 * are logged during the walk and removed after it by a swap that can change the order.
 * GetReference() looks up a single handler and remembers it apart from the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Events.h"
#include "framework/ComponentBase.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace Orvane;
using Engine::GameObject;
using Engine::Ref;

namespace {

// Not a component itself, so a walk over IPing shows that handlers are picked by what they
// implement and not by the type they were registered as.
class IPing {
public:
    virtual ~IPing() = default;
    virtual void Ping(std::vector<std::string>& out) = 0;
};

class Keeper : public ComponentBase, public IPing {
public:
    std::string label;
    void Ping(std::vector<std::string>& out) override { out.push_back(label); }
};

// Can be registered like a Keeper but does not implement IPing, so Visit() must pass over it
// without logging an error.
class Other : public ComponentBase {};

Ref<Keeper> MakeKeeper(const std::string& label) {
    auto k = GameObject::Create(label)->AddComponent<Keeper>();
    k->label = label;
    return k;
}

// Returns the labels in visiting order. It is not a pure read: the walk ends with a purge, so a
// call can lower Events::Count() and reorder the list.
std::vector<std::string> Visit() {
    std::vector<std::string> out;
    Events::Execute<IPing>([&](IPing& p) { p.Ping(out); });
    return out;
}

}  // namespace

// Gaps are filled from the back instead of shifting everything down. For {0, 1, 2, 3} without 0
// and 2, the 3 moves into slot 0 and 1 stays put, giving {3, 1}. For {0, 1, 2, 3, 4} without 1, 2
// and 4, the 4 is dropped and 3 fills the gap of 1, giving {0, 3}.
TEST(RemoveAndSwapTest, MovesSurvivorsFromTheBackIntoTheGaps) {
    struct Case {
        std::vector<int> list;
        std::vector<int> removed;  // values the predicate matches
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4}, {1, 2, 4}, {0, 3}},
        {{0, 1, 2, 3}, {0, 2}, {3, 1}},
        {{0, 1, 2}, {0, 1, 2}, {}},
        {{}, {}, {}},
        {{0, 1, 2}, {}, {0, 1, 2}},
        {{0, 1, 2, 3}, {0}, {3, 1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<int> list = c.list;
        auto match = [&](int v) { return std::find(c.removed.begin(), c.removed.end(), v) != c.removed.end(); };
        const int count = detail::RemoveAndSwap(list, match);
        EXPECT_EQ(list, c.expected);
        // The return value is the number removed, for the first case 5 - 2 = 3.
        EXPECT_EQ(count, static_cast<int>(c.list.size() - c.expected.size()));
    }
}

class EventsTest : public TestSupport::EngineTest {};

TEST_F(EventsTest, ExecuteVisitsLiveHandlersOfTheTypeInOrderAndSkipsOthers) {
    auto a = MakeKeeper("a");
    auto other = GameObject::Create("o")->AddComponent<Other>();
    auto b = MakeKeeper("b");
    Events::AddHandler(a.Get());
    Events::AddHandler(other.Get());
    Events::AddHandler(b.Get());
    EXPECT_EQ(Visit(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
}

TEST_F(EventsTest, ATwiceRegisteredHandlerIsCalledTwiceAndOneRemoveTakesOneEntry) {
    auto a = MakeKeeper("a");
    Events::AddHandler(a.Get());
    Events::AddHandler(a.Get());
    EXPECT_EQ(Visit(), (std::vector<std::string>{"a", "a"}));
    EXPECT_TRUE(Events::RemoveHandler(a.Get()));
    EXPECT_EQ(Visit(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(Events::RemoveHandler(a.Get()));
    // Both entries are gone by now, and removing an unregistered handler reports false instead of
    // raising an error.
    EXPECT_FALSE(Events::RemoveHandler(a.Get()));
}

TEST_F(EventsTest, DeadHandlersAreLoggedOnceEachAndPurgedAfterTheWalkWithoutKeepingOrder) {
    // [K0, R1, R2, K3, R4] -> [K0, K3]
    std::vector<Ref<Keeper>> all;
    for (int i = 0; i < 5; ++i) all.push_back(MakeKeeper("h" + std::to_string(i)));
    for (auto& h : all) Events::AddHandler(h.Get());
    Engine::Object::Destroy(all[1].Get());
    Engine::Object::Destroy(all[2].Get());
    Engine::Object::Destroy(all[4].Get());
    Step();
    EXPECT_EQ(Visit(), (std::vector<std::string>{"h0", "h3"}));
    EXPECT_EQ(Log().Count("無効なHandlerが登録されています、RemoveHandler忘れがないか確認してください。\nType="), 3);
    // The type is named even though the handler has already been destroyed.
    EXPECT_TRUE(Log().Contains("Type=(anonymous namespace)::Keeper"));
    EXPECT_EQ(Events::Count(), 2);
    Log().Clear();
    // The first walk purged the three dead entries, so this one has nothing left to log.
    EXPECT_EQ(Visit(), (std::vector<std::string>{"h0", "h3"}));
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
}

TEST_F(EventsTest, APurgeMovesTheLastSurvivorForwardSoGetReferenceSeesItFirst) {
    // [R0, K1, R2, K3] -> [K3, K1]
    std::vector<Ref<Keeper>> all;
    for (int i = 0; i < 4; ++i) all.push_back(MakeKeeper("h" + std::to_string(i)));
    for (auto& h : all) Events::AddHandler(h.Get());
    EXPECT_EQ(Events::GetReference<Keeper>(), all[0]);
    Engine::Object::Destroy(all[0].Get());
    Engine::Object::Destroy(all[2].Get());
    Step();
    // The cached handler is dead, so the list is searched again from the front and the first live
    // entry is all[1].
    EXPECT_EQ(Events::GetReference<Keeper>(), all[1]);  // the cache of a destroyed handler is dropped
    EXPECT_EQ(Events::Count(), 4);                      // GetReference neither logs nor purges
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
    // Now h3 moves from the back into slot 0, ahead of h1, and the next walk starts with it.
    EXPECT_EQ(Events::RemoveDisableHandlers(), 2);
    EXPECT_EQ(Visit(), (std::vector<std::string>{"h3", "h1"}));
}

TEST_F(EventsTest, GetReferenceIsCachedAndNeverAnswersADestroyedHandler) {
    EXPECT_FALSE(Events::GetReference<Keeper>());
    auto a = MakeKeeper("a");
    auto b = MakeKeeper("b");
    Events::AddHandler(a.Get());
    Events::AddHandler(b.Get());
    EXPECT_EQ(Events::GetReference<Keeper>(), a);
    Events::RemoveHandler(a.Get());
    // Removing a handler from the list does not clear the cache; only its destruction makes the
    // cached answer invalid.
    EXPECT_EQ(Events::GetReference<Keeper>(), a);  // still cached while it lives
    Engine::Object::Destroy(a.Get());
    Engine::Object::Destroy(b.Get());
    Step();
    EXPECT_FALSE(Events::GetReference<Keeper>());
}

// The walk goes by index. When "a" at index 0 removes itself, "b" slides down to 0 while the walk
// moves on to 1, which now holds "c". The removal keeps the order of the rest, so the next walk
// sees "b" and "c".
TEST_F(EventsTest, AHandlerRemovingItselfDuringTheWalkMakesTheNextOneBeSkipped) {
    auto a = MakeKeeper("a");
    auto b = MakeKeeper("b");
    auto c = MakeKeeper("c");
    for (auto* h : {a.Get(), b.Get(), c.Get()}) Events::AddHandler(h);
    std::vector<std::string> seen;
    Events::Execute<Keeper>([&](Keeper& k) {
        seen.push_back(k.label);
        if (k.label == "a") Events::RemoveHandler(&k);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Visit(), (std::vector<std::string>{"b", "c"}));
}

// The end of the list is checked anew at each step, so an entry appended at index 1 while index 0
// is being visited is still reached.
TEST_F(EventsTest, AHandlerAddedDuringTheWalkIsVisitedByIt) {
    auto a = MakeKeeper("a");
    auto late = MakeKeeper("late");
    Events::AddHandler(a.Get());
    std::vector<std::string> seen;
    Events::Execute<Keeper>([&](Keeper& k) {
        seen.push_back(k.label);
        if (k.label == "a") Events::AddHandler(late.Get());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "late"}));
}

TEST_F(EventsTest, AThrowingFunctorEndsTheWalkAndSkipsThePurge) {
    auto a = MakeKeeper("a");
    auto dead = MakeKeeper("dead");
    auto b = MakeKeeper("b");
    // The dead handler goes first, so the walk has already passed it when "a" throws.
    for (auto* h : {dead.Get(), a.Get(), b.Get()}) Events::AddHandler(h);
    Engine::Object::Destroy(dead.Get());
    Step();
    std::vector<std::string> seen;
    EXPECT_THROW(Events::Execute<Keeper>([&](Keeper& k) {
        seen.push_back(k.label);
        throw Sys::InvalidOperationException("stop");
    }),
                 Sys::InvalidOperationException);
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    // The purge comes after the loop and the exception skips it, so the dead entry is still
    // counted with the two live ones.
    EXPECT_EQ(Events::Count(), 3);
}

TEST_F(EventsTest, TheValueFormPassesTheValueToEveryHandler) {
    auto a = MakeKeeper("a");
    auto b = MakeKeeper("b");
    Events::AddHandler(a.Get());
    Events::AddHandler(b.Get());
    std::vector<std::string> seen;
    Events::Execute<Keeper, int>(7, [&](Keeper& k, const int& v) { seen.push_back(k.label + std::to_string(v)); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a7", "b7"}));
    // The form bound to one type gives the same answer as Events::GetReference: the first live
    // handler registered.
    EXPECT_EQ(EventsOf<Keeper>::GetReference(), a);
}
