/*
 * Tests when component hooks run relative to creation, activation, frames and destruction, and how
 * templates, searches and the transform tree behave. The tests build objects with
 * GameObject::Create and, where time matters, advance frames with Step. Hook order is read from
 * Probe::calls, a static log that every Probe appends to, so SetUp empties it. Several tests clear
 * it again midway, so that the next comparison covers a single step.
 */
#include <gtest/gtest.h>

#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "tests/platform/engine/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Probe;
using Calls = std::vector<std::string>;

class LifecycleTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The log is static and outlives a test, so entries from an earlier test would break the
        // exact comparisons below.
        Probe::calls.clear();
        EngineTest::SetUp();
    }
};

TEST_F(LifecycleTest, AwakeRunsInsideAddComponentAndStartBeforeTheFirstUpdate) {
    auto go = GameObject::Create("a");
    auto probe = go->AddComponent<Probe>();
    EXPECT_EQ(Probe::calls, (Calls{"probe.Awake", "probe.OnEnable"}));
    // Start is put off to the first frame after waking and runs just before that frame's Update;
    // the second Step shows that it does not repeat.
    Step();
    EXPECT_EQ(Probe::calls, (Calls{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.Update", "probe.LateUpdate"}));
    Probe::calls.clear();
    Step();
    EXPECT_EQ(Probe::calls, (Calls{"probe.Update", "probe.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentOnAnInactiveObjectWakesAndStartsOnlyWhenFirstActivated) {
    auto go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    // Several frames pass to show that even Awake is held back while the object is inactive, not
    // just the per-frame hooks.
    Step(3);
    EXPECT_TRUE(Probe::calls.empty());
    go->SetActive(true);
    EXPECT_EQ(Probe::calls, (Calls{"probe.Awake", "probe.OnEnable"}));
    Step();
    // Index 2, because Awake and OnEnable from the activation are still at 0 and 1.
    EXPECT_EQ(Probe::calls[2], "probe.Start");
    Probe::calls.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Probe::calls, (Calls{"probe.OnDisable", "probe.OnEnable"}));  // no second Awake or Start
}

TEST_F(LifecycleTest, HandlesGoNullAtTheEndOfTheFrameOfTheDestroyRequest) {
    auto go = GameObject::Create("a");
    // The probe sits on the child, so the checks below also show that destroying a parent takes
    // its whole subtree along.
    auto child = GameObject::Create("child", go.Get());
    auto probe = child->AddComponent<Probe>();
    Step();
    Probe::calls.clear();
    Object::Destroy(go.Get());
    EXPECT_TRUE(go);  // still there until the frame ends
    EXPECT_TRUE(probe);
    // The request is carried out at the end of this frame: Update and LateUpdate still run, then
    // OnDisable comes before OnDestroy.
    Step();
    EXPECT_FALSE(go);
    EXPECT_FALSE(child);
    EXPECT_TRUE(probe == nullptr);
    EXPECT_EQ(Probe::calls, (Calls{"probe.Update", "probe.LateUpdate", "probe.OnDisable", "probe.OnDestroy"}));
    // Using a dead handle throws instead of reaching freed memory.
    EXPECT_THROW(probe->GetGameObject(), Sys::NullReferenceException);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto go = GameObject::Create("a");
    auto probe = go->AddComponent<Probe>();
    Object::Destroy(probe.Get());
    Step();
    EXPECT_FALSE(probe);
    EXPECT_TRUE(go);
    EXPECT_FALSE(go->GetComponent<Probe>());
}

struct Companion : Component {};
struct Needy : Component {
    using RequiredComponents = Requires<Companion>;
    bool sawCompanion = false;
    // The check has to happen inside Awake: a look after AddComponent returns could not tell
    // whether the companion came before or after this component.
    void Awake() override { sawCompanion = static_cast<bool>(GetComponent<Companion>()); }
};

TEST_F(LifecycleTest, RequiredCompanionsAreAddedFirst) {
    auto go = GameObject::Create("a");
    auto needy = go->AddComponent<Needy>();
    EXPECT_TRUE(needy->sawCompanion);
    // Exactly one: the requirement is met once, without a duplicate.
    EXPECT_EQ(go->GetComponents<Companion>().size(), 1u);
}

struct Thrower : Component {
    void Update() override { throw Sys::InvalidOperationException("boom"); }
};

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    // Thrower and probe sit on separate objects, so the probe's Update in the same frame shows
    // that the exception stopped neither the loop nor the other object.
    GameObject::Create("t")->AddComponent<Thrower>();
    auto p = GameObject::Create("p")->AddComponent<Probe>();
    Step();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Exception, "InvalidOperationException: boom"));
    EXPECT_NE(std::find(Probe::calls.begin(), Probe::calls.end(), "probe.Update"), Probe::calls.end());
}

TEST_F(LifecycleTest, TemplatesBuildFreshTreesAndClonesRunTheBuilderAgain) {
    // The template is the builder function itself, not a stored object. Each Instantiate runs it
    // on a new root.
    auto prefab = Resources::RegisterTemplate("Prefabs/Item", [](GameObject& root) {
        auto child = GameObject::Create("label", &root);
        child->AddComponent<Probe>()->label = "authored";
    });
    Ref<GameObject> first = Instantiate(Resources::LoadTemplate("Prefabs/Item"));
    EXPECT_EQ(first->Name(), "Item(Clone)");
    auto probe = first->GetComponentInChildren<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(Probe::calls, (Calls{"authored.Awake", "authored.OnEnable"}));  // after the builder set the label
    probe->label = "run-time";
    // Instantiating a component copies its object and returns the matching component of the copy.
    // Since the builder runs again, the label set at run time is not carried over.
    auto copy = Instantiate(probe);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), probe.Get());
    EXPECT_EQ(copy->label, "authored");  // authored values only
    // An object made by hand has no builder to run again, so cloning it throws.
    auto plain = GameObject::Create("plain");
    EXPECT_THROW(Instantiate(plain), Sys::NotSupportedException);
    EXPECT_FALSE(Resources::LoadTemplate("Prefabs/Missing"));
}

TEST_F(LifecycleTest, FindObjectOfTypeSearchesScenesAndThePersistentScene) {
    auto keeper = GameObject::Create("keeper");
    // The keeper leaves the normal scene here, so the search below has to look in the persistent
    // scene too.
    Object::DontDestroyOnLoad(keeper.Get());
    auto probe = keeper->AddComponent<Probe>();
    EXPECT_EQ(FindObjectOfType<Probe>(), probe);
    auto hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Companion>();
    // Inactive objects are skipped unless the argument asks for them.
    EXPECT_FALSE(FindObjectOfType<Companion>());
    EXPECT_TRUE(FindObjectOfType<Companion>(true));
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(LifecycleTest, HierarchyOrderAndReparentingKeepLocalValues) {
    auto root = GameObject::Create("root");
    auto a = GameObject::Create("a", root.Get());
    auto b = GameObject::Create("b", root.Get());
    root->GetTransform().SetLocalPosition({10, 0, 0});
    b->GetTransform().SetLocalPosition({1, 2, 0});
    EXPECT_EQ(b->GetTransform().Position(), (Vector3{11, 2, 0}));
    // Moves b ahead of its sibling a, which was created first.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->Children().front(), b.Get());
    // Reparenting keeps the local position, not the world position.
    b->SetParent(a.Get());
    EXPECT_EQ(b->GetTransform().LocalPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(root->FindChild("a/b"), b.Get());
    EXPECT_EQ(&b->Root(), root.Get());
    // After the move the chain is root, a, b, so putting root under b would close a cycle.
    EXPECT_THROW(root->SetParent(b.Get()), Sys::InvalidOperationException);
}
