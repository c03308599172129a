/*
 * Drives SceneBase through whole scene changes in a test engine: first entry, sub-scenes, reuse,
 * scenes that survive changes, event systems, slow presenters and failed loads. Register stores a
 * SceneSetup by name and gives the engine a builder that creates the root, its SceneBase and
 * optionally a Presenter from it. The builders and callbacks count into file-level maps, which
 * SetUp clears and the tests then compare. Tests boot a scene themselves, request a change and
 * usually call Settle, which steps frames until the change is over and the scene is initialised.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/OrvaneFramework.h"
#include "framework/PresenterBase.h"
#include "framework/SceneBase.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Find.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace Orvane;
using Engine::GameObject;
using Engine::Ref;

namespace {

std::map<std::string, int> told;   // OnInitializedScene calls by presenter label
std::map<std::string, int> built;  // scene builds by scene name
// Holds the frame of the latest build; equal numbers for two scenes show that they were activated
// in the same frame.
std::map<std::string, int> builtAtFrame;
std::map<std::string, int> preloaded;  // OnPreload raises by scene name
// While true, a Presenter stays uninitialised until a test calls MarkReady, which holds back the
// scene's initialisation.
bool slowPresenters = false;

class Presenter final : public PresenterBase {
public:
    std::string label;
    void MarkReady() { SetIsInitialized(true); }
    void OnInitializedScene() override { ++told[label]; }

protected:
    void Initialize() override {
        if (!slowPresenters) SetIsInitialized(true);
    }
};

struct SceneSetup {
    std::vector<SceneObject> preload;
    bool dontDestroy = false;
    bool presenter = true;
};

std::map<std::string, SceneSetup>& Setups() {
    static std::map<std::string, SceneSetup> setups;
    return setups;
}

// The builder looks the setup up by name each time it runs, not when it is registered. A test can
// therefore still change Setups()["Logo"] after SetUp, as long as it does so before booting.
void Register(const std::string& name, SceneSetup setup) {
    Setups()[name] = setup;
    Engine::SceneManager::RegisterScene(name, [name](Engine::Scene&) {
        ++built[name];
        builtAtFrame[name] = Engine::Time::FrameCount();
        const SceneSetup& s = Setups()[name];
        auto root = GameObject::Create(name + "Root");
        auto base = root->AddComponent<SceneBase>();
        base->PreloadScenes = s.preload;
        base->_dontDestroy = s.dontDestroy;
        base->OnPreload.Add([name] { ++preloaded[name]; });
        if (s.presenter) GameObject::Create("presenter", root.Get())->AddComponent<Presenter>()->label = name;
    });
}

// The names come in the scene manager's own order, and the tests compare that order too: a scene
// kept through a change stands before those loaded after it.
std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < Engine::SceneManager::SceneCount(); ++i) names.push_back(Engine::SceneManager::GetSceneAt(i).Name());
    return names;
}

}  // namespace

class SceneBaseTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // Must be set before EngineTest::SetUp runs. Each test boots by itself, so it can first
        // alter a setup or slowPresenters.
        _bootInSetUp = false;
        told.clear();
        built.clear();
        builtAtFrame.clear();
        preloaded.clear();
        slowPresenters = false;
        Setups().clear();
        EngineTest::SetUp();
        Register("Logo", {});
        // The list deliberately holds a duplicate and an empty name; Home must still end up with
        // HomeSub and Shared loaded once each.
        Register("Home", {{"HomeSub", "HomeSub", "", "Shared"}});
        Register("HomeSub", {});
        Register("Shared", {});
        Register("Story", {{"Shared"}});
        Register("Keep", {{}, true});
        // "Missing" is not registered, so BrokenHome itself can load while its sub-scene cannot.
        Register("BrokenHome", {{"Missing"}});
        Engine::PlayerLoop::AddAfterSceneLoadHook([] { OrvaneFramework::Init(); });
        SceneBase::OnLoadScene().Add([this] { ++_loads; });
        SceneBase::OnUnloadScene().Add([this] { ++_unloads; });
    }

    // Frames until the change is over and every presenter was told; fails after a bound.
    void Settle(int maxFrames = 60) {
        int quiet = 0;
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            // Any frame that is still changing or uninitialised sets the count back to 0, so it
            // takes four quiet frames in a row to return. A single calm frame in the middle of a
            // change does not end the wait.
            quiet = !SceneBase::IsSceneChanging() && SceneBase::IsInitialized() ? quiet + 1 : 0;
            if (quiet > 3) return;
        }
        FAIL() << "the scene change did not settle";
    }
    void BootLogo() {
        Boot("Logo");
        Settle();
    }

    int _loads = 0;
    int _unloads = 0;
};

TEST_F(SceneBaseTest, TheFirstSceneEntersAtItsOwnStartAndTellsItsPresentersOnce) {
    Boot("Logo");
    // Boot has built the scene, but its root has not entered yet; that takes the first frame.
    EXPECT_EQ(SceneBase::CurrentSceneName(), "");
    Step();
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Logo");
    EXPECT_TRUE(SceneBase::IsSceneChanging());
    EXPECT_FALSE(SceneBase::IsInitialized());
    Settle();
    EXPECT_EQ(told["Logo"], 1);
    EXPECT_TRUE(SceneBase::ActiveScene());
    EXPECT_TRUE(SceneBase::ActiveScene()->IsLoaded());
    EXPECT_EQ(SceneBase::ActiveScene()->SceneName(), "Logo");
    // The first root brought the UI event system, since the engine had none.
    ASSERT_TRUE(Engine::EventSystem::Current());
    EXPECT_EQ(&Engine::EventSystem::Current()->GetGameObject(), &SceneBase::ActiveScene()->GetGameObject());
}

TEST_F(SceneBaseTest, AChangeLoadsTheNextSceneWithItsSubScenesTogetherAndUnloadsTheOldOne) {
    BootLogo();
    Ref<SceneBase> logo = SceneBase::ActiveScene();
    // The state flips inside the call, before any frame runs. That is why the second request below
    // already meets a running change and is dropped.
    logo->ChangeScene("Home");
    EXPECT_TRUE(SceneBase::IsSceneChanging());
    EXPECT_FALSE(SceneBase::IsInitialized());
    logo->ChangeScene("Story");  // dropped, not queued
    Settle();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Home", "HomeSub", "Shared"}));
    EXPECT_EQ(built["HomeSub"], 1);  // listed twice, loaded once
    EXPECT_EQ(built.count("Story"), 0u);
    EXPECT_EQ(builtAtFrame["HomeSub"], builtAtFrame["Shared"]);  // activated together
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Home");
    EXPECT_EQ(SceneBase::PrevSceneName(), "Logo");
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "Home");
    EXPECT_TRUE(SceneBase::ActiveScene()->GetSceneBaseByName("HomeSub")->IsLoaded());
    EXPECT_EQ(told["Home"], 1);
    EXPECT_EQ(told["HomeSub"], 1);
    EXPECT_EQ(told["Logo"], 1);
    EXPECT_EQ(preloaded["Home"], 1);
    EXPECT_EQ(preloaded["HomeSub"], 1);  // a sub-scene root raises its own preload event too
    EXPECT_EQ(preloaded["Shared"], 1);
    // The handlers were added before the boot, yet Logo is not in this count: the first scene
    // raises no load event.
    EXPECT_EQ(_loads, 3);    // Home, then its two sub-scenes
    EXPECT_EQ(_unloads, 1);  // Logo, by Home's root
    EXPECT_TRUE(Log().Contains("ChangeScene Home"));
    EXPECT_FALSE(Log().Contains("ChangeScene Story"));
}

TEST_F(SceneBaseTest, ReuseKeepsTheSubScenesBothScenesListAndUnloadDoesNot) {
    BootLogo();
    SceneBase::ActiveScene()->ChangeScene("Home");
    Settle();
    // Shared is in the lists of both Home and Story, so Reuse keeps the loaded one, and its build
    // count stays 1. HomeSub is in Home's list alone and is unloaded.
    SceneBase::ActiveScene()->ChangeScene("Story", ChangeSceneOption::Reuse);
    Settle();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Shared", "Story"}));
    EXPECT_EQ(built["Shared"], 1);
    SceneBase::ActiveScene()->ChangeScene("Home");
    Settle();
    EXPECT_EQ(built["Shared"], 2);  // the Unload option removed it before Home came
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Home", "HomeSub", "Shared"}));
}

TEST_F(SceneBaseTest, AChangeToTheCurrentSceneReloadsItWithASingleLoad) {
    BootLogo();
    Ref<SceneBase> before = SceneBase::ActiveScene();
    before->ChangeScene("Logo");
    Settle();
    // A Ref turns false once its object is destroyed, which shows that the old root is gone
    // although the new scene has the same name.
    EXPECT_FALSE(before);
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Logo");
    EXPECT_EQ(SceneBase::PrevSceneName(), "Logo");
    EXPECT_EQ(built["Logo"], 2);
    EXPECT_EQ(told["Logo"], 2);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Logo"}));
}

TEST_F(SceneBaseTest, ADontDestroySceneSurvivesEveryChangeAndIsToldAgain) {
    Setups()["Logo"].preload = {"Keep"};
    BootLogo();
    EXPECT_EQ(told["Keep"], 1);
    SceneBase::ActiveScene()->ChangeScene("Home");
    Settle();
    SceneBase::ActiveScene()->ChangeScene("Story");
    Settle();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Keep", "Story", "Shared"}));
    EXPECT_EQ(built["Keep"], 1);
    // Once for each settled scene, Logo, Home and Story, although Keep was built a single time.
    EXPECT_EQ(told["Keep"], 3);
}

TEST_F(SceneBaseTest, EverySceneAfterAChangeHasACurrentEventSystem) {
    BootLogo();
    Ref<Engine::EventSystem> first(Engine::EventSystem::Current());
    ASSERT_TRUE(first);
    for (const char* next : {"Home", "Story"}) {
        SCOPED_TRACE(next);
        SceneBase::ActiveScene()->ChangeScene(next);
        Settle();
        Engine::EventSystem* events = Engine::EventSystem::Current();
        ASSERT_TRUE(events) << "the old scene's event system went with it; the new root brought its own";
        EXPECT_EQ(events->GetGameObject().GetScene().Name(), next);
    }
    // Logo's event system was destroyed with its scene, and the count below shows that Home's did
    // not linger either.
    EXPECT_FALSE(first);
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::EventSystem>().size(), 1u);
}

TEST_F(SceneBaseTest, AnEventSystemInASceneKeptAcrossChangesServesEveryScene) {
    Setups()["Logo"].preload = {"Keep"};
    BootLogo();
    EXPECT_EQ(Engine::EventSystem::Current()->GetGameObject().GetScene().Name(), "Logo") << "a sub-scene's root brings none";
    Ref<Engine::GameObject> keepRoot;
    // Keep has a single root, since its presenter is a child of it, so taking the last one visited
    // is enough.
    for (auto& root : Engine::SceneManager::GetSceneByName("Keep").GetRootGameObjects()) keepRoot = root;
    ASSERT_TRUE(keepRoot);
    // Placed under Keep's root, the new event system lives as long as that scene. It becomes the
    // current one at once, even though Logo's still exists.
    Ref<Engine::EventSystem> kept = Engine::GameObject::Create("Events", keepRoot.Get())->AddComponent<Engine::EventSystem>();
    ASSERT_EQ(Engine::EventSystem::Current(), kept.Get());
    SceneBase::ActiveScene()->ChangeScene("Home");
    Settle();
    SceneBase::ActiveScene()->ChangeScene("Story");
    Settle();
    EXPECT_EQ(Engine::EventSystem::Current(), kept.Get());
    // Logo's event system went with its scene, and the roots of Home and Story added none because
    // they found one already there.
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::EventSystem>().size(), 1u);
}

TEST_F(SceneBaseTest, PresentersAreToldOnlyOnceAllAreReady) {
    slowPresenters = true;
    Boot("Logo");
    Step(20);
    // The change is over while initialisation is still pending: the two states are independent,
    // and unready presenters do not hold up the change.
    EXPECT_FALSE(SceneBase::IsSceneChanging());
    EXPECT_FALSE(SceneBase::IsInitialized());
    EXPECT_EQ(told["Logo"], 0);
    auto presenter = SceneBase::ActiveScene()->GetComponentInChildren<Presenter>();
    presenter->MarkReady();
    Step(3);
    EXPECT_EQ(told["Logo"], 1);
    Step(10);
    EXPECT_EQ(told["Logo"], 1);
}

TEST_F(SceneBaseTest, ARootDestroyedBeforeItsPresentersWereReadyWarns) {
    slowPresenters = true;
    Boot("Logo");
    Step(20);
    // The change is accepted because no other is running, even though Logo's presenter is still
    // not ready. Unloading Logo then destroys its root before initialisation finished, which
    // triggers the warning.
    SceneBase::ActiveScene()->ChangeScene("Story");
    Step(20);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "シーンの初期化完了前にシーンが破棄されました。\n"
                                                      "PresenterBase継承クラスなどのIsInitializedが設定されていない可能性があります。"));
}

TEST_F(SceneBaseTest, AFailedChangeIsLoggedAndLaterChangesStillRun) {
    BootLogo();
    SceneBase::ActiveScene()->ChangeScene("Nowhere");
    Step(5);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Exception, "Nowhere"));
    EXPECT_FALSE(SceneBase::IsSceneChanging());
    // A failed load leaves the current scene and its name in place, so the next change can start
    // from the same root.
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Logo");
    SceneBase::ActiveScene()->ChangeScene("Home");
    Settle();
    EXPECT_EQ(SceneBase::CurrentSceneName(), "Home");
    EXPECT_EQ(told["Home"], 1);
}

TEST_F(SceneBaseTest, AFailedSubSceneLoadEndsTheChangeSoTheNextOneRuns) {
    BootLogo();
    SceneBase::ActiveScene()->ChangeScene("BrokenHome");
    Step(20);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Exception, "Missing"));
    EXPECT_FALSE(SceneBase::IsSceneChanging());
    // The next request is made on the active root, so one must still exist after the failure; the
    // ASSERT stops the test before a call through an empty reference.
    ASSERT_TRUE(SceneBase::ActiveScene());
    SceneBase::ActiveScene()->ChangeScene("Home");
    Settle();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Home", "HomeSub", "Shared"}));
}

TEST_F(SceneBaseTest, IsInitializedIsTrueWithoutPresentersAndAddScenesCompletes) {
    Setups()["Logo"].presenter = false;
    BootLogo();
    EXPECT_TRUE(SceneBase::IsInitialized());
    bool done = false;
    // Logo is already loaded and is not loaded a second time, yet the callback still runs once the
    // request is done. It captures a local by reference, so the frames it needs are stepped within
    // this test.
    SceneBase::ActiveScene()->AddScenes({"Shared", "Logo"}, [&] { done = true; });
    Step(10);
    EXPECT_TRUE(done);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Logo", "Shared"}));
}
