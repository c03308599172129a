// The second ad network and the attribution service: what they record, and their callbacks, which come from
// their own threads and run on the main loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/PlayerLoop.h"
#include "platform/services/Attribution.h"
#include "platform/services/HeadlessAttribution.h"
#include "platform/services/HeadlessMediationNetwork.h"
#include "tests/platform/services/ServicesFixture.h"

namespace {

// Adds nothing to the shared services fixture; it gives these tests a suite name of their own.
class MediationAndAttributionTest : public ServicesTest {};

TEST_F(MediationAndAttributionTest, TheSecondNetworkKeepsItsIdAndAnswersItsStartOnTheMainLoop) {
    auto network = std::make_shared<Services::HeadlessMediationNetwork>();
    // The outcome is scripted before Start, so the answer to expect is known: a failure together
    // with its message.
    network->SetStartOutcome(false, "no consent");
    Services::MediationNetwork::SetBackend(network);
    Services::MediationNetwork::SetApplicationId("1234567");
    std::vector<std::string> answers;
    bool onMain = false;
    Services::MediationNetwork::Start([&](bool success, const std::string& message) {
        // Records the thread inside the callback itself, because after Drain nothing would show
        // where it ran.
        onMain = Engine::PlayerLoop::IsMainThread();
        answers.push_back((success ? "true " : "false ") + message);
    });
    // Start returns before the answer arrives. An answer already here would mean the callback ran
    // inside the call instead of coming through the main loop.
    EXPECT_TRUE(answers.empty());
    Drain(network->Thread());
    // A single entry also shows that the callback ran once, and the text joins the success flag
    // and the message so both are checked together.
    EXPECT_EQ(answers, std::vector<std::string>{"false no consent"});
    EXPECT_TRUE(onMain);
    EXPECT_EQ(network->ApplicationIds(), std::vector<std::string>{"1234567"});
    EXPECT_EQ(network->StartCalls(), 1);
}

TEST_F(MediationAndAttributionTest, AttributionRecordsItsCallsAndRunsItsCallbacksOnTheMainLoop) {
    auto service = std::make_shared<Services::HeadlessAttribution>();
    Services::Attribution::SetBackend(service);
    std::vector<std::string> seen;
    bool offMain = false;
    auto note = [&](std::string line) {
        // Only ever set to true, so one callback on a wrong thread is remembered even if later
        // ones are on the right one.
        if (!Engine::PlayerLoop::IsMainThread()) offMain = true;
        seen.push_back(std::move(line));
    };
    Services::AttributionConfig config;
    config.AppToken = "abcdefghijk1";
    config.Environment = Services::AttributionEnvironment::Production;
    // The three delegates write into one list with different prefixes, so the test checks their
    // order as well as their content.
    config.LogDelegate = [&](const std::string& line) { note("log " + line); };
    config.SessionSuccessDelegate = [&](const Services::AttributionResult& r) { note("session " + r.Message); };
    config.EventSuccessDelegate = [&](const Services::AttributionResult& r) { note("event " + r.EventToken); };
    Services::Attribution::Start(config);
    Services::Attribution::TrackEvent("ab12cd");
    Services::Attribution::TrackAdRevenue({"source", 0.5, "EUR"});
    EXPECT_TRUE(seen.empty());
    Drain(service->Thread());
    // Three calls, three lines: starting gives the log line and the session, the event gives its
    // token, and the ad revenue calls no delegate. It is found among the recorded revenues below.
    EXPECT_EQ(seen, (std::vector<std::string>{"log Stand-in attribution started in production", "session Session tracked",
                                              "event ab12cd"}));
    EXPECT_FALSE(offMain);

    ASSERT_EQ(service->Starts().size(), 1u);
    EXPECT_EQ(service->Starts()[0].AppToken, "abcdefghijk1");
    EXPECT_EQ(service->Events(), std::vector<std::string>{"ab12cd"});
    ASSERT_EQ(service->Revenues().size(), 1u);
    EXPECT_EQ(service->Revenues()[0].Currency, "EUR");
}

TEST_F(MediationAndAttributionTest, AnAttributionServiceOfARunLogsItsCallsButNeverTheToken) {
    // With true the service writes its calls to the log. The lines are checked without a Drain, so
    // they must be written during the calls.
    Services::Attribution::SetBackend(std::make_shared<Services::HeadlessAttribution>(true));
    Services::AttributionConfig config;
    config.AppToken = "secrettoken1";
    Services::Attribution::Start(config);
    Services::Attribution::TrackEvent("ab12cd");
    // The token appears only as its length, 12 for the one set above, which is enough to spot a
    // missing or cut one. Environment and log level were left unset, so sandbox and 3 are the
    // defaults of the config.
    EXPECT_TRUE(Log().Contains("[attribution] start: sandbox, app token of 12 characters, log level 3"));
    EXPECT_TRUE(Log().Contains("[attribution] event: ab12cd"));
    EXPECT_FALSE(Log().Contains("secrettoken1"));
}

}  // namespace
