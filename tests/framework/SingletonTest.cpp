/*
 * Drives Instance() down its different roads and checks which object comes back. A component
 * already in the scene is adopted, a type whose Template() gives a path is copied from the
 * registered template, and a type without a path gets a bare object named "SingletonObject". Each
 * test boots the engine itself, because hooks and templates may have to be registered first. The
 * outcomes are told apart by object name, object count and owning scene.
 */
#include <gtest/gtest.h>

#include "framework/Singleton.h"
#include "platform/engine/Find.h"
#include "platform/engine/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace Orvane;
using Engine::GameObject;
using Engine::Ref;

namespace {

class Plain final : public Singleton<Plain> {};

class Templated final : public Singleton<Templated> {
public:
    static TemplateAttribute Template() { return TemplateAttribute("Prefabs/Test/Templated"); }
    int authored = 0;
    int awakeCalls = 0;

protected:
    // Counts after the base Awake, so awakeCalls == 1 shows that taking a copy woke it once.
    void Awake() override {
        Singleton<Templated>::Awake();
        ++awakeCalls;
    }
};

class EmptyPath final : public Singleton<EmptyPath> {
public:
    static TemplateAttribute Template() { return TemplateAttribute(); }
};

int CountObjectsNamed(const std::string& name) {
    int count = 0;
    for (auto& p : Engine::FindObjectsOfType<Engine::Transform>(true))
        if (p->Name() == name) ++count;
    return count;
}

// Kept out of SetUp so that one test can ask for the service before the template exists.
void RegisterTemplated() {
    Engine::Resources::RegisterTemplate("Prefabs/Test/Templated", [](GameObject& root) {
        root.AddComponent<Templated>()->authored = 42;
    });
}

}  // namespace

class SingletonTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, or the engine would boot before the tests can add
        // their hooks.
        _bootInSetUp = false;
        EngineTest::SetUp();
        Engine::SceneManager::RegisterScene("Next", [](Engine::Scene&) {});
    }
};

TEST_F(SingletonTest, WithoutATemplateOneSingletonObjectIsMadeAndKeptAcrossScenes) {
    Ref<Plain> early;
    Engine::PlayerLoop::AddBeforeSceneLoadHook([&] { early = Plain::Instance(); });
    Boot();
    ASSERT_TRUE(early);
    EXPECT_EQ(early->Name(), "SingletonObject");
    EXPECT_EQ(Plain::Instance(), early);
    EXPECT_EQ(CountObjectsNamed("SingletonObject"), 1);
    EXPECT_EQ(EmptyPath::Instance()->Name(), "SingletonObject");  // an empty path counts as no template
    // One for Plain and one for EmptyPath: the name is shared, the instances are not.
    EXPECT_EQ(CountObjectsNamed("SingletonObject"), 2);
    Engine::SceneManager::LoadScene("Next");
    Step(2);
    EXPECT_EQ(Plain::Instance(), early);
    EXPECT_EQ(early->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, AServiceWithATemplateIsACopyOfItWithItsAuthoredValues) {
    RegisterTemplated();
    Boot();
    auto t = Templated::Instance();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->authored, 42);
    EXPECT_EQ(t->awakeCalls, 1);
    EXPECT_EQ(t->Name(), "Templated(Clone)");
    EXPECT_EQ(Templated::Instance(), t);
    EXPECT_EQ(t->GetGameObject().GetScene().Name(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, AMissingTemplateLogsAndIsTriedAgainOnTheNextAccess) {
    Boot();
    EXPECT_FALSE(Templated::Instance());
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "Prefabが存在しない \"(anonymous namespace)::Templated\""));
    EXPECT_EQ(CountObjectsNamed("SingletonObject"), 0);
    // The failed access left nothing behind that blocks a second try, so registering the template
    // now is enough.
    RegisterTemplated();
    auto t = Templated::Instance();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->authored, 42);
}

TEST_F(SingletonTest, ASecondCopyInAScenelosesOnlyItsComponent) {
    Boot();
    auto first = Plain::Instance();
    auto dupObject = GameObject::Create("authored");
    auto dup = dupObject->AddComponent<Plain>();
    Step();
    // The Ref reads false once its component is destroyed, while the object that carried it lives
    // on.
    EXPECT_FALSE(dup);
    EXPECT_TRUE(dupObject);
    EXPECT_EQ(Plain::Instance(), first);
    EXPECT_EQ(dupObject->GetScene().Name(), "Test");  // the copy's object is not kept across scenes
}

TEST_F(SingletonTest, AnInstanceFoundInTheSceneIsAdoptedWhenNoneExistsYet) {
    Boot();
    auto authored = GameObject::Create("authored")->AddComponent<Plain>();  // its creation hook finds itself
    EXPECT_EQ(Plain::Instance(), authored);
    EXPECT_EQ(CountObjectsNamed("SingletonObject"), 0);
}
