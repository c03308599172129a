/*
 * Checks general helpers, first the pure ones for random numbers, time texts and version parsing,
 * then those that need a running engine. The engine tests follow one pattern: start something,
 * advance frames with Step, then look at handles, tasks or the captured log. Frame counts matter,
 * since destruction, routines and asset loads are seen to take effect only after a step. Task
 * sources let a test choose the moment at which a task succeeds, fails or is cancelled.
 */
#include <gtest/gtest.h>

#include "app/common/ext/DeviceInfoUtil.h"
#include "app/common/ext/RoutineAsyncExtensions.h"
#include "platform/core/Random.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/ext/TransformExtension.h"
#include "app/common/ext/Utils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "platform/tasks/Awaitables.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;

TEST(UtilsTest, RandomBounds) {
    // A fixed seed makes the draws repeatable, so the check that 4 turns up cannot fail by chance
    // from run to run.
    Sys::Random::Shared().InitState(7);
    bool sawMax = false;
    for (int i = 0; i < 200; ++i) {
        // With one argument the bound is excluded, so 1 leaves only 0, unlike the two-argument
        // form.
        EXPECT_EQ(Utils::Random(1), 0);
        EXPECT_EQ(Utils::Random(3, 3), 3);
        const int r = Utils::Random(2, 4);
        EXPECT_TRUE(r >= 2 && r <= 4);
        sawMax = sawMax || r == 4;
        const float f = Utils::RandomF(-1, 1);
        EXPECT_TRUE(f >= -1 && f <= 1);
    }
    EXPECT_TRUE(sawMax);  // the two-argument form includes its upper bound
    // The ends are certain: 0 percent never hits and 100 percent always does, whatever number is
    // drawn.
    EXPECT_FALSE(Utils::RandomByPercent(0));
    EXPECT_TRUE(Utils::RandomByPercent(100));
}

TEST(UtilsTest, TimeTextsAndSmallRules) {
    EXPECT_EQ(Utils::SecondToTimeString(0), "00:00");
    EXPECT_EQ(Utils::SecondToTimeString(59), "00:59");
    EXPECT_EQ(Utils::SecondToTimeString(75), "01:15");
    // Minutes are not carried into hours, and the field grows past two digits: 6000 seconds are
    // 100 minutes.
    EXPECT_EQ(Utils::SecondToTimeString(3600), "60:00");
    EXPECT_EQ(Utils::SecondToTimeString(6000), "100:00");
    // Here hours are split off: 3725 = 1 * 3600 + 2 * 60 + 5, and the next check goes the other
    // way.
    EXPECT_EQ(Utils::SecToHHmmssString(3725), "01:02:05");
    EXPECT_EQ(Utils::HHmmssToSec(1, 2, 5), 3725);
    EXPECT_EQ(Utils::DateTimeToPeriod(Sys::DateTime(2026, 1, 1, 9, 5, 0), Sys::DateTime(2026, 1, 1, 21, 30, 0)),
              "09:05～21:30");
    // Floats just below 3 are about 0.00000024 apart, so this literal is already stored as exactly
    // 3.
    EXPECT_EQ(Utils::FloorToInt(2.9999999f), 3);
    EXPECT_EQ(Utils::FloorToInt(2.5f), 2);
    // Rounds down and not towards zero, which would give 0.
    EXPECT_EQ(Utils::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Utils::GetNewLineNum(nullptr), 0);
    EXPECT_EQ(Utils::GetNewLineNum("a\nb\n"), 2);
    // Each channel takes two hex digits, so 1 becomes 01, and the alpha of 7 is left out.
    EXPECT_EQ(Utils::Color2RGB({255, 16, 1, 7}), "#FF1001");
    EXPECT_TRUE(Utils::InRange(5, 10, 0));
    EXPECT_FALSE(Utils::InRange(11, 10, 0));
    // The integer calls pass the larger bound first and this one the smaller. The value equals the
    // upper bound, which therefore belongs to the range.
    EXPECT_TRUE(Utils::InRange(0.5f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(Utils::EaseOutQuint(0, 10, 1), 10);
    EXPECT_FLOAT_EQ(Utils::EaseOutQuint(0, 10, 0), 0);
    EXPECT_FLOAT_EQ(Utils::PercentToDecimalPoint(25), 0.25f);
}

TEST(DeviceInfoUtilTest, OsVersionFromTheSystemText) {
    // The first number in the text counts, so the 33 after API is not looked at.
    EXPECT_FLOAT_EQ(DeviceInfoUtil::ParseOSVersion("Android OS 13 / API-33"), 13.0f);
    EXPECT_FLOAT_EQ(DeviceInfoUtil::ParseOSVersion("iOS 16.2"), 16.2f);
    // Two dots make no valid decimal number and give 0, while a text without digits gives -1, so
    // callers can tell the cases apart.
    EXPECT_EQ(DeviceInfoUtil::ParseOSVersion("iPadOS 14.4.1"), 0.0f);
    EXPECT_EQ(DeviceInfoUtil::ParseOSVersion("unknown"), -1.0f);
    EXPECT_FLOAT_EQ(DeviceInfoUtil::ParseOSVersion("v12. build"), 12.0f);
}

class EngineUtilsTest : public TestSupport::EngineTest {};

TEST_F(EngineUtilsTest, ChildDestroyKeepsTheObjectAndItsInactiveChildren) {
    auto root = GameObject::Create("root");
    auto a = GameObject::Create("a", root.Get());
    auto a1 = GameObject::Create("a1", a.Get());
    auto hidden = GameObject::Create("hidden", root.Get());
    hidden->SetActive(false);
    // The list begins with the object itself and goes down through all depths, but leaves out
    // inactive objects: root, a and a1, without hidden.
    auto children = Utils::GetChildren(root);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], root);
    EXPECT_EQ(children[2], a1);
    EXPECT_TRUE(Utils::GetChildren(nullptr).empty());
    Utils::ChildDestroy(root);
    // The handles are read after a frame, when the destroyed objects are gone and their handles
    // test false. a1 goes along with its parent.
    Step();
    EXPECT_TRUE(root);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(a);
    EXPECT_FALSE(a1);
}

TEST_F(EngineUtilsTest, NetworkClipboardAndLinks) {
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(Utils::IsNetworkConnection());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Utils::IsNetworkConnection());
    Utils::CopyClipboard("copied");
    EXPECT_EQ(Engine::Clipboard::Text(), "copied");
    // Drops requests that are still waiting, so the list taken below holds only those made here.
    Engine::Application::TakeOpenURLRequests();
    // The count is a running total for the application, so only its growth can be checked.
    const std::uint64_t before = Engine::Application::OpenURLCount();
    Utils::OpenURL("https://example.invalid/help");
    EXPECT_EQ(Engine::Application::LastOpenedURL(), "https://example.invalid/help");
    // The same link twice: two requests for the window, not one.
    Utils::OpenURL("https://example.invalid/help");
    EXPECT_EQ(Engine::Application::OpenURLCount(), before + 2);
    EXPECT_EQ(Engine::Application::TakeOpenURLRequests(),
              (std::vector<std::string>{"https://example.invalid/help", "https://example.invalid/help"}));
    EXPECT_TRUE(Engine::Application::TakeOpenURLRequests().empty()) << "each request is taken once";
}

TEST_F(EngineUtilsTest, ForgetLogsFailuresButNotCancellations) {
    Tasks::TaskCompletionSource<int> failing, cancelled, fine;
    // All three tasks are still open when they are let go, so the outcome has to be noticed later,
    // when the sources complete.
    TaskExtension::Forget(failing.GetTask());
    TaskExtension::Forget(cancelled.GetTask());
    TaskExtension::Forget(fine.GetTask());
    failing.TrySetException(std::make_exception_ptr(Sys::IOException("lost")));
    cancelled.TrySetCanceled();
    fine.TrySetResult(1);
    Step();
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 1);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Exception, "lost"));
    EXPECT_FALSE(Log().Contains("UnhandledException"));
}

TEST_F(EngineUtilsTest, EngineWaitsAndRoutinesAreAwaitedFromATask) {
    SetFrameStep(0.1);
    // Half speed turns each 0.1 s frame into 0.05 s of game time, so a wait of 0.5 s takes 0.5 /
    // 0.05 = 10 frames.
    Engine::Time::SetTimeScale(0.5f);
    Engine::Resources::RegisterAsset("Pictures/heart", [] { return std::make_shared<Engine::Sprite>("heart", 4, 4); });
    auto request = Engine::Resources::LoadAsync<Engine::Sprite>("Pictures/heart");
    int secondsFrame = 0;
    std::shared_ptr<Engine::Asset> asset;
    bool onMain = false;
    // The targets are passed as parameters because a coroutine copies those into its frame;
    // captures would live in the lambda object and depend on its lifetime.
    auto seconds = [](int* frame, bool* main) -> Tasks::Task<void> {
        co_await RoutineAsyncExtensions::GetAwaiter(std::make_shared<Engine::WaitForSeconds>(0.5f));
        *frame = Engine::Time::FrameCount();
        *main = Engine::PlayerLoop::IsMainThread();
    };
    auto load = [](std::shared_ptr<Engine::ResourceRequest> r, std::shared_ptr<Engine::Asset>* out) -> Tasks::Task<void> {
        co_await RoutineAsyncExtensions::GetAwaiter(r);
        *out = r->GetAsset();
    };
    auto a = seconds(&secondsFrame, &onMain);
    auto b = load(request, &asset);
    Step();
    ASSERT_TRUE(b.IsCompleted());
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Name(), "heart");
    // With the step above this makes 13 frames, more than the 10 that the wait needs.
    Step(12);
    EXPECT_EQ(secondsFrame, 10);  // 0.05 s of game time per frame
    EXPECT_TRUE(onMain);

    // A routine: awaited until it ends, a stopped one included.
    auto host = GameObject::Create("host");
    // This loop has no end of its own, so only stopping the routine can finish it.
    std::function<Tasks::Task<void>(Tasks::CancellationToken)> forever = [](Tasks::CancellationToken token) -> Tasks::Task<void> {
        for (;;) co_await Tasks::NextFrame(token);
    };
    Tasks::Routine routine = Tasks::StartRoutine(host->GetTransform(), forever);
    auto awaited = RoutineAsyncExtensions::GetAwaiter(routine);
    Step(3);
    EXPECT_FALSE(awaited.IsCompleted());
    routine.Stop();
    Step();
    ASSERT_TRUE(awaited.IsCompleted());
    // Stopping counts as a normal end for whoever awaits the routine, not as a cancellation or an
    // error.
    EXPECT_EQ(awaited.Status(), Tasks::TaskStatus::Succeeded);
    // An empty routine has nothing to wait for, so its awaiter is complete from the start.
    EXPECT_TRUE(RoutineAsyncExtensions::GetAwaiter(Tasks::Routine()).IsCompleted());
    // The registration was made by name with the engine's resources, so it is taken back here.
    Engine::Resources::Unregister("Pictures/heart");
}

TEST_F(EngineUtilsTest, ATaskAsARoutineEndsWithTheTaskOrItsHost) {
    auto host = GameObject::Create("host");
    Tasks::TaskCompletionSource<int> fine, failing, outlived;
    Tasks::Routine ok = TaskExtension::ToRoutine(host->GetTransform(), fine.GetTask());
    Tasks::Routine bad = TaskExtension::ToRoutine(host->GetTransform(), failing.GetTask());
    Step(2);
    EXPECT_TRUE(ok.IsRunning());
    fine.TrySetResult(1);
    failing.TrySetException(std::make_exception_ptr(Sys::IOException("lost")));
    EXPECT_TRUE(ok.IsRunning());  // the routine looks once per frame
    Step();
    EXPECT_FALSE(ok.IsRunning());
    EXPECT_EQ(ok.GetTask().Status(), Tasks::TaskStatus::Succeeded);
    ASSERT_TRUE(bad.GetTask().IsCompleted());
    // The routine carries the task's own exception on, so whoever awaits it sees the same type.
    EXPECT_THROW(bad.GetTask().GetResult(), Sys::IOException);

    // The host goes first: the routine ends quietly and the task runs on.
    Tasks::Routine orphan = TaskExtension::ToRoutine(host->GetTransform(), outlived.GetTask());
    Engine::Object::Destroy(host.Get());
    Step(2);
    EXPECT_FALSE(orphan.IsRunning());
    EXPECT_EQ(orphan.GetTask().Status(), Tasks::TaskStatus::Succeeded);
    // True means that the source was still open: the end of the host did not complete or cancel
    // the task behind the routine.
    EXPECT_TRUE(outlived.TrySetResult(2));
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 0);
}

TEST_F(EngineUtilsTest, TransformHelpers) {
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child", root.Get());
    auto deep = GameObject::Create("deep", child.Get());
    Engine::Transform& t = child->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    TransformExtension::SetLocalPositionX(t, 9);
    EXPECT_EQ(t.LocalPosition(), (Engine::Vector3{9, 2, 3}));
    TransformExtension::AddLocalScaleY(t, 1);
    EXPECT_EQ(t.LocalScale(), (Engine::Vector3{1, 2, 1}));
    TransformExtension::SetLocalEulerAnglesZ(t, 45);
    EXPECT_EQ(t.LocalEulerAngles().z, 45.0f);
    root->GetTransform().SetLocalEulerAngles({0, 0, 30});
    // The parent is turned by 30, so a world angle of 90 needs a local angle of 90 - 30 = 60.
    // Adding 10 to the world angle then gives 100.
    TransformExtension::SetEulerAnglesZ(t, 90);  // world angles compose the parent's z rotation
    EXPECT_FLOAT_EQ(t.LocalEulerAngles().z, 60.0f);
    TransformExtension::AddEulerAnglesZ(t, 10);
    EXPECT_FLOAT_EQ(t.EulerAngles().z, 100.0f);
    TransformExtension::Reset(t);
    EXPECT_EQ(t.LocalPosition(), Engine::Vector3::Zero());
    EXPECT_EQ(t.LocalScale(), Engine::Vector3::One());
    EXPECT_EQ(TransformExtension::FindChildRecursive(root->GetTransform(), "deep"), &deep->GetTransform());
    EXPECT_EQ(TransformExtension::FindChildRecursive(root->GetTransform(), "none"), nullptr);
    // Climbs from deep through child to the top, two levels up, and returns the very same
    // transform object.
    EXPECT_EQ(&TransformExtension::GetRoot(deep->GetTransform()), &root->GetTransform());
    // The root has a single child, so index 3 is out of range and nothing is removed.
    EXPECT_THROW(TransformExtension::RemoveChildAt(root->GetTransform(), 3), Sys::IndexOutOfRangeException);
    TransformExtension::RemoveChildren(root->GetTransform());
    Step();
    EXPECT_FALSE(child);
    EXPECT_FALSE(deep);
}

TEST(UtilsTest, GetDataFromJsonReadsThroughTheDefaultChainAndPassesFailuresOn) {
    EXPECT_EQ(Utils::GetDataFromJson<std::vector<int>>("[1,2,3]"), (std::vector<int>{1, 2, 3}));
    // The unfinished array must reach the caller as an error and not as an empty or partly filled
    // list.
    EXPECT_THROW(Utils::GetDataFromJson<std::vector<int>>("[1,"), Sys::FormatException);
}
