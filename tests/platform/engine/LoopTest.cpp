/*
 * Tests the frame loop: the order of its phases, the clock, callbacks posted from other threads,
 * quitting and shutdown, and the requests to open web addresses. The loop, the clock and the
 * address queue are reached through static functions, so state can outlast a test. The tests
 * therefore remove their runners, take a baseline of running counts and empty the queue before
 * they measure. Frames advance through Step or, in the quit test, through PlayerLoop::Run.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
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
    // The runners write into the probe's own log, so a single list shows how runners and component
    // hooks interleave. Their ids are kept because a runner stays registered until it is removed.
    std::vector<RunnerId> runners{
        PlayerLoop::AddRunner(LoopTiming::Initialization, [&] { calls.push_back("init"); }),
        PlayerLoop::AddRunner(LoopTiming::EarlyUpdate, [&] { calls.push_back("early"); }),
        PlayerLoop::AddRunner(LoopTiming::Update, [&] { calls.push_back("update-runner"); }),
        PlayerLoop::AddRunner(LoopTiming::AfterUpdate, [&] { calls.push_back("after-update"); }),
        PlayerLoop::AddRunner(LoopTiming::PreLateUpdate, [&] { calls.push_back("late-runner"); }),
        PlayerLoop::AddRunner(LoopTiming::EndOfFrame, [&] { calls.push_back("end"); })};
    GameObject::Create("p")->AddComponent<Probe>();
    // Drops the Awake and OnEnable entries that AddComponent has just recorded, leaving one
    // frame's calls.
    calls.clear();
    Step();
    for (RunnerId id : runners) PlayerLoop::RemoveRunner(id);
    // Update runners come before the components' Start and Update, while PreLateUpdate runners
    // come after the components' LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "early", "update-runner", "probe.Start", "probe.Update",
                                               "after-update", "probe.LateUpdate", "late-runner", "end"}));
}

TEST_F(LoopTest, TheManualClockDrivesScaledAndRealTime) {
    SetFrameStep(0.1);
    Time::SetTimeScale(0.5f);
    // Four frames of 0.1 s make 0.4 s of real time and, at scale 0.5, 0.2 s of game time.
    Step(4);
    EXPECT_NEAR(Time::TimeAsDouble(), 0.2, 1e-9);
    EXPECT_NEAR(Time::RealtimeAsDouble(), 0.4, 1e-9);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_EQ(Time::FrameCount(), 4);
    SetFrameStep(2.0);  // a long frame is cut in game time only
    Step();
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 2.0, 1e-6);
    // The frame is first cut to the maximum and then scaled; the unscaled delta keeps the full 2
    // seconds.
    EXPECT_NEAR(Time::DeltaTime(), Time::MaximumDeltaTime() * 0.5, 1e-6);
}

TEST_F(LoopTest, PostedCallbacksFromOtherThreadsRunOnTheMainThreadInTheNextFrame) {
    bool ranOnMain = false;
    std::thread worker([&] { PlayerLoop::Post([&] { ranOnMain = PlayerLoop::IsMainThread(); }); });
    // Joining first makes sure the callback is queued before the frame runs, and that the flag is
    // not shared with a running thread.
    worker.join();
    // False both when the callback is still waiting and when it ran on the worker; the check after
    // Step tells the two apart.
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
    // Registered again so that the following Boot has a scene to start with.
    SceneManager::RegisterScene("Test", [](Scene&) {});  // a shutdown forgets every registration
    Boot();  // the fixture's TearDown shuts down again
}

TEST_F(LoopTest, RunStopsWhenQuitIsRequested) {
    RunnerId id = PlayerLoop::AddRunner(LoopTiming::Update, [] {
        if (Time::FrameCount() == 5) Application::Quit();
    });
    // The quit is requested during frame 5 and Run returns 5. The 100 is a ceiling that keeps the
    // test finite if quitting fails.
    EXPECT_EQ(PlayerLoop::Run(100), 5);
    PlayerLoop::RemoveRunner(id);
}

TEST_F(LoopTest, EveryOpenURLCallIsOneRequestAndUntakenOnesAreBounded) {
    Application::TakeOpenURLRequests();
    // The count keeps running and is not reset by taking the requests, so the test compares
    // against a baseline.
    const std::uint64_t before = Application::OpenURLCount();
    // Queues addresses 0 to MaxPendingURLs + 1, two more than the queue holds.
    for (int i = 0; i < static_cast<int>(Application::MaxPendingURLs) + 2; ++i)
        Application::OpenURL("https://example.invalid/" + std::to_string(i));
    // A repeated address is a request of its own. It makes the total MaxPendingURLs + 3, so the
    // three oldest, 0, 1 and 2, drop out and the front is 3.
    Application::OpenURL("https://example.invalid/1");
    EXPECT_EQ(Application::OpenURLCount(), before + Application::MaxPendingURLs + 3);
    EXPECT_EQ(Application::LastOpenedURL(), "https://example.invalid/1");
    const std::vector<std::string> taken = Application::TakeOpenURLRequests();
    ASSERT_EQ(taken.size(), Application::MaxPendingURLs) << "the oldest go when nothing takes them";
    EXPECT_EQ(taken.front(), "https://example.invalid/3");
    EXPECT_EQ(taken.back(), "https://example.invalid/1");
    // Taking the requests empties the queue.
    EXPECT_TRUE(Application::TakeOpenURLRequests().empty());
}

// Every address the client opens outside itself goes through Application::OpenURL, which takes only absolute web
// addresses with a host; anything else is logged and neither counted nor handed to the window.
TEST_F(LoopTest, OnlyAbsoluteWebAddressesWithAHostAreOpened) {
    struct Case {
        // A std::string rather than a C string, so that a case can hold a zero byte: the explicit
        // length 26 covers 24 characters of address, the zero and the x.
        std::string address;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.invalid/news?id=3#top", true},
        {"http://example.invalid", true},
        {"HTTPS://Example.Invalid/Path", true},  // schemes in any case
        {"http://127.0.0.1:8080/assets", true},
        {"http://[::1]:8080/", true},
        {"https://user@example.invalid/", true},  // user information is no reason to refuse a link
        {"https://example.invalid/%E3%81%82", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tapclient://open/shop", false},  // an app scheme
        {"market://details?id=x", false},
        {"mailto:someone@example.invalid", false},
        {"http://", false},  // no host
        {"https:///path", false},
        {"http://:8080/", false},
        {"http://user@/", false},
        {"http:example.invalid", false},  // no "//"
        {"//example.invalid/x", false},   // no scheme
        {"/relative/path", false},
        {"", false},
        {"https://example.invalid/a b", false},  // a space
        {" https://example.invalid/", false},
        {"https://example.invalid/\t", false},   // control characters
        {"https://example.invalid/\n", false},
        {std::string("https://example.invalid/\0x", 26), false},
        {"https://example.invalid/\x7f", false},
    };
    Application::TakeOpenURLRequests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Warnings from the previous case would otherwise satisfy or spoil this one's check.
        Log().Clear();
        const std::uint64_t before = Application::OpenURLCount();
        Application::OpenURL(c.address);
        // Taking the requests in each round leaves the queue empty for the next case, so the list
        // holds this address or nothing.
        const std::vector<std::string> taken = Application::TakeOpenURLRequests();
        if (c.opened) {
            EXPECT_EQ(Application::OpenURLCount(), before + 1);
            EXPECT_EQ(taken, std::vector<std::string>{c.address});
            EXPECT_EQ(Log().Count(Sys::LogType::Warning), 0);
        } else {
            EXPECT_EQ(Application::OpenURLCount(), before);
            EXPECT_TRUE(taken.empty());
            EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "The address is not opened"));
        }
    }
    // The warning never prints control characters as they are.
    Log().Clear();
    // The escape byte must appear in the log as the four visible characters \x1b, hence the
    // doubled backslash in the expected text.
    Application::OpenURL("https://example.invalid/\x1b[2J");
    EXPECT_TRUE(Log().Contains(Sys::LogType::Warning, "https://example.invalid/\\x1b[2J"));
}
