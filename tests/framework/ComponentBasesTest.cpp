/*
 * Checks when the component base classes start and join the Events bus, using small test
 * components and stepping the engine by hand. A presenter is on the bus once it is added and
 * initializes on the next step, a view joins only after it has started, and a model stays off it.
 * Objects marked for destruction are given another step before the bus is counted.
 */
#include <gtest/gtest.h>

#include "framework/Events.h"
#include "framework/ModelBase.h"
#include "framework/PresenterBase.h"
#include "framework/ViewBase.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

// g++ 12 at -O3 (Release) reports false bounds and overlaps in standard-library code inlined here.
#pragma GCC diagnostic ignored "-Warray-bounds"

using namespace Orvane;
using Engine::GameObject;
using Engine::Ref;

namespace {

class Presenter : public PresenterBase {
public:
    int initializeCalls = 0;
    // When false, Initialize runs but leaves the presenter not ready, as a presenter still waiting
    // for something would be.
    bool readyAtOnce = true;
    void MarkReady() { SetIsInitialized(true); }

protected:
    void Initialize() override {
        ++initializeCalls;
        if (readyAtOnce) SetIsInitialized(true);
    }
};

class SlowPresenter final : public Presenter {
public:
    // Set in the constructor, so it is in place before the first step calls Initialize.
    SlowPresenter() { readyAtOnce = false; }
};

class View final : public ViewBase<> {};

struct Record {
    int value = 0;
};

class TypedView final : public ViewBase<Record> {
public:
    using ViewBase<Record>::Refresh;
    // Starts as a real record, so a null found later proves that an empty refresh came through.
    std::shared_ptr<Record> last = std::make_shared<Record>();
    void Refresh(std::shared_ptr<Record> record) override {
        ViewBase<Record>::Refresh(record);
        last = record;
    }
};

}  // namespace

class ComponentBasesTest : public TestSupport::EngineTest {};

TEST_F(ComponentBasesTest, APresenterIsOnTheBusFromCreationAndInitializesWhenStarted) {
    auto p = GameObject::Create("p")->AddComponent<Presenter>();
    EXPECT_EQ(Events::GetReference<Presenter>(), p);
    EXPECT_EQ(p->initializeCalls, 0);
    Step();
    EXPECT_EQ(p->initializeCalls, 1);
    EXPECT_TRUE(p->IsInitialized());
    Engine::Object::Destroy(p->GameObjectRef().Get());
    Step();
    EXPECT_EQ(Events::Count(), 0);
    EXPECT_EQ(Log().Count(Sys::LogType::Warning), 0);
}

TEST_F(ComponentBasesTest, APresenterDestroyedBeforeItIsReadyWarnsAndStillLeavesTheBus) {
    auto p = GameObject::Create("p")->AddComponent<SlowPresenter>();
    Step();
    // Destroys the component alone, not its game object; leaving the bus must work this way too.
    Engine::Object::Destroy(p.Get());
    Step();
    EXPECT_EQ(Events::Count(), 0);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning,
                               "初期化が完了せずに(anonymous namespace)::SlowPresenterが破棄されました。"
                               "(anonymous namespace)::SlowPresenter.Initialize()の実装に問題がある可能性があります。\n"
                               "この警告は初期化処理の途中にエディタを停止させた場合にも表示されます。"));
}

TEST_F(ComponentBasesTest, AViewJoinsTheBusWhenFirstStartedSoAnInactiveOneWaits) {
    auto go = GameObject::Create("v");
    go->SetActive(false);
    auto v = go->AddComponent<View>();
    // A step passes while the object is inactive, and the view is still not started.
    Step();
    EXPECT_FALSE(Events::GetReference<View>());
    go->SetActive(true);
    EXPECT_FALSE(Events::GetReference<View>());  // created and enabled, not yet started
    Step();
    EXPECT_EQ(Events::GetReference<View>(), v);
    Engine::Object::Destroy(go.Get());
    Step();
    EXPECT_EQ(Events::Count(), 0);
}

TEST_F(ComponentBasesTest, TypedRefreshPassesNoneThroughAndRejectsAnotherType) {
    auto v = GameObject::Create("v")->AddComponent<TypedView>();
    EXPECT_FALSE(v->IsRefreshed());
    auto record = std::make_shared<Record>(Record{4});
    // The base class reference selects the overload taking std::any, which has to unpack the
    // shared pointer and hand it to the typed Refresh.
    ViewBase<>& untyped = *v;
    untyped.Refresh(std::any(record));
    EXPECT_EQ(v->last, record);
    EXPECT_TRUE(v->IsRefreshed());
    // An empty any becomes a null record and is passed on, while an any holding an int is refused
    // with an exception.
    untyped.Refresh(std::any());
    EXPECT_EQ(v->last, nullptr);
    EXPECT_THROW(untyped.Refresh(std::any(5)), Sys::InvalidCastException);
}

TEST_F(ComponentBasesTest, AModelIsNotOnTheBus) {
    class Model final : public ModelBase {};
    GameObject::Create("m")->AddComponent<Model>();
    Step();
    EXPECT_EQ(Events::Count(), 0);
}
