/*
 * Tests loading, activating and unloading scenes, and the hooks around the first scene at boot. A
 * scene is registered as a builder function; a load request is completed by later frames, which
 * run the builder and then wake what it made. SceneTest starts with the scene "Test" already
 * active, while BootTest puts booting off until its hooks are in place.
 */
#include <gtest/gtest.h>

#include "platform/engine/Find.h"
#include "platform/engine/Scene.h"
#include "tests/platform/engine/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Probe;

class SceneTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Probe::calls.clear();
        EngineTest::SetUp();
        // The label is set after AddComponent returns, yet the log reads "sub.Awake": objects made
        // by a scene builder wake once the builder has finished.
        SceneManager::RegisterScene("Sub", [](Scene&) { GameObject::Create("subRoot")->AddComponent<Probe>()->label = "sub"; });
    }
};

TEST_F(SceneTest, AHeldAdditiveLoadStopsAtPointNineUntilActivationIsAllowed) {
    auto op = SceneManager::LoadSceneAsync("Sub", LoadSceneMode::Additive);
    // Held back, the load waits at 0.9 for any number of frames, and the scene cannot be found by
    // name until it is activated.
    op->SetAllowSceneActivation(false);
    Step(10);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(SceneManager::GetSceneByName("Sub").IsValid());
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Test");  // additive loads do not become active
    // The scene is built in the first phase of the frame, so its components start in that same frame.
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"sub.Awake", "sub.OnEnable", "sub.Start", "sub.Update", "sub.LateUpdate"}));
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjectsAndIsRefusedForTheLastScene) {
    auto op = SceneManager::LoadSceneAsync("Sub", LoadSceneMode::Additive);
    Step(5);
    ASSERT_TRUE(op->IsDone());
    auto probe = FindObjectOfType<Probe>();
    ASSERT_TRUE(probe);
    bool unloadedEvent = false;
    SceneManager::SceneUnloaded().Add([&](Scene s) { unloadedEvent = s.Name() == "Sub"; });
    auto unload = SceneManager::UnloadSceneAsync("Sub");
    ASSERT_TRUE(unload);
    // A refused unload gives an empty handle rather than an exception.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Sub"));  // already unloading
    Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(probe);
    EXPECT_TRUE(unloadedEvent);
    // With "Sub" gone, "Test" is the last scene and has to stay.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Test"));  // the only loaded scene
    EXPECT_FALSE(SceneManager::UnloadSceneAsync("Nowhere"));
}

TEST_F(SceneTest, PersistentObjectsSurviveASingleLoad) {
    auto keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper.Get());
    auto local = GameObject::Create("local");
    // A single load replaces the current scene, which takes local with it; keeper has moved to the
    // persistent scene and stays.
    SceneManager::LoadScene("Sub");
    Step();
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Sub");
    EXPECT_EQ(keeper->GetScene().Name(), "DontDestroyOnLoad");
}

TEST_F(SceneTest, UnregisteredScenesAreAnArgumentError) {
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nowhere"), Sys::ArgumentException);
}

class BootTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // Stops the base SetUp from booting, because the hooks must be added before the first
        // scene loads.
        _bootInSetUp = false;
        Probe::calls.clear();
        EngineTest::SetUp();
    }
};

TEST_F(BootTest, HooksRunBeforeAndAfterTheFirstSceneLoadsAndObjectsMadeEarlyJoinIt) {
    SceneManager::RegisterScene("Logo", [](Scene&) { GameObject::Create("root")->AddComponent<Probe>()->label = "scene"; });
    // Declared outside the hook so that the handle can be checked after booting.
    Ref<GameObject> early;
    PlayerLoop::AddBeforeSceneLoadHook([&] {
        Probe::calls.push_back("before");
        early = GameObject::Create("early");
    });
    PlayerLoop::AddAfterSceneLoadHook([] { Probe::calls.push_back("after"); });
    Boot("Logo");
    // The early object is made before any scene has loaded but ends up in "Logo". Booting wakes
    // the scene's components without starting them; Start waits for the first Step.
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"before", "scene.Awake", "scene.OnEnable", "after"}));
    EXPECT_EQ(early->GetScene().Name(), "Logo");
    Step();
    EXPECT_EQ(Probe::calls[4], "scene.Start");
}
