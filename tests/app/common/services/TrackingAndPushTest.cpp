// The tracking-permission service and the push-notification wrapper, on the headless engine with the push
// service's stand-in answering from its own thread.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/common/services/PushNotificationManager.h"
#include "app/common/services/TrackingStateManager.h"
#include "platform/services/HeadlessPush.h"
#include "platform/services/Push.h"
#include "tests/support/EngineFixture.h"

namespace {

using State = TrackingStateManager::TrackingState;

class TrackingAndPushTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _push = std::make_shared<Services::HeadlessPush>();
        // Has to be in place before a test calls Initialize, which sends its dependency check to
        // whatever backend is set.
        Services::Push::SetBackend(_push);
    }
    // Frames (with a short sleep) until the stand-in's thread has answered and the answer reached the main loop.
    void DrainPush() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (_push->Thread().Pending() > 0 && std::chrono::steady_clock::now() < end) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_EQ(_push->Thread().Pending(), 0);
        // The last answer may have been handed to the main loop just as the count fell to 0, so
        // one more frame is needed to run it.
        Step();
    }
    std::shared_ptr<Services::HeadlessPush> _push;
};

TEST_F(TrackingAndPushTest, TheTrackingStateTakesExactNamesOnlyAndTrackingIsAlwaysOn) {
    auto tracking = TrackingStateManager::Instance();
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->GetGameObject().Name(), "SingletonObject");
    // Asked while the state is still none, which shows that the answer does not depend on what was
    // reported.
    EXPECT_TRUE(tracking->IsTrackingOn()) << "before any state was reported";
    EXPECT_EQ(tracking->CurrentTrackingState(), State::none);
    tracking->RequestIDFA();
    EXPECT_EQ(tracking->RequestIDFACalls(), 1);
    EXPECT_EQ(tracking->CurrentTrackingState(), State::none) << "the request does nothing here";

    struct Case {
        std::string name;
        State after;
        bool logged;
    };
    // The cases run in order on one service, and a refused name leaves the earlier state.
    // Authorized with a capital therefore stays at denied, and the empty name stays at the
    // authorized set just before it. Sorting the rows would break the expected states.
    const Case cases[] = {
        {"denied", State::denied, false},       {"Authorized", State::denied, true},
        {"authorized", State::authorized, false}, {"", State::authorized, true},
        {"1", State::authorized, true},          {" none", State::authorized, true},
        {"none", State::none, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or an error from an earlier name would satisfy the check for a
        // later one.
        Log().Clear();
        tracking->GetTrackingAuthorizationState(c.name);
        EXPECT_EQ(tracking->CurrentTrackingState(), c.after) << c.name;
        EXPECT_EQ(Log().Contains(Sys::LogType::Error, "tracking state get failed : " + c.name), c.logged) << c.name;
        EXPECT_TRUE(tracking->IsTrackingOn()) << c.name;
    }
}

TEST_F(TrackingAndPushTest, ACompletionFromTheSdkThreadRegistersTheEmptyHandlersOnTheMainLoopOnce) {
    auto manager = PushNotificationManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->GetGameObject().Name(), "SingletonObject");
    // Holds the answer back, so that the time between the request and its completion can be looked
    // at. Without it the thread might answer before the checks below.
    _push->Thread().Hold();
    manager->Initialize();
    EXPECT_EQ(_push->CheckCalls(), 1);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "Push: checking the service's dependencies"));
    // Frames alone must not register the handlers; only the service's answer may do so.
    Step(2);
    EXPECT_EQ(Services::Push::TokenReceived().Count(), 0) << "nothing before the answer";
    _push->Thread().Resume();
    DrainPush();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "Push: the service is available"));
    // Exactly one handler on each event. None would lose the events, and two would handle each of
    // them twice.
    EXPECT_EQ(Services::Push::TokenReceived().Count(), 1);
    EXPECT_EQ(Services::Push::MessageReceived().Count(), 1);

    // The handlers take the events and do nothing with them: in particular the token is not logged.
    Log().Clear();
    _push->SendToken("secret-registration-token");
    _push->SendMessage(Services::PushMessage{"from", "id", {{"k", "v"}}});
    // The events must have been delivered before the log is searched, or the missing token would
    // prove nothing.
    DrainPush();
    EXPECT_FALSE(Log().Contains("secret-registration-token"));

    // The title entered again: nothing is checked a second time and nothing is registered twice.
    manager->Initialize();
    DrainPush();
    EXPECT_EQ(_push->CheckCalls(), 1);
    EXPECT_EQ(Services::Push::TokenReceived().Count(), 1);
}

TEST_F(TrackingAndPushTest, AServiceThatIsNotAvailableIsLoggedOnceAndNeverCheckedAgain) {
    // Set before Initialize, as the check reports the status it finds. This one appears as 3 in
    // the logged error.
    _push->SetDependencyStatus(static_cast<int>(Services::PushDependencyStatus::UnavailableMissing));
    auto manager = PushNotificationManager::Instance();
    manager->Initialize();
    DrainPush();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "Push: the service is not available, dependency status 3"));
    EXPECT_FALSE(Log().Contains("Push: the service is available"));
    EXPECT_EQ(Services::Push::TokenReceived().Count(), 0);
    EXPECT_EQ(Services::Push::MessageReceived().Count(), 0);

    // The service would now pass the check, so a count that stays at 1 shows that the first
    // attempt settles the matter and not the status at the time.
    _push->SetDependencyStatus(0);
    manager->Initialize();
    DrainPush();
    EXPECT_EQ(_push->CheckCalls(), 1) << "no second try in the same process, even after a failure";
    EXPECT_EQ(Services::Push::TokenReceived().Count(), 0);
}

}  // namespace
