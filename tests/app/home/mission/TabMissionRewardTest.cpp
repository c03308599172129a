// The missions tab's reward flow: one completed mission received at once, several asked about first, one flow at
// a time, the reward dialog's texts with the change line, and the failures.

#include "tests/app/home/mission/MissionFixture.h"

namespace MissionTest {
namespace {

using Orvane::DialogButtonType;
using Ids = std::vector<std::int32_t>;

// Each test seeds missions on the server, opens the tab, notes how many requests have arrived and
// presses a row's button. It then compares the mission ids sent for receipt with what the dialogs
// show. The presenter's wait flag marks a flow in progress, and the tests check that it is
// released on every way out: received, declined, failed or nothing to receive.
class TabMissionRewardTest : public MissionFixture {
protected:
    // The player holds song 60002 already: mission 4's reward is changed into points.
    void HoldSong() {
        Seed([](DevServer::GameUser& user) {
            M::UserMusic song;
            song.MusicId = 60002;
            user.Musics.push_back(song);
        });
    }
    // What the reward dialog shows in its bulk layout: the lines, the supplement and the change line ("" while
    // hidden).
    static std::vector<std::string> RewardTexts() {
        // A missing dialog or the wrong layout comes back as a marker text instead of an
        // assertion, so the failed comparison says which it was.
        auto view = RewardDialog();
        if (!view) return {"(no reward dialog)"};
        if (!view->_multiplRootObj->ActiveSelf() || view->_singleRootObj->ActiveSelf()) return {"(not the bulk layout)"};
        const bool change = view->_txtReceiveOverM->GetGameObject().ActiveSelf();
        return {view->_multiplRereceivingContentText->GetText(), view->_supplementText->GetText(),
                change ? view->_txtReceiveOverM->GetText() : std::string()};
    }
};

TEST_F(TabMissionRewardTest, TheOnlyCompleteMissionIsReceivedAtOnce) {
    // State 2 is complete and 1 is still open. Mission 101 is complete as well but belongs to the
    // free category, so it must neither raise the question nor be received.
    EnterWith({{1, 2}, {2, 1}, {101, 2}});
    OpenTab();
    const std::size_t from = ReceivedCount();
    PressGet(1);
    SettleCalls();
    EXPECT_FALSE(AskDialog()) << "no question with one completed mission in the daily category";
    EXPECT_EQ(Receipts(from), (std::vector<Ids>{{1}}));
    ASSERT_TRUE(RewardDialog());
    EXPECT_EQ(RewardDialog()->_title->GetText(), "Mission complete");
    EXPECT_EQ(RewardTexts(), (std::vector<std::string>{"\nGemx10", "You received the reward.", ""}))
        << "one line, no change line";
    EXPECT_FALSE(Tab()->IsMissionRewardWait());
    EXPECT_EQ(RowIds(), (Ids{2})) << "the received mission left the list";

    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    Step(2);
    EXPECT_FALSE(RewardDialog()) << "its button closes it";
}

// An empty receipts list means that no request may be sent; the reward dialog must then stay away
// and shown is not read.
struct AskCase {
    const char* name;
    DialogButtonType button;
    std::int32_t pressed;
    std::vector<Ids> receipts;
    std::vector<std::string> shown;  // lines, supplement, change line
};

TEST_F(TabMissionRewardTest, SeveralCompleteMissionsAskFirstAndTheAnswerDecidesWhatIsReceived) {
    // In case A mission 3 is pressed, yet 2, 3 and 4 are sent: all the completed daily ones,
    // without the open mission 1 or the free mission 103. Mission 2's 1500 hearts read as 1.5k. In
    // case B only the pressed mission 4 is sent, and its change line is worded differently from
    // the bulk one.
    const std::vector<AskCase> cases = {
        {"A: all of the category", DialogButtonType::Decision, 3, {{2, 3, 4}},
         {"\nHeartx1.5k\n\nGemx10\n\nSummer promisex1", "You received the reward.",
          "1 rewards were turned into points (limit reached)"}},
        {"B: the pressed one", DialogButtonType::Cancel, 4, {{4}},
         {"\nSummer promisex1", "You received the reward.", "1 were turned into points (limit reached)"}},
        {"Close: nothing", DialogButtonType::Close, 2, {}, {}},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded anew for each case, because a receipt in an earlier one changes the missions on
        // the server.
        SeedMissions({{2, 2, 1000}, {3, 2, 3}, {4, 2, 2}, {1, 1}, {103, 2}});
        HoldSong();
        // Home is entered in the first case only; later cases keep the scene and get the new
        // missions from the fetch that opening the tab makes.
        if (!Tab()) EnterHome();
        OpenTab();
        const std::size_t from = ReceivedCount();
        PressGet(c.pressed);
        auto ask = AskDialog();
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->_title->GetText(), "Claim all");
        EXPECT_EQ(ask->_body->GetText(), "Claim every completed reward?");
        // The flow is already held while the question is open, before any request is sent.
        EXPECT_TRUE(Tab()->IsMissionRewardWait());
        if (c.button == DialogButtonType::Close) {
            // The common dialog has no close button of its own: a close button's press, as a view with one sends.
            auto object = Engine::GameObject::Create("CloseButton");
            auto close = object->AddComponent<Orvane::DialogButton>();
            close->_type = DialogButtonType::Close;
            ask->OnClickDialogButton(close);
        } else {
            ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CommonDialogView>(c.button));
        }
        Step(2);
        EXPECT_FALSE(AskDialog()) << "closed on the frame after the answer";
        EXPECT_FALSE(Tab()->IsMissionRewardWait());
        SettleCalls();
        EXPECT_EQ(Receipts(from), c.receipts);
        if (c.receipts.empty()) {
            EXPECT_FALSE(RewardDialog());
        } else {
            EXPECT_EQ(RewardTexts(), c.shown);
            // Closed here so that the next case does not find this dialog still open.
            ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
            Step(2);
        }
    }
}

TEST_F(TabMissionRewardTest, ASecondPressWhileAReceiptRunsIsIgnored) {
    EnterWith({{1, 2}, {2, 1}});
    OpenTab();
    const std::size_t from = ReceivedCount();
    DevServer::Fault slow;
    // Keeps the first receipt unanswered for 400 ms, so the two further presses fall while it is
    // running.
    slow.DelayMs = 400;
    _server->InjectNext(slow);
    PressGet(1);
    EXPECT_TRUE(Tab()->IsMissionRewardWait());
    PressGet(1);
    PressGet(1);
    SettleCalls();
    EXPECT_EQ(Receipts(from), (std::vector<Ids>{{1}}));
    EXPECT_FALSE(Tab()->IsMissionRewardWait());
    // One dialog as well as one request: the ignored presses must not queue up a second result.
    EXPECT_EQ(TestSupport::DialogTestHelper::OpenViews<ReceivingView>().size(), 1u);
}

TEST_F(TabMissionRewardTest, AFailedReceiptIsLoggedAndOpensNoRewardDialog) {
    EnterWith({{1, 2}});
    OpenTab();
    // Set after the tab has opened, so that the failure hits the receipt and not the tab's own
    // fetch.
    FailNext(3000, Orvane::Network::DialogButtonType::Close);
    PressGet(1);
    SettleCalls();
    EXPECT_TRUE(Log().Contains("受け取り失敗"));
    EXPECT_FALSE(RewardDialog());
    EXPECT_FALSE(Tab()->IsMissionRewardWait());
    EXPECT_EQ(Row(1)->MissionState, 2) << "still waiting to be received";
}

TEST_F(TabMissionRewardTest, APressWithoutACompletedMissionInTheCategoryAsksAndReceivesNothing) {
    EnterWith({{1, 2}, {2, 1}});
    OpenTab();
    // The row still shows the mission complete, but the user's missions no longer count it so.
    for (const auto& mission : Store().UserMissions.Data())
        if (mission->MissionId == 1) mission->State = 1;
    const std::size_t from = ReceivedCount();
    PressGet(1);
    SettleCalls();
    EXPECT_FALSE(AskDialog());
    EXPECT_FALSE(RewardDialog());
    // Completed missions are counted from the client's store, so the flow ends before any request
    // is made.
    EXPECT_TRUE(Receipts(from).empty());
    EXPECT_FALSE(Tab()->IsMissionRewardWait()) << "a later press starts a flow again";
    EXPECT_TRUE(Log().Contains("no completed mission"));
}

}  // namespace
}  // namespace MissionTest
