/*
 * Checks helpers that tie tweens, observable values and rectangles to the engine, which the
 * fixture advances frame by frame. Time moves only through the step calls, so each test sets up
 * its links first, steps, and then reads counters or values that the callbacks changed. Those
 * callbacks capture locals by reference and are used only within the test body.
 */
#include <gtest/gtest.h>

#include "app/common/ext/ReactivePropertyExtensions.h"
#include "app/common/ext/RectTransformExtension.h"
#include "app/common/ext/TweenExt.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;

class ReactiveHelpersTest : public TestSupport::EngineTest {};

TEST_F(ReactiveHelpersTest, AnAwaitedTweenResumesOnceAndARestartDoesNotResumeAgain) {
    float value = 0;
    std::function<float()> get = [&] { return value; };
    std::function<void(float)> set = [&](float v) { value = v; };
    auto tween = Tween::To<float>(get, set, 1.0f, 0.1f);
    int ownHandler = 0, order = 0, awaitedAt = 0;
    tween.OnComplete([&] { ownHandler = ++order; });
    auto task = TweenExt::GetAwaiter(tween);
    int resumed = 0;
    task.OnCompleted([&] {
        ++resumed;
        awaitedAt = ++order;
    });
    StepSeconds(0.2);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), tween);
    EXPECT_EQ(resumed, 1);
    EXPECT_LT(ownHandler, awaitedAt);  // appended after the tween's own handlers
    tween.Restart();
    StepSeconds(0.2);
    // The shared counter gave 1 to the tween's own handler, 2 to the awaiting code and 3 to the
    // own handler after the restart. A second resume would have raised resumed to 2.
    EXPECT_EQ(ownHandler, 3);
    EXPECT_EQ(resumed, 1);
}

TEST_F(ReactiveHelpersTest, AKilledTweenNeverCompletesTheAwait) {
    float value = 0;
    std::function<float()> get = [&] { return value; };
    std::function<void(float)> set = [&](float v) { value = v; };
    auto tween = Tween::To<float>(get, set, 1.0f, 0.5f);
    auto task = TweenExt::GetAwaiter(tween);
    Step();
    // Killing the tween partway skips its completion handlers, so code awaiting it stays suspended
    // for good.
    tween.Kill();
    StepSeconds(1);
    EXPECT_FALSE(task.IsCompleted());
}

TEST_F(ReactiveHelpersTest, SyncBothBindsBothWaysAndEndsWithItsLifetime) {
    Rx::ReactiveProperty<int> a(1), b(2);
    auto owner = GameObject::Create("owner");
    // The first property wins at binding time: b drops its 2 and takes 1 from a.
    ReactivePropertyExtensions::SyncBoth(a, b, *owner);
    EXPECT_EQ(b.Value(), 1);
    a.SetValue(5);
    EXPECT_EQ(b.Value(), 5);
    b.SetValue(7);
    EXPECT_EQ(a.Value(), 7);
    Engine::Object::Destroy(owner.Get());
    // The binding is checked after a frame has run, so that the destruction has taken effect.
    Step();
    a.SetValue(9);
    EXPECT_EQ(b.Value(), 7);

    Rx::ReactiveProperty<int> c(3), d(0);
    // Without an owner the link still carries changes from the second property back to the first.
    ReactivePropertyExtensions::SyncBoth(c, d);
    d.SetValue(4);
    EXPECT_EQ(c.Value(), 4);
}

TEST_F(ReactiveHelpersTest, RectSizesAreTheSizeDelta) {
    auto rt = GameObject::Create("r")->AddComponent<Engine::RectTransform>();
    RectTransformExtension::SetSize(*rt, 718, 558);
    // Setting one side must leave the other alone: the width stays 718 here, and the height stays
    // 794 below.
    RectTransformExtension::SetHeight(*rt, 794);
    EXPECT_EQ(RectTransformExtension::GetWidth(*rt), 718);
    EXPECT_EQ(RectTransformExtension::GetHeight(*rt), 794);
    RectTransformExtension::SetWidth(*rt, 100);
    EXPECT_EQ(rt->SizeDelta(), (Engine::Vector2{100, 794}));
}
