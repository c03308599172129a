// AdMobManager on the scripted ad network, whose callbacks come from its own thread, with the claims going to
// the local game server: the start, the watch road (ad shown, or the no-ad dialog), the claim states 2, 3 and 4,
// the sound mute and the revenue report.

#include "app/ads/AdMobManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/api/AdvertisementAPI.h"
#include "app/api/DebugAPI.h"
#include "content/settings/BuildSettings.h"
#include "framework/ComponentBase.h"
#include "framework/Events.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/engine/Time.h"
#include "tests/app/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Event = HeadlessAdNetwork::Event;
using Load = HeadlessAdNetwork::Load;
using CallKind = HeadlessAdNetwork::CallKind;

// The tapping presenter's part in a home-scene claim: records in which frame, and in which part of it, the claim
// started.
class ClaimProbe : public Orvane::ComponentBase, public ILvUpTaskRequester {
public:
    int calls = 0;
    int frame = 0;
    bool afterUpdates = false;  // the frame's Update phase had run
    // Static because the fixture's loop runner writes it without knowing any probe. It holds the
    // last frame whose AfterUpdate stage was reached.
    static inline int updatedFrame = 0;

    Tasks::Task<void> RequestLvUpTask() override {
        ++calls;
        frame = Engine::Time::FrameCount();
        // If the runner has already stamped frame 42 and the claim comes in frame 42, this is
        // true; a claim made earlier in that frame would still find 41 and give false.
        afterUpdates = updatedFrame == frame;
        co_return;
    }

protected:
    void Awake() override {
        ComponentBase::Awake();
        // The tests never hand the probe to the manager; it only offers itself as a handler
        // through Events.
        Orvane::Events::AddHandler(this);
    }
    void OnDestroy() override {
        // Undone in the reverse order of Awake, so that Events is not left with a handler whose
        // component is gone.
        Orvane::Events::RemoveHandler(this);
        ComponentBase::OnDestroy();
    }
};

class AdMobManagerTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The manager prepares its ads from the master rows, so these have to be in place before a
        // test calls StartAds.
        LoadMasters();
        _runner = Engine::PlayerLoop::AddRunner(Engine::LoopTiming::AfterUpdate,
                                                [] { ClaimProbe::updatedFrame = Engine::Time::FrameCount(); });
    }
    void TearDown() override {
        // The runner belongs to the player loop and not to a game object, so it has to be removed
        // by its id, and before the fixture goes down.
        Engine::PlayerLoop::RemoveRunner(_runner);
        AdsFixture::TearDown();
    }

    Engine::RunnerId _runner = 0;
};

TEST_F(AdMobManagerTest, InitializeStartsBothNetworksAndPreparesOneAdPerRowInTableOrder) {
    StartAds();
    EXPECT_EQ(_mediation->ApplicationIds(), std::vector<std::string>{std::string(BuildSettings::AdMediationAppId)});
    EXPECT_EQ(_mediation->StartCalls(), 1);
    EXPECT_TRUE(Log().Contains("メディエーションの初期化 isSuccess = True"));
    std::vector<std::string> created;
    // The network records calls of several kinds in one sequence; keeping just the creations lets
    // a single comparison check their order and rule out a duplicate or a missing row.
    for (const auto& call : _network->Calls())
        if (call.Kind == CallKind::Create) created.push_back(call.UnitId);
    EXPECT_EQ(created, (std::vector<std::string>{Unit(1), Unit(2), Unit(3), Unit(4), Unit(5), Unit(6), Unit(7)}));
    EXPECT_EQ(_network->CountOf(CallKind::Load), 7);
    EXPECT_EQ(_network->CountOf(CallKind::Start), 1);
}

// Holds the network's thread and releases one callback at a time, so the state between opening,
// reward and close can be checked, which a free run would pass over.
TEST_F(AdMobManagerTest, AWatchedAdClaimsOnceWithState4AfterTheFrameOfItsRewardAndMutesWhileItPlays) {
    // The probe takes part only in a claim made in the home scene, so the scene is set before the
    // ad is shown.
    _scenes.current = Orvane::Network::SceneId::Home;
    auto probe = GameObject::Create("Clicker")->AddComponent<ClaimProbe>();
    StartAds();
    const std::int32_t gems = Store().GemF();
    ASSERT_TRUE(Unmuted());

    _network->Thread().Hold();
    Await(AdMobManager::Instance()->UserChoseToWatchAd(3, 0));
    EXPECT_EQ(_network->CountOf(CallKind::Show, Unit(3)), 1);
    _network->Thread().Release();  // opening
    // The comma expression runs the loop first and then tests the state itself. The extra
    // parentheses stop the macro from reading the comma as an argument separator.
    ASSERT_TRUE((RunUntil([&] { return Muted(); }), Muted()));

    _network->Thread().Release();  // earned reward
    // The first creation came from the start, so a count of 2 means the replacement. RunUntil
    // stops in the frame where that happens, which is why the probe's frame can be compared with
    // the current one.
    RunUntil([&] { return _network->CountOf(CallKind::Create, Unit(3)) == 2; });
    ASSERT_EQ(_network->CountOf(CallKind::Create, Unit(3)), 2) << "the used ad is replaced at once";
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->frame, Engine::Time::FrameCount()) << "claimed in the frame of the reward";
    EXPECT_TRUE(probe->afterUpdates) << "at the end of that frame, not inside the callback";
    // The reward does not bring the sound back; only the close does.
    EXPECT_TRUE(Muted());

    _network->Thread().Release();  // closed
    RunUntil([&] { return Unmuted(); });
    EXPECT_TRUE(Unmuted());
    _network->Thread().Resume();

    ASSERT_TRUE(AwaitClaims(1));
    const auto claim = Claims()[0];
    EXPECT_EQ(claim.AdvertisementId, 3);
    EXPECT_EQ(claim.State, AdMobManager::StateWatched);
    EXPECT_EQ(claim.ChooseIndex, 0);
    EXPECT_EQ(Store().GemF(), gems + 20);
    // Extra frames give a second claim the chance to appear before the count is checked again.
    Step(20);
    EXPECT_EQ(Claims().size(), 1u);
}

TEST_F(AdMobManagerTest, AnAdClosedBeforeItsRewardClaimsNothingButIsReplaced) {
    // The reward is scripted after the close, so this covers a reward that arrives too late and
    // not merely one that is absent.
    _network->SetScript(Unit(3), {.Show = {Event::Opening, Event::Closed, Event::EarnedReward}});
    StartAds();
    Await(AdMobManager::Instance()->UserChoseToWatchAd(3, 0));
    Settle();
    EXPECT_EQ(_network->CountOf(CallKind::Create, Unit(3)), 2);
    EXPECT_TRUE(Unmuted());
    Step(50);
    EXPECT_TRUE(Claims().empty());
}

TEST_F(AdMobManagerTest, ARewardIsClaimedEvenWhenTheNetworkRefusesItsReplacement) {
    StartAds();
    // Set after StartAds on purpose: the first ad for this unit already exists, so the refusal
    // hits only its replacement.
    _network->SetScript(Unit(3), {.CreationFails = true});
    Await(AdMobManager::Instance()->UserChoseToWatchAd(3, 0));
    Settle();
    ASSERT_TRUE(AwaitClaims(1));
    EXPECT_EQ(Claims()[0].State, AdMobManager::StateWatched);
    EXPECT_TRUE(Log().Contains("the ad network refused an ad for " + Unit(3)));
    EXPECT_TRUE(Unmuted());
}

TEST_F(AdMobManagerTest, APaidEventReportsItsRevenueInSinglePrecisionAndItsCurrency) {
    HeadlessAdNetwork::AdScript script;
    script.Show = {Event::Opening, Event::Paid, Event::EarnedReward, Event::Closed};
    script.PaidValue = {1234, "JPY"};
    _network->SetScript(Unit(3), script);
    StartAds();
    Await(AdMobManager::Instance()->UserChoseToWatchAd(3, 0));
    Settle();
    const auto revenues = _attribution->Revenues();
    ASSERT_EQ(revenues.size(), 1u);
    EXPECT_EQ(revenues[0].Source, "admob_sdk");
    EXPECT_EQ(revenues[0].Currency, "JPY");
    // The exact comparison holds only if the division is done in float and then widened: 1234 /
    // 1000000 in double gives a slightly different number. The looser check below confirms the
    // size, about 0.001234.
    EXPECT_EQ(revenues[0].Amount, static_cast<double>(1234.0f / 1000000.0f));
    EXPECT_NEAR(revenues[0].Amount, 0.001234, 1e-9);
    ASSERT_TRUE(AwaitClaims(1));
}

TEST_F(AdMobManagerTest, ASkipClaimsState2AtOnceWithoutAnAdOrASoundChange) {
    DebugAPI debug;
    // Grants the one ticket that the skip uses up, so the count of 0 further down shows it was
    // spent.
    ASSERT_TRUE(Await(debug.AddItem(LmrConst::ItemAdsSkip, 1)));
    StartAds();
    AdMobManager::Instance()->UseSkipTicket(6, 0);
    EXPECT_TRUE(Unmuted());
    ASSERT_TRUE(AwaitClaims(1));
    EXPECT_EQ(Claims()[0].AdvertisementId, 6);
    EXPECT_EQ(Claims()[0].State, AdMobManager::StateSkipTicket);
    EXPECT_EQ(Store().GetItemNum(LmrConst::ItemAdsSkip), 0);
    EXPECT_EQ(_network->CountOf(CallKind::Show), 0);
    EXPECT_TRUE(Unmuted());
}

// An offer whose ad is not ready offers the no-ad dialog and a fresh ad; confirming the dialog claims with
// state 3 and the server decides.
TEST_F(AdMobManagerTest, AnAdNotLoadedOffersTheNoAdDialogAFreshAdAndAClaimWithState3) {
    // Both scripts must be set before StartAds, because the loads begin there: one unit stays
    // loading for good, the other fails.
    _network->SetScript(Unit(3), {.LoadOutcome = Load::NeverFinishes});
    _network->SetScript(Unit(5), {.LoadOutcome = Load::Fails});
    StartAds();
    struct Case {
        const char* what;
        std::int32_t advertisementId;
        std::string unitId;
        int resultCode;  // of the claim
    };
    // The last case has no row to take an ad from, yet it follows the same road; only the server's
    // answer to the claim differs.
    const Case cases[] = {
        {"still loading", 3, Unit(3), 0},
        {"failed to load", 5, Unit(5), 0},
        {"no master row", 99, "", DevServer::GameCodes::UnknownEntry},
    };
    // Claims add up across the cases, so each pass first checks that the total is unchanged and
    // then waits for one more: 1, 2, 3.
    std::size_t claims = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int createdBefore = _network->CountOf(CallKind::Create, c.unitId);
        // An index of 2, unlike the 0 used in the other tests, shows that the choice survives the
        // dialog and reaches the claim.
        Await(AdMobManager::Instance()->UserChoseToWatchAd(c.advertisementId, 2));
        EXPECT_EQ(_network->CountOf(CallKind::Create, c.unitId), createdBefore + 1) << "a fresh ad";
        EXPECT_EQ(_network->CountOf(CallKind::Show), 0);
        auto dialog = CommonDialogOpen();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->_title->GetText(), "No video");
        EXPECT_EQ(dialog->_body->GetText(), "No video is available right now.");
        EXPECT_FALSE(dialog->_btnB->GetGameObject().ActiveSelf()) << "a single button";
        EXPECT_TRUE(Claims().size() == claims) << "nothing claimed before the player confirms";
        // Only the claim with a nonzero result needs a further dialog answered, and that is
        // arranged before the press that sends the claim.
        if (c.resultCode != 0) AnswerDialogs(1);
        ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision));
        ASSERT_TRUE(AwaitClaims(++claims));
        EXPECT_FALSE(CommonDialogOpen());
        EXPECT_EQ(Claims().back().AdvertisementId, c.advertisementId);
        EXPECT_EQ(Claims().back().State, AdMobManager::StateNoAd);
        EXPECT_EQ(Claims().back().ChooseIndex, 2);
        EXPECT_EQ(LastCode(), c.resultCode);
    }
}

// Ready means started, or more than four ads stored: here the start's ad creation breaks off at a row whose unit
// id the network refuses.
TEST_F(AdMobManagerTest, TheServiceIsReadyWhenStartedOrHoldingMoreThanFourAds) {
    struct Case {
        int refusedRow;  // 0: the start never completes
        bool proceeds;
        const char* body;
    };
    // A refusal at row N leaves N - 1 ads stored. Row 5 leaves 4, which is not more than four, so
    // the dialog appears; row 6 leaves 5, so the ad is shown although the start did not complete.
    // The proceeding case stands last because its watched ad leads to a claim, and the others
    // expect none so far.
    const Case cases[] = {
        {0, false, "広告の初期化がよばれていないか\n失敗しています。\n_isInitialize = False\n_rewardedAds.Count:0"},
        {5, false, "広告の初期化がよばれていないか\n失敗しています。\n_isInitialize = False\n_rewardedAds.Count:4"},
        {6, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusedRow);
        auto network = std::make_shared<HeadlessAdNetwork>();
        // The fixture's pointer and the service's backend have to name the same network, or the
        // test would script one and the manager use another.
        _network = network;
        Services::AdNetwork::SetBackend(network);
        if (c.refusedRow == 0) network->SetStartCompletes(false);
        else network->SetScript(Unit(c.refusedRow), {.CreationFails = true});
        // A fresh manager for each case.
        if (auto old = Engine::FindObjectOfType<AdMobManager>()) {
            Engine::Object::Destroy(&old->GetGameObject());
            // The step lets the destruction finish, so StartAds does not meet the old manager with
            // its stored ads.
            Step();
        }
        StartAds();
        Await(AdMobManager::Instance()->UserChoseToWatchAd(3, 0));
        EXPECT_EQ(network->CountOf(CallKind::Show, Unit(3)), c.proceeds ? 1 : 0);
        auto dialog = CommonDialogOpen();
        if (c.proceeds) {
            EXPECT_FALSE(dialog);
            // Lets the shown ad's callbacks run out while the manager and the network still exist.
            Settle();
            continue;
        }
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->_title->GetText(), "広告準備未完了");
        EXPECT_EQ(dialog->_body->GetText(), c.body);
        ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision));
        Step(20);
        EXPECT_FALSE(CommonDialogOpen());
        EXPECT_TRUE(Claims().empty()) << "the not-ready dialog only closes";
    }
}

}  // namespace
}  // namespace AdsTest
