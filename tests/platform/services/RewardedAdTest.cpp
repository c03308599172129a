// Rewarded ads on the scripted network: every callback is raised on the network's thread and reaches the ad's
// events on the main loop; loads, showings and their ends follow the script of the ad's unit id.

#include "platform/services/RewardedAd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/services/HeadlessAdNetwork.h"
#include "tests/platform/services/ServicesFixture.h"

namespace {

using Services::HeadlessAdNetwork;
using Event = HeadlessAdNetwork::Event;
using Load = HeadlessAdNetwork::Load;
using CallKind = HeadlessAdNetwork::CallKind;

// Every event of an ad, as a line, with a check that it ran on the main thread.
struct EventLog {
    std::vector<std::string> lines;
    // Once set it stays set, so a single call on the wrong thread marks the whole log.
    bool offMainThread = false;

    // The handlers hold a pointer to this log, so the log must stay where it is and outlive every
    // event the ad can still raise.
    void Attach(Services::RewardedAd& ad) {
        auto add = [this](std::string line) {
            if (!Engine::PlayerLoop::IsMainThread()) offMainThread = true;
            lines.push_back(std::move(line));
        };
        ad.OnAdLoaded.Add([add] { add("loaded"); });
        ad.OnAdFailedToLoad.Add([add](const Services::AdError& e) { add("failed to load " + std::to_string(e.Code)); });
        ad.OnAdOpening.Add([add] { add("opening"); });
        ad.OnAdFailedToShow.Add([add](const Services::AdError&) { add("failed to show"); });
        // Only the reward's type goes into the line, so a reward of "Hearts" and 1 reads "earned
        // Hearts"; the amount is not checked through the log.
        ad.OnUserEarnedReward.Add([add](const Services::Reward& r) { add("earned " + r.Type); });
        ad.OnAdClosed.Add([add] { add("closed"); });
        ad.OnPaidEvent.Add([add](const Services::AdValue& v) {
            add("paid " + std::to_string(v.ValueMicros) + " " + v.CurrencyCode);
        });
    }
};

class RewardedAdTest : public ServicesTest {
protected:
    // A new network for each test, so scripts and call counts start empty. It is installed before
    // any ad is created, since the ads here are expected to be made by it.
    void SetUp() override {
        ServicesTest::SetUp();
        _network = std::make_shared<HeadlessAdNetwork>();
        Services::AdNetwork::SetBackend(_network);
    }

    // Gives back an ad that has had its first event. The log is attached before the load, so that
    // "loaded" is its first line in the tests that go on to show the ad.
    std::shared_ptr<Services::RewardedAd> LoadedAd(const std::string& unitId, EventLog& log) {
        auto ad = Services::RewardedAd::Create(unitId);
        log.Attach(*ad);
        ad->LoadAd({});
        // Any event ends this wait, a failed load as well; callers that need a success compare the
        // log's first line.
        EXPECT_TRUE(RunUntil([&] { return !log.lines.empty(); }));
        return ad;
    }

    std::shared_ptr<HeadlessAdNetwork> _network;
};

TEST_F(RewardedAdTest, CallbacksComeFromTheNetworksThreadAndAreRaisedOnTheMainLoop) {
    // The network's own listener calls: not on the main thread.
    struct ThreadProbe : Services::IRewardedAdListener {
        // Atomic, because the network's thread writes them while the test's thread polls.
        std::atomic<bool> called{false}, onMain{false};
        void AdLoaded() override {
            onMain = Engine::PlayerLoop::IsMainThread();
            // Set last: once the test sees this flag, onMain already holds its answer.
            called = true;
        }
        void AdFailedToLoad(Services::AdError) override {}
        void AdOpening() override {}
        void AdFailedToShow(Services::AdError) override {}
        void UserEarnedReward(Services::Reward) override {}
        void AdClosed() override {}
        void Paid(Services::AdValue) override {}
    };
    auto probe = std::make_shared<ThreadProbe>();
    // Goes round RewardedAd and talks to the network directly, so the callback arrives on the
    // thread that raised it.
    auto raw = _network->CreateRewardedAd("unit/raw", probe);
    raw->Load({});
    ASSERT_TRUE(RunUntil([&] { return probe->called.load(); }));
    EXPECT_FALSE(probe->onMain);

    EventLog log;
    auto ad = Services::RewardedAd::Create("unit/1");
    log.Attach(*ad);
    ad->LoadAd({});
    EXPECT_TRUE(log.lines.empty()) << "nothing is raised inside the request";
    // Waits for both the state and the event, so the test does not depend on which of them the
    // main loop sees first.
    ASSERT_TRUE(RunUntil([&] { return ad->IsLoaded() && !log.lines.empty(); }));
    EXPECT_EQ(log.lines, std::vector<std::string>{"loaded"});
    EXPECT_FALSE(log.offMainThread);
}

TEST_F(RewardedAdTest, LoadsFollowTheScriptOfTheUnitId) {
    // Scripts belong to the unit id and are set before the ad is created; "unit/ok" below has none
    // and loads by default.
    _network->SetScript("unit/fails", {.LoadOutcome = Load::Fails});
    _network->SetScript("unit/never", {.LoadOutcome = Load::NeverFinishes});
    struct Case {
        const char* unitId;
        const char* event;  // null: none
        bool loaded;
    };
    const Case cases[] = {
        {"unit/ok", "loaded", true},
        {"unit/fails", "failed to load 3", false},
        {"unit/never", nullptr, false},
        {"", "failed to load 1", false},  // an empty unit id is invalid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitId);
        EventLog log;
        auto ad = Services::RewardedAd::Create(c.unitId);
        log.Attach(*ad);
        ad->LoadAd({});
        // This also ends for "unit/never": a load that never finishes leaves nothing pending on
        // the thread, so the row can check for silence without waiting for a timeout.
        Drain(_network->Thread());
        EXPECT_EQ(ad->IsLoaded(), c.loaded);
        if (c.event) {
            EXPECT_EQ(log.lines, std::vector<std::string>{c.event});
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
    // One creation for each of the four rows: even the empty unit id gets its ad, and the error
    // comes only with the load.
    EXPECT_EQ(_network->CountOf(CallKind::Create), 4);
    // The request is counted although no answer ever came.
    EXPECT_EQ(_network->CountOf(CallKind::Load, "unit/never"), 1);
}

TEST_F(RewardedAdTest, AShowingReportsTheScriptedEventsInOrderAndUsesTheAdUp) {
    HeadlessAdNetwork::AdScript script;
    // The reward comes after the close here, unlike the default order of opening, reward, close.
    // The log must repeat the script's order, so the ad may not sort its events.
    script.Show = {Event::Opening, Event::Paid, Event::Closed, Event::EarnedReward};
    script.PaidValue = {1234, "JPY"};
    script.Earned = {"Hearts", 1};
    _network->SetScript("unit/2", script);
    EventLog log;
    auto ad = LoadedAd("unit/2", log);
    ad->Show();
    // Checked before any frame runs: the ad is used up by the call to Show, not by the close that
    // follows.
    EXPECT_FALSE(ad->IsLoaded());
    Drain(_network->Thread());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"loaded", "opening", "paid 1234 JPY", "closed", "earned Hearts"}));
    EXPECT_FALSE(log.offMainThread);

    log.lines.clear();
    ad->Show();  // used up: the network refuses
    Drain(_network->Thread());
    EXPECT_EQ(log.lines, std::vector<std::string>{"failed to show"});
    // The refused showing counts too, so the ad passes the second Show on to the network and does
    // not swallow it.
    EXPECT_EQ(_network->CountOf(CallKind::Show, "unit/2"), 2);

    // Here the ad loads well and only the showing fails, unlike the used-up ad above.
    _network->SetScript("unit/3", {.Show = {Event::FailedToShow}});
    EventLog failing;
    auto other = LoadedAd("unit/3", failing);
    other->Show();
    Drain(_network->Thread());
    EXPECT_EQ(failing.lines, (std::vector<std::string>{"loaded", "failed to show"}));
}

TEST_F(RewardedAdTest, AHeldNetworkLetsItsCallbacksThroughOneByOne) {
    EventLog log;
    auto ad = LoadedAd("unit/1", log);
    // The hold comes after the load; held earlier, LoadedAd would wait in vain for its first
    // event.
    _network->Thread().Hold();
    ad->Show();
    Step(3);
    // Still only "loaded": Show has been called, but none of its callbacks has got past the hold.
    EXPECT_EQ(log.lines.size(), 1u);
    for (const char* next : {"opening", "earned Reward", "closed"}) {
        _network->Thread().Release();
        ASSERT_TRUE(RunUntil([&] { return log.lines.back() == next; }));
        // Extra frames in which a second callback could slip through. If it did, the last line
        // would no longer be the expected one.
        Step(3);
        EXPECT_EQ(log.lines.back(), next) << "one callback per permit";
    }
    // Lets the thread run freely again, so it is not left held when the test ends.
    _network->Thread().Resume();
}

TEST_F(RewardedAdTest, AnAdDroppedWhileOnScreenStillHearsHowItEndsAndOtherwiseHearsNothing) {
    EventLog log;
    auto ad = LoadedAd("unit/1", log);
    // Watches the ad without keeping it alive, so the test can tell when the last owner lets go.
    std::weak_ptr<Services::RewardedAd> weak = ad;
    ad->Show();
    // This was the test's only reference. The events still arrive, so the ad is kept alive
    // elsewhere for as long as its showing lasts.
    ad.reset();  // the owner replaces it while it plays
    Drain(_network->Thread());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"loaded", "opening", "earned Reward", "closed"}));
    EXPECT_TRUE(weak.expired()) << "released once its showing ended";

    EventLog quiet;
    auto dropped = Services::RewardedAd::Create("unit/4");
    quiet.Attach(*dropped);
    dropped->LoadAd({});
    // A pending load gives no such protection: the reference goes before any frame has run, and
    // the handlers stay silent.
    dropped.reset();
    Drain(_network->Thread());
    EXPECT_TRUE(quiet.lines.empty());
}

TEST_F(RewardedAdTest, TheStartCompletesOnTheMainLoopOrNever) {
    int completions = 0;
    bool onMain = false;
    Services::AdNetwork::Initialize([&] {
        ++completions;
        onMain = Engine::PlayerLoop::IsMainThread();
    });
    // Initialize returns before its completion is raised, so a caller cannot count on the start
    // being done on the next line.
    EXPECT_EQ(completions, 0);
    Drain(_network->Thread());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onMain);

    _network->SetStartCompletes(false);
    Services::AdNetwork::Initialize([&] { ++completions; });
    Drain(_network->Thread());
    // Extra frames give a late completion the chance to show up; the count must stay at the 1 left
    // by the first start.
    Step(5);
    EXPECT_EQ(completions, 1);
    // Both starts reached the network, including the one that never completed.
    EXPECT_EQ(_network->CountOf(CallKind::Start), 2);
}

TEST_F(RewardedAdTest, ARefusedCreationIsAnErrorOfTheCaller) {
    _network->SetScript("unit/bad", {.CreationFails = true});
    // The refusal is thrown straight out of Create and is not reported as an event, since there is
    // no ad yet to attach a handler to.
    EXPECT_THROW(Services::RewardedAd::Create("unit/bad"), Sys::InvalidOperationException);
    EXPECT_EQ(_network->CountOf(CallKind::Create, "unit/bad"), 1);
}

TEST_F(RewardedAdTest, AnEngineResetPutsAFreshDefaultNetworkBack) {
    EXPECT_EQ(Services::AdNetwork::Backend(), _network);
    Engine::PlayerLoop::Shutdown();
    // Asked for again after the shutdown. The fixture still owns the old network, so the new one
    // cannot have the same address by chance.
    auto fresh = Services::AdNetwork::Backend();
    EXPECT_NE(fresh, _network);
    EXPECT_TRUE(std::dynamic_pointer_cast<HeadlessAdNetwork>(fresh));
}

}  // namespace
