// The ad confirm dialog through its presenter, built from its template as a scene builder places it, and answered
// with the dialog helper: the texts of each offer, the ticket counter and the skip button, the comeback layout
// and voice, and what each button does, down to the claim the server receives.

#include "app/ads/AdsConfirmDialogPresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/api/DebugAPI.h"
#include "app/api/HomeAPI.h"
#include "app/common/ext/NumberExtensions.h"
#include "app/common/state/LmrUtils.h"
#include "framework/Events.h"
#include "platform/core/Random.h"
#include "tests/app/ads/AdsFixture.h"

namespace AdsTest {
namespace {

using Orvane::DialogButtonType;
using CallKind = HeadlessAdNetwork::CallKind;

// Advertisement 7's reward lists: 10001 x 5000, 11002 x 50, an empty entry, an entry that is no number.
constexpr const char* BalloonRows = R"({"list":[
    {"id": 1, "android_unit_id": "unit/1", "view_count": 1},
    {"id": 2, "android_unit_id": "unit/2", "view_count": 5},
    {"id": 3, "android_unit_id": "unit/3", "view_count": 3, "reward_item_id": 11002, "reward_item_num": 20},
    {"id": 4, "android_unit_id": "unit/4", "view_count": 3},
    {"id": 7, "android_unit_id": "unit/7", "cool_time": 15, "choose_reward_item_ids": "10001,11002,,abc",
     "choose_reward_item_nums": "5000,50,,xyz"}]})";

// Each test opens the dialog through the presenter held by the fixture, lets a frame pass, reads
// the view's fields and answers with the dialog helper. What a button did is then judged from
// outside: by whether the view is still open, by the claims the local server logged and by the
// shows the scripted ad network counted. The offers resolve against BalloonRows, so the expected
// texts follow from that table and from the number handed to the presenter.
class AdsConfirmDialogTest : public AdsFixture {
protected:
    // The base fixture has to come first: loading the masters awaits MasterManager, which needs
    // the wiring and frame loop set up there.
    void SetUp() override {
        AdsFixture::SetUp();
        LoadMasters(BalloonRows);
    }

    // The meaning of number depends on the offer: a list position for the balloon, an amount of
    // hearts for the comeback. It takes a Step before the tests read the view.
    void Open(std::int32_t id, double number) { _confirm->OpenAdsConfirmDialog(id, number); }
    // EXPECT is used because ASSERT cannot return from a function with a result. Callers
    // dereference the result at once, so the dialog must be open when this is called.
    Engine::Ref<AdsConfirmDialogView> View() {
        auto view = ConfirmOpen();
        EXPECT_TRUE(view) << "the confirm dialog is not open";
        return view;
    }
    // Tickets are added through the server call because a skip claim is settled by the server, not
    // only by the local item count.
    void GiveTickets(int count) {
        DebugAPI debug;
        ASSERT_TRUE(Await(debug.AddItem(LmrConst::ItemAdsSkip, count)));
    }
    // A press of a kind the dialog has no button for, as a button carrying that record would report it.
    void Report(DialogButtonType type, const std::string& tag = "") {
        // The record is built by hand and passed straight to the view's handler, which bypasses
        // the search for a matching button. The dialog must be open.
        auto record = GameObject::Create("Record")->AddComponent<Orvane::DialogButton>();
        record->_type = type;
        record->_otherButtonTag = tag;
        View()->OnClickDialogButton(record);
        Step();
    }
};

TEST_F(AdsConfirmDialogTest, TheConfirmDialogIsFoundOnTheBusAndOpensOnceWhileOpen) {
    EXPECT_EQ(Orvane::Events::GetReference<AdsConfirmDialogPresenter>(), _confirm);
    Open(3, 0);
    // The second request comes before any frame has passed, so the first dialog must already count
    // as open for only one view to exist afterwards.
    Open(3, 0);
    Step();
    auto views = DialogTestHelper::OpenViews<AdsConfirmDialogView>();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->_title->GetText(), "Get gems");
    EXPECT_EQ(views[0]->_body->GetText(), "Watch a video to get gems?");  // as stored
    EXPECT_TRUE(views[0]->_objCommonBody->ActiveSelf());
    EXPECT_FALSE(views[0]->_objCamBackBody->ActiveSelf());
    EXPECT_EQ(views[0]->_txtTicketNum->GetText(), "0");
}

// The number is an index into advertisement 7's two lists. Index 0 gives 10001 x 5000, printed as
// 5k; 1.9 is cut to 1 and gives 11002 x 50. Positions 2, 3 and 9 give no usable item, so the
// sentence is still shown, with a count of 0 and an empty name.
TEST_F(AdsConfirmDialogTest, TheBalloonOfferNamesTheDrawnRewardOrNoItemForAnUnreadablePosition) {
    struct Case {
        double number;
        const char* body;
    };
    const Case cases[] = {
        {0, "Watch a video to get 5k x Heart?"},  // hearts: the readable form
        {1.9, "Watch a video to get 50 x Gem?"},  // the position is the number truncated
        {2, "Watch a video to get 0 x ?"},        // an empty entry
        {3, "Watch a video to get 0 x ?"},        // an entry that is no number
        {9, "Watch a video to get 0 x ?"},        // past the lists
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Open(AdsConfirmDialogPresenter::OfferBalloon, c.number);
        Step();
        EXPECT_EQ(View()->_title->GetText(), "Reward chance");
        EXPECT_EQ(View()->_body->GetText(), c.body);
        // Closing is part of each round: the dialog opens only once while open, so a leftover view
        // would keep the previous case's text.
        ASSERT_TRUE(DialogTestHelper::Press<AdsConfirmDialogView>(DialogButtonType::Cancel));
        Step();
    }
    EXPECT_TRUE(Log().Contains("Advertisement:choose reward index 9 of id 7 is no number of the list"));
}

// The same number is used in two ways. For display, 12345.6 is shortened to 12.35k and put into
// both sentences; for the claim it is cut to the whole number 12345, which travels in ChooseIndex.
// The single ticket lets the skip button claim without the ad network being started.
TEST_F(AdsConfirmDialogTest, TheComebackOfferShowsTheReadableCountTwicePlaysAVoiceAndClaimsTheWholeHearts) {
    GiveTickets(1);
    Open(AdsConfirmDialogPresenter::OfferComeback, 12345.6);
    Step();
    auto view = View();
    EXPECT_EQ(view->_title->GetText(), "Welcome back!");
    EXPECT_FALSE(view->_objCommonBody->ActiveSelf());
    EXPECT_TRUE(view->_objCamBackBody->ActiveSelf());
    EXPECT_EQ(view->_txtCamBack->GetText(),
              "You earned 12.35k hearts while you were away.\nWatch a video to receive 12.35k hearts.");
    const std::string voice = _sound->Track(SoundManager::TrackVic)->cueName;
    EXPECT_TRUE(voice == "007_System" || voice == "008_System") << voice;
    EXPECT_FALSE(_sound->IsTalkLipSync);

    ASSERT_TRUE(DialogTestHelper::Press<AdsConfirmDialogView>(DialogButtonType::Other, AdsConfirmDialogView::TagSkip));
    ASSERT_TRUE(AwaitClaims(1));
    EXPECT_EQ(Claims()[0].AdvertisementId, 1);
    EXPECT_EQ(Claims()[0].State, AdMobManager::StateSkipTicket);
    EXPECT_EQ(Claims()[0].ChooseIndex, 12345);
}

// Sixteen seeds are each run twice. The repeat must give the same voice as the first run, and the
// set collected over all seeds must hold both lines and no third one.
TEST_F(AdsConfirmDialogTest, TheComebackVoiceIsEitherLineAtEvenOddsFixedByTheSeed) {
    std::set<std::string> voices;
    for (int seed = 0; seed < 16; ++seed) {
        std::string first;
        for (int run = 0; run < 2; ++run) {
            // The seed is set before Open, since the draw falls between this line and the reading
            // of the voice track.
            Sys::Random::Shared().InitState(seed);
            Open(AdsConfirmDialogPresenter::OfferComeback, 10);
            Step();
            const std::string voice = _sound->Track(SoundManager::TrackVic)->cueName;
            if (run == 0) first = voice;
            EXPECT_EQ(voice, first) << "seed " << seed;
            voices.insert(voice);
            ASSERT_TRUE(DialogTestHelper::Press<AdsConfirmDialogView>(DialogButtonType::Cancel));
            Step();
        }
    }
    EXPECT_EQ(voices, (std::set<std::string>{"007_System", "008_System"}));
}

// The claim's ChooseIndex is 32 bits wide while the offer's number is a double. Values beyond the
// range, such as 1e12, stop at the nearest limit, NaN becomes 0, and -2.7 is cut toward zero to -2
// and not rounded down to -3. Four tickets cover the four skips.
TEST_F(AdsConfirmDialogTest, TheChoiceOfANumberOutsideTheIntegerRangeSaturatesAndNaNReadsZero) {
    GiveTickets(4);
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(), 1e12, -1e12, -2.7};
    const std::int32_t expected[] = {0, std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min(), -2};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i]);
        Open(2, cases[i]);
        Step();
        ASSERT_TRUE(DialogTestHelper::Press<AdsConfirmDialogView>(DialogButtonType::Other, AdsConfirmDialogView::TagSkip));
        // Claims add up over the loop, so round i waits for i + 1 of them and back() is the one
        // just made.
        ASSERT_TRUE(AwaitClaims(i + 1));
        EXPECT_EQ(Claims().back().AdvertisementId, 2);
        EXPECT_EQ(Claims().back().ChooseIndex, expected[i]);
    }
}

TEST_F(AdsConfirmDialogTest, TheShopHeartOfferNamesTheTapPowerTimesTheGameConstant) {
    // Each load starts again from the sample tables, so BalloonRows must be passed once more to
    // keep the advertisement rows. The constants table is replaced as a whole and holds only this
    // row.
    LoadMasters(BalloonRows, R"({"list":[{"id": 16, "text_key": "ADS_GET_HURRO_POWER", "value": "1500"}]})");
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    // This pins the first factor: 1 x 1500 gives the 1.5k expected below. With another tap power
    // the text would differ for a reason unrelated to the offer.
    ASSERT_EQ(LmrUtils::TapPower(), 1);  // a new player
    Open(AdsConfirmDialogPresenter::OfferShopHearts, 0);
    Step();
    EXPECT_EQ(View()->_title->GetText(), "Get hearts");
    EXPECT_EQ(View()->_body->GetText(), "Watch a video to get 1.5k hearts?");
}

// The case without tickets must run first, because nothing takes tickets away between rounds.
// Usable means three things together: the button is enabled, its image and text are white, and a
// press goes through.
TEST_F(AdsConfirmDialogTest, TheSkipButtonIsUsableAndWhiteOnlyWithATicket) {
    struct Case {
        int tickets;
        const char* counter;
        bool usable;
    };
    const Case cases[] = {{0, "0", false}, {3, "3", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickets);
        if (c.tickets > 0) GiveTickets(c.tickets);
        Open(3, 0);
        Step();
        auto view = View();
        EXPECT_EQ(view->_txtTicketNum->GetText(), c.counter);
        EXPECT_EQ(view->_btnSkip->Enabled(), c.usable);
        const Engine::Color color = c.usable ? Engine::Color::White() : LmrConst::ColorDisableBtn;
        EXPECT_EQ(view->_btnSkip->BaseImg()->GetColor(), color);
        EXPECT_EQ(view->_btnSkip->BaseTxt()->GetColor(), color);
        // The helper's result is compared with usable, so a press on the disabled button must be
        // reported as not done.
        EXPECT_EQ(DialogTestHelper::Press<AdsConfirmDialogView>(DialogButtonType::Other, AdsConfirmDialogView::TagSkip),
                  c.usable);
        Step();
        if (c.usable) {
            ASSERT_TRUE(AwaitClaims(1));
        } else {
            ASSERT_TRUE(DialogTestHelper::Press<AdsConfirmDialogView>(DialogButtonType::Cancel));
            Step();
        }
        EXPECT_FALSE(ConfirmOpen());
    }
}

TEST_F(AdsConfirmDialogTest, EachButtonKindClosesAndActsOrLeavesTheDialogOpen) {
    GiveTickets(1);
    StartAds();
    // The claims and shows are running totals, not per-row amounts: skip makes claim 1, and watch
    // makes claim 2 with show 1. The order of the rows therefore matters.
    struct Case {
        const char* what;
        DialogButtonType type;
        const char* tag;
        bool closes;
        int claims;  // claims made by then
        int shows;   // ads shown by then
    };
    const Case cases[] = {
        {"close button", DialogButtonType::Cancel, "", true, 0, 0},
        {"decision", DialogButtonType::Decision, "", false, 0, 0},
        {"close kind", DialogButtonType::Close, "", false, 0, 0},
        {"another tag", DialogButtonType::Other, "BtnOther", true, 0, 0},
        {"skip", DialogButtonType::Other, AdsConfirmDialogView::TagSkip, true, 1, 0},
        {"watch", DialogButtonType::Other, AdsConfirmDialogView::TagAds, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows that leave the dialog open hand it on to the next row; it is opened again only
        // after a row that closed it.
        if (!ConfirmOpen()) Open(3, 0);
        Step();
        ASSERT_TRUE(ConfirmOpen());
        // Kinds and tags without a button make the press fail, and the same record is then
        // reported directly to the view.
        if (!DialogTestHelper::Press<AdsConfirmDialogView>(c.type, c.tag)) Report(c.type, c.tag);
        Step();
        EXPECT_EQ(!ConfirmOpen(), c.closes);
        if (c.shows > 0) Settle();  // the ad plays and its reward is claimed
        // With an expected count of 0 this waits only until no request is pending, then checks
        // that none was a claim.
        ASSERT_TRUE(AwaitClaims(static_cast<std::size_t>(c.claims)));
        EXPECT_EQ(_network->CountOf(CallKind::Show, "unit/3"), c.shows);
    }
    EXPECT_EQ(Claims()[0].State, AdMobManager::StateSkipTicket);
    EXPECT_EQ(Claims()[1].State, AdMobManager::StateWatched);
}

}  // namespace
}  // namespace AdsTest
