#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Scene.h"
#include "tests/platform/engine/Probe.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Probe;

class LoopTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Probe::calls.clear();
        EngineTest::SetUp();
    }
};

TEST_F(LoopTest, PhasesRunInTheirDocumentedOrder) {
    std::vector<std::string>& calls = Probe::calls;
    std::vector<RunnerId> runners{
        PlayerLoop::AddRunner(LoopTiming::Initialization, [&] { calls.push_back("init"); }),
        PlayerLoop::AddRunner(LoopTiming::EarlyUpdate, [&] { calls.push_back("early"); }),
        PlayerLoop::AddRunner(LoopTiming::Update, [&] { calls.push_back("update-runner"); }),
        PlayerLoop::AddRunner(LoopTiming::AfterUpdate, [&] { calls.push_back("after-update"); }),
        PlayerLoop::AddRunner(LoopTiming::PreLateUpdate, [&] { calls.push_back("late-runner"); }),
        PlayerLoop::AddRunner(LoopTiming::EndOfFrame, [&] { calls.push_back("end"); })};
    GameObject::Create("p")->AddComponent<Probe>();
    calls.clear();
    Step();
    for (RunnerId id : runners) PlayerLoop::RemoveRunner(id);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "early", "update-runner", "probe.Start", "probe.Update",
                                               "after-update", "probe.LateUpdate", "late-runner", "end"}));
}

TEST_F(LoopTest, TheManualClockDrivesScaledAndRealTime) {
    SetFrameStep(0.1);
    Time::SetTimeScale(0.5f);
    Step(4);
    EXPECT_NEAR(Time::TimeAsDouble(), 0.2, 1e-9);
    EXPECT_NEAR(Time::RealtimeAsDouble(), 0.4, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_EQ(Time::FrameCount(), 4);
    SetFrameStep(2.0);  // a long frame is cut in game time only
    Step();
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 2.0, 1e-6);
    EXPECT_NEAR(Time::DeltaTime(), Time::MaximumDeltaTime() * 0.5, 1e-6);
}

TEST_F(LoopTest, PostedCallbacksFromOtherThreadsRunOnTheMainThreadInTheNextFrame) {
    bool ranOnMain = false;
    std::thread worker([&] { PlayerLoop::Post([&] { ranOnMain = PlayerLoop::IsMainThread(); }); });
    worker.join();
    EXPECT_FALSE(ranOnMain);
    Step();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(LoopTest, ShutdownTellsEveryComponentThatTheAppQuits) {
    GameObject::Create("p")->AddComponent<Probe>();
    Step();
    Probe::calls.clear();
    PlayerLoop::Shutdown();
    EXPECT_EQ(Probe::calls.front(), "probe.OnApplicationQuit");
    SceneManager::RegisterScene("Test", [](Scene&) {});  // a shutdown forgets every registration
    Boot();  // the fixture's TearDown shuts down again
}

TEST_F(LoopTest, RunStopsWhenQuitIsRequested) {
    RunnerId id = PlayerLoop::AddRunner(LoopTiming::Update, [] {
        if (Time::FrameCount() == 5) Application::Quit();
    });
    EXPECT_EQ(PlayerLoop::Run(100), 5);
    PlayerLoop::RemoveRunner(id);
}

TEST_F(LoopTest, EveryOpenURLCallIsOneRequestAndUntakenOnesAreBounded) {
    Application::TakeOpenURLRequests();
    const std::uint64_t before = Application::OpenURLCount();
    for (int i = 0; i < static_cast<int>(Application::MaxPendingURLs) + 2; ++i)
        Application::OpenURL("https://example.invalid/" + std::to_string(i));
    Application::OpenURL("https://example.invalid/1");
    EXPECT_EQ(Application::OpenURLCount(), before + Application::MaxPendingURLs + 3);
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.invalid/1");
    const std::vector<std::string> taken = Application::TakeOpenURLRequests();
    ASSERT_EQ(taken.size(), Application::MaxPendingURLs) << "the oldest go when nothing takes them";
    EXPECT_EQ(taken.front(), "https://example.invalid/3");
    EXPECT_EQ(taken.back(), "https://example.invalid/1");
    EXPECT_TRUE(Application::TakeOpenURLRequests().empty());
}
