// The present box in the Home scene: its start-up calls and the scene's ready, the lists it shows (newest first,
// at most 100, untimed last, entries of unknown items counted without a row), receipts of one entry or all with
// the reward dialog, a refused receipt, and the tabs.

#include <algorithm>

#include "app/common/scenes/SceneManager.h"
#include "app/wiring/NetworkWiring.h"
#include "tests/app/home/present/PresentBoxFixture.h"

namespace PresentBoxTest {
namespace {

using Orvane::DialogButtonType;
using Ids = std::vector<std::int32_t>;

// The same pattern as ShownDeadline uses, needed here for receipt times, which are known only once
// the server has set them.
constexpr const char* DatePattern = "yyyy/MM/dd HH:mm";

// The tests put presents on the server, enter Home and work the box through its buttons. They then
// compare three things: the record the box shows, the painted row objects, and the requests the
// server received from a remembered position on.
class PresentBoxTest : public PresentBoxFixture {};

// This test changes the scene itself instead of calling EnterHome(), because it has to watch the
// frames between the start and the ready scene.
TEST_F(PresentBoxTest, TheSceneIsReadyOnlyOnceBothListsHaveBeenAnswered) {
    Deliver(Gems, 10);
    // Writes one entry straight into the server's received log. With one entry in each list, a
    // count above zero in the store means that list has been answered.
    Seed([](DevServer::GameUser& user) {
        M::UserDeliveryItem received;
        received.Id = 900;
        received.UserId = user.User.UserId;
        received.ItemId = Hearts;
        received.ItemCount = 5;
        received.State = 1;
        received.StateChangedAt = Deadline(0);
        user.DeliveryLogs.push_back(received);
    });
    // Every call of the scene's start answers late, the list calls among them.
    for (int i = 0; i < 40; ++i) {
        // A fault with only a delay: the call still succeeds, just 60 ms later. That spreads the
        // answers over several frames, so their order can be seen.
        DevServer::Fault late;
        late.DelayMs = 60;
        _server->InjectNext(late);
    }
    const std::size_t from = ReceivedCount();
    SceneManager::Instance()->ChangeScene(SceneConst::Scene::Home, true);
    // The fixture's own scene id has to be moved along by hand after ChangeScene.
    _scenes.current = Orvane::Network::SceneId::Home;
    // Both flags collect what happened in some frame along the way; the final state alone could
    // not tell in which order the lists arrived.
    bool readyBeforeLogs = false, waitedForLogs = false;
    ASSERT_TRUE(RunUntil([&] {
        const bool logs = Store().UserDeliveryLogs.Count() > 0;
        // The scene counts as ready only when the change is over, its start-up has finished and
        // the name is Home. Any one of these alone could hold earlier.
        const bool ready = !Orvane::SceneBase::IsSceneChanging() && Orvane::SceneBase::IsInitialized() &&
                           Orvane::SceneBase::CurrentSceneName() == "Home";
        readyBeforeLogs = readyBeforeLogs || (ready && !logs);
        // Set in a frame where the waiting list is in the store and the received one is not.
        waitedForLogs = waitedForLogs || (!logs && Store().UserDeliveryItems.Count() > 0);
        return ready;
    }, 60));
    // Forty delays are more than the start uses; the rest is dropped so that it does not slow
    // later calls.
    _server->ClearFaults();
    EXPECT_FALSE(readyBeforeLogs) << "the home scene waits for the received list";
    EXPECT_TRUE(waitedForLogs) << "the waiting list came first";
    for (const char* path : {"/item/get_delivery_items", "/item/get_delivery_item_logs"}) {
        SCOPED_TRACE(path);
        const auto bodies = Bodies<M::GetDeliveryItemsRequest>(path, from);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0].Page, 0);
        // The filter has to be sent as an empty list, not left out, so presence is checked before
        // emptiness.
        ASSERT_TRUE(bodies[0].Categories);
        EXPECT_TRUE(bodies[0].Categories->empty()) << "no category filter";
    }
    EXPECT_TRUE(Log().Contains("初期化完了"));
    ASSERT_EQ(BoxModel().PresentDataList.size(), 1u);
    ASSERT_EQ(BoxModel().ReceivedPresentDataList.size(), 1u);
    EXPECT_EQ(BoxModel().ReceivedPresentDataList[0]->PresentId, 900);
    EXPECT_EQ(BoxModel().PresentBoxType, PresentBoxType::Unreceived);
}

TEST_F(PresentBoxTest, TheBoxShowsTheHundredNewestWithTheUntimedLastOnceAReceiptAnswersEveryWaitingEntry) {
    // 130 gems entries: the odd ones with a deadline one hour apart, the even ones without.
    for (int i = 1; i <= 130; ++i) Deliver(Gems, i, i % 2 ? std::optional<Sys::DateTime>(Deadline(i)) : std::nullopt);
    // The entries get the ids 1 to 130 in the order of delivery, so below an id is also the
    // entry's count and, for odd ones, its deadline in hours.
    EnterHome();
    OpenBox();
    // Page 0 holds the 50 newest deliveries (131 - 50 to 130): the timed ones first, latest deadline first.
    Ids firstPage;
    // Of the ids 81 to 130, 25 are odd and 25 even. The odd ones have deadlines that grow with the
    // id, so they run downwards from 129.
    for (int i = 129; i >= 81; i -= 2) firstPage.push_back(i);
    for (int i = 130; i >= 82; i -= 2) firstPage.push_back(i);
    EXPECT_EQ(ShownIds(), firstPage);
    // The count covers what the client holds, one page of 50, and not the 130 waiting on the
    // server.
    EXPECT_EQ(Shown().CountText, "50 unclaimed");

    const std::size_t from = ReceivedCount();
    // Entry 129 is the top row, so a row object shows it without scrolling; PressReceive() can
    // only press an entry that has one.
    PressReceive(129);
    SettleCalls();
    EXPECT_EQ(Receipts(from), (std::vector<Ids>{{129}}));
    EXPECT_EQ(Store().UserDeliveryItems.Count(), 129) << "the receipt's answer holds every waiting entry";
    // The 100 newest of the 129: the 64 timed (127 down to 1), then 36 untimed in the server's order.
    Ids expected;
    for (int i = 127; i >= 1; i -= 2) expected.push_back(i);
    // The size ends this loop, not the id: after 64 timed entries, 36 untimed ones from 130 down
    // to 60 fill the list. The 29 from 58 down to 2 are cut off.
    for (int i = 130; expected.size() < 100; i -= 2) expected.push_back(i);
    EXPECT_EQ(ShownIds(), expected);
    // The text counts the list after the cut, so it says 100 although the store holds 129.
    EXPECT_EQ(Shown().CountText, "100 unclaimed");
    const auto& rows = Shown().PresentPanelViewList;
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0]->TimeLabel, "受取期限：");
    // 127 hours after the start is 07:00 UTC on 6 January, which the device, nine hours ahead,
    // shows as 2099/01/06 16:00.
    EXPECT_EQ(rows[0]->TimeText, ShownDeadline(127));
    EXPECT_EQ(rows[63]->TimeText, ShownDeadline(1));
    // Index 63 is the last timed entry and 64 the first untimed one, whose label and time are both
    // empty, so no label stands without a date.
    EXPECT_EQ(rows[64]->TimeLabel, "");
    EXPECT_EQ(rows[64]->TimeText, "");
    EXPECT_EQ(rows[0]->NameText, "Gem x127");
    EXPECT_EQ(rows[0]->DescriptionText, "Apology from the team");
    EXPECT_TRUE(rows[0]->IsActiveButton);
    // The record changes first and the row objects are painted in later frames, so Row() can find
    // the new top entry only after this wait.
    WaitForRows();
    auto top = Row(127);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->_timeLabel->GetText(), "受取期限：");
    EXPECT_EQ(top->_nameText->GetText(), "Gem x127");
    // The receipt's reward: one entry of gems, its icon and the plain count.
    auto reward = RewardDialog();
    ASSERT_TRUE(reward);
    EXPECT_TRUE(reward->_singleRootObj->ActiveSelf());
    EXPECT_EQ(reward->_singleReceivingContentText->GetText(), "You got 129 x Gem");
    ASSERT_TRUE(reward->_iconImage->GetSprite());
    EXPECT_EQ(reward->_iconImage->GetSprite()->Name(), "Item/icon_gem");
    // Press() runs the dialog's own button action, which has to close the reward and leave the box
    // under it open.
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    EXPECT_FALSE(RewardDialog());
    EXPECT_TRUE(BoxOpen()) << "the reward dialog closes alone";
}

TEST_F(PresentBoxTest, AnUnknownItemIsCountedWithoutARowAndHeartsShowTheReadableCountOnceTheirIconHasLoaded) {
    // The server accepts this id although the item master has no row for it, so it is the client
    // that has to cope with the entry.
    const std::int32_t unknown = Deliver(UnknownItem, 3);
    const std::int32_t gems = Deliver(Gems, 50, std::nullopt, 1);
    const std::int32_t hearts = Deliver(Hearts, 12345, Deadline(5));
    EnterHome();
    OpenBox();
    // Hearts come first because of their deadline, not because they were delivered last.
    EXPECT_EQ(ShownIds(), (Ids{hearts, gems})) << "the timed entry first; no row for the unknown item";
    EXPECT_EQ(Shown().CountText, "3 unclaimed") << "the unknown item counts";
    EXPECT_EQ(Shown().AttentionText, "Presents past their deadline can no longer be claimed.");
    EXPECT_EQ(BoxView()._title->GetText(), "Present box");
    EXPECT_EQ(BoxView()._btnB->BaseTxt()->GetText(), "Claim all");
    EXPECT_TRUE(BoxView()._bulkReceivingButton->Enabled());
    EXPECT_EQ(BoxView()._bulkReceivingButton->BaseImg()->GetSprite()->Name(), "btn_pink");
    auto heartRow = Row(hearts);
    ASSERT_TRUE(heartRow);
    // 12345 is 12.345 thousand, shown with two decimals as 12.35k.
    EXPECT_EQ(heartRow->_nameText->GetText(), "Heart x12.35k");
    EXPECT_EQ(heartRow->_descriptionText->GetText(), "Apology from the team");
    EXPECT_EQ(heartRow->_timeText->GetText(), "2099/01/01 14:00") << "the device's time of the UTC deadline";
    ASSERT_TRUE(heartRow->_iconImage->GetSprite());
    EXPECT_EQ(heartRow->_iconImage->GetSprite()->Name(), "Item/icon_heart");
    ASSERT_TRUE(Row(gems));
    // The description follows the reason id: gems were delivered with reason 1, hearts with the
    // default 3, which reads as the apology.
    EXPECT_EQ(Row(gems)->_descriptionText->GetText(), "Login bonus");
    EXPECT_EQ(Row(gems)->_timeLabel->GetText(), "");
    EXPECT_FALSE(Row(unknown));

    // The reward dialog opens once the icon has loaded, never before.
    PressReceive(hearts);
    // Checked while the frames run, because a dialog that opened too early would have its icon by
    // the time the loop ends.
    bool openWithoutIcon = false;
    RunUntil([&] {
        auto reward = RewardDialog();
        if (reward && !reward->_iconImage->GetSprite()) openWithoutIcon = true;
        return bool(reward);
    });
    EXPECT_FALSE(openWithoutIcon);
    auto reward = RewardDialog();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->_title->GetText(), "Rewards received");
    EXPECT_EQ(reward->_btnA->BaseTxt()->GetText(), "OK");
    EXPECT_EQ(reward->_singleReceivingContentText->GetText(), "You got 12.35k x Heart");
    EXPECT_EQ(reward->_iconImage->GetSprite()->Name(), "Item/icon_heart");
    EXPECT_FALSE(reward->_txtReceiveOverO->GetGameObject().ActiveSelf()) << "nothing changed";
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    SettleCalls();
    EXPECT_EQ(ShownIds(), (Ids{gems}));
    // The gems and the unknown item are left, so the count is one above the number of rows.
    EXPECT_EQ(Shown().CountText, "2 unclaimed");

    // The received tab: without a server call, the entry with its receipt time, no receive or bulk button.
    const std::size_t from = ReceivedCount();
    Tap(*BoxView()._receivingHistoryButton);
    WaitForRows();
    // The receipt was followed by a fetch of the received list, so the store already holds what
    // this tab needs.
    EXPECT_EQ(ReceivedCount(), from) << "switching tabs asks the server nothing";
    EXPECT_EQ(Shown().PresentBoxType, PresentBoxType::Received);
    EXPECT_EQ(ShownIds(), (Ids{hearts}));
    EXPECT_EQ(Shown().CountText, "Claimed 1");
    EXPECT_EQ(Shown().AttentionText, "The latest 100 claimed presents are shown.");
    auto received = Row(hearts);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->_timeLabel->GetText(), "受取日時：");
    // The server sets the receipt time when it handles the call, so the expected text is taken
    // from the stored entry and not from a fixed date.
    const auto log = std::find_if(Store().UserDeliveryLogs.Data().begin(), Store().UserDeliveryLogs.Data().end(),
                                  [&](const auto& e) { return e->Id == hearts; });
    // Guards the two dereferences below: a missing entry or an empty time ends the test here.
    ASSERT_NE(log, Store().UserDeliveryLogs.Data().end());
    ASSERT_TRUE((*log)->StateChangedAt);
    EXPECT_EQ(received->_timeText->GetText(), (*log)->StateChangedAt->ToLocalTime().ToString(DatePattern));
    EXPECT_FALSE(received->_receivingButton->GetGameObject().ActiveSelf());
    // The bulk button belongs to the waiting tab and is hidden here, not merely disabled.
    EXPECT_FALSE(BoxView()._btnB->GetGameObject().ActiveSelf());
    // The tab's looks: the shown tab pink with the light label, the other white.
    EXPECT_EQ(BoxView()._receivingHistoryButton->BaseImg()->GetSprite()->Name(), "tab_pink_r");
    EXPECT_EQ(BoxView()._unreceivedButton->BaseImg()->GetSprite()->Name(), "tab_white_l");
    EXPECT_EQ(BoxView()._receivingHistoryButton->BaseTxt()->GetColor(), LmrConst::ColorFontEnable);
    EXPECT_EQ(BoxView()._unreceivedButton->BaseTxt()->GetColor(), LmrConst::ColorFontNormal);
    Tap(*BoxView()._receivingHistoryButton);
    EXPECT_EQ(Shown().PresentBoxType, PresentBoxType::Received) << "the shown tab's button does nothing";

    // The tab stays across closing and opening.
    Tap(*BoxView()._closingButton);
    EXPECT_FALSE(BoxOpen());
    // This line is logged when a close finds no dialog, so it would reveal a press that was
    // handled twice.
    EXPECT_FALSE(Log().Contains("閉じるダイアログがありません")) << "one press closes the box once";
    OpenBox();
    EXPECT_EQ(Shown().PresentBoxType, PresentBoxType::Received);
    EXPECT_EQ(ReceivedCount(), from) << "opening reads the store";
    Tap(*BoxView()._unreceivedButton);
    EXPECT_EQ(ShownIds(), (Ids{gems}));
    // The lists were rebuilt by the receipt and the box opened twice by now, yet the message may
    // appear once only.
    int missingLines = 0;
    for (const auto& entry : Log().Entries())
        missingLines += entry.message.find("プレゼントのアイテムがItemマスターデータに存在しません：99999") != std::string::npos;
    EXPECT_EQ(missingLines, 1) << "the unknown item is logged once";
}

TEST_F(PresentBoxTest, ReceivingAllGivesOneLineEachAndTheChangeLineOnlyWhenTheServerChangedRewards) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> presents;  // item, count, delivered in this order
        std::string lines;
        std::optional<std::string> change;
    };
    // Presents are given oldest first and the expected lines newest first. In the second case one
    // copy of the song is kept and the other two are changed, hence the 2 in the change line.
    const Case cases[] = {
        {"three items, none changed", {{Hearts, 1500}, {Gems, 10}, {Ticket, 1}},
         "Gacha ticket x1\nGem x10\nHeart x1.5k", std::nullopt},
        {"three copies of a song: two changed", {{Song, 1}, {Song, 1}, {Song, 1}},
         "Summer promise x1\nSummer promise x1\nSummer promise x1", "2 rewards were turned into points (limit reached)"},
    };
    // Entering Home loads the lists, so only the first case can rely on it. Later cases already
    // stand in Home and fetch page 0 themselves; without that the new deliveries would be missing
    // from the store.
    bool entered = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ids delivered;
        for (const auto& [item, count] : c.presents) delivered.push_back(Deliver(item, count));
        if (!entered) {
            EnterHome();
            entered = true;
        } else {
            PresentBoxAPI api;
            ASSERT_TRUE(Await(api.GetDeliveryItems(0, {})));
        }
        OpenBox();
        const std::size_t from = ReceivedCount();
        Tap(*BoxView()._bulkReceivingButton);
        SettleCalls();
        // None of these presents has a deadline, so the list runs from newest to oldest, and one
        // receipt names every id in that order.
        EXPECT_EQ(Receipts(from), (std::vector<Ids>{Ids(delivered.rbegin(), delivered.rend())})) << "in list order";
        EXPECT_EQ(CallsTo("/item/get_delivery_item_logs", from), 1);
        auto reward = RewardDialog();
        ASSERT_TRUE(reward);
        // More than one reward uses the dialog's list layout, a single one the layout with the
        // icon. The other root must be hidden, or both would overlap.
        EXPECT_TRUE(reward->_multiplRootObj->ActiveSelf());
        EXPECT_FALSE(reward->_singleRootObj->ActiveSelf());
        EXPECT_EQ(reward->_multiplRereceivingContentText->GetText(), c.lines) << "no break after the last line";
        EXPECT_EQ(reward->_supplementText->GetText(), "Sent to your present box.");
        // The text is read only while its object shows, so a hidden line counts as no change line
        // whatever text it still holds.
        const bool changeShown = reward->_txtReceiveOverM->GetGameObject().ActiveSelf();
        EXPECT_EQ(changeShown ? std::optional<std::string>(reward->_txtReceiveOverM->GetText()) : std::nullopt, c.change);
        ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
        // Nothing waits any more: the empty note, a disabled bulk button with the black look, a count of 0.
        EXPECT_TRUE(ShownIds().empty());
        EXPECT_EQ(Shown().CountText, "0 unclaimed");
        EXPECT_TRUE(BoxView()._txtNonContentsU->GetGameObject().ActiveSelf());
        EXPECT_FALSE(BoxView()._txtNonContentsR->GetGameObject().ActiveSelf());
        // An empty waiting list keeps the bulk button in place but disabled, unlike the received
        // tab, which hides it.
        EXPECT_FALSE(BoxView()._bulkReceivingButton->Enabled());
        EXPECT_EQ(BoxView()._bulkReceivingButton->BaseImg()->GetSprite()->Name(), "btn_black");
        Tap(*BoxView()._closingButton);
        // The next case opens the box with its button again, so it has to start from a closed box.
        ASSERT_FALSE(BoxOpen());
    }
}

TEST_F(PresentBoxTest, ARefusedReceiptShowsTheCallQueuesDialogKeepsTheListsAndAsksForTheReceivedListAllTheSame) {
    const std::int32_t gems = Deliver(Gems, 10);
    const std::int32_t hearts = Deliver(Hearts, 100);
    EnterHome();
    // The program's call queue: its error dialog is the Home scene's own.
    NetworkWiring::Install();
    OpenBox();
    // Taken before the press, so the comparison after the refusal covers both the entries and
    // their order.
    const Ids before = ShownIds();
    DevServer::Fault refused;
    refused.ResultCode = 3000;  // a code whose dialog closes the call
    // Armed only now, after the scene's start-up calls and the opening, so that the receipt is the
    // call it hits.
    _server->InjectNext(refused);
    const std::size_t from = ReceivedCount();
    PressReceive(gems);
    // The refusal arrives some frames after the press, so the test waits for the dialog before it
    // presses the button.
    RunUntil([] { return bool(TestSupport::DialogTestHelper::TopView<ErrorDialogView>()); });
    ASSERT_TRUE(TestSupport::DialogTestHelper::TopView<ErrorDialogView>()) << "the call queue's dialog";
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ErrorDialogView>(DialogButtonType::Decision));
    SettleCalls();
    EXPECT_TRUE(Log().Contains("ReceiveDeliveryItems失敗"));
    EXPECT_FALSE(RewardDialog());
    EXPECT_EQ(ShownIds(), before) << "the lists stay";
    EXPECT_EQ(ShownIds(), (Ids{hearts, gems}));
    // The flow does not stop at the refused receipt: the fetch of the received list runs whatever
    // the receipt's result was.
    EXPECT_EQ(CallsTo("/item/get_delivery_item_logs", from), 1) << "the received list is asked for all the same";
    EXPECT_TRUE(BoxOpen());
    // The next press receives it; a refused received list then shows the call queue's dialog and the reward all
    // the same.
    _server->InjectNext(DevServer::Fault{});
    // Faults are used up in the order of the calls: the empty one before this goes to the receipt
    // and lets it pass, and this one meets the fetch of the received list that follows.
    _server->InjectNext(refused);
    PressReceive(gems);
    RunUntil([] { return bool(TestSupport::DialogTestHelper::TopView<ErrorDialogView>()); });
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ErrorDialogView>(DialogButtonType::Decision));
    SettleCalls();
    EXPECT_TRUE(Log().Contains("GetDeliveryItemLogs失敗"));
    // The reward comes from the receipt's own answer, so a failed fetch of the received list must
    // not hold it back.
    EXPECT_TRUE(RewardDialog());
    EXPECT_EQ(ShownIds(), (Ids{hearts}));
    // Both attempts reached the server and named the same id, the refused one included.
    EXPECT_EQ(Receipts(from), (std::vector<Ids>{{gems}, {gems}}));
}

TEST_F(PresentBoxTest, AReceiptAnsweredAfterTheHomeSceneHasGoneOpensNothing) {
    const std::int32_t gems = Deliver(Gems, 10);
    EnterHome();
    OpenBox();
    DevServer::Fault late;
    // Long enough to keep the receipt unanswered while the scene changes; an answer in time would
    // open the reward in Home as usual.
    late.DelayMs = 300;
    _server->InjectNext(late);
    const std::size_t from = ReceivedCount();
    PressReceive(gems);
    SceneManager::Instance()->ChangeScene(SceneConst::Scene::StoryList, false);
    _scenes.current = Orvane::Network::SceneId::StoryList;
    // The name alone is not enough: the test goes on only when the box's presenter is gone too, so
    // the late answer finds nothing left of it.
    ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "StoryList" && !Box(); }));
    SettleCalls();
    // Extra frames after the queue has run empty, so that a dialog opened late by a following flow
    // would still be seen.
    Step(30);
    EXPECT_FALSE(RewardDialog()) << "the story list's standard dialogs show no reward of the box";
    // Shows that the receipt really was sent; otherwise the missing dialog would prove nothing.
    EXPECT_EQ(Receipts(from), (std::vector<Ids>{{gems}}));
    // A flow that went on with destroyed objects would leave an exception in the log even if
    // nothing appeared on the screen.
    for (const auto& entry : Log().Entries()) EXPECT_NE(entry.type, Sys::LogType::Exception) << entry.message;
}

// Before Home, the title is an empty screen built by the standard dialogs alone: the reward dialog opens there.
TEST_F(PresentBoxTest, TheRewardDialogOpensOnAScreenThatCarriesOnlyTheStandardDialogs) {
    // SetUp leaves the program at the title and this test does not enter Home, so a dialog that
    // only Home provides would fail to open here.
    ASSERT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
    auto param = std::make_shared<ReceivingViewParameter>();
    param->Title = "Rewards received";
    param->ReceivingContentText = "You got 1 x Gem";
    // The dialog does not close by itself: the callback given here does it, and the last check
    // depends on that.
    CommonDialog::Open<ReceivingView>(param, [](const Engine::Ref<Orvane::DialogButton>&) { CommonDialog::Close<ReceivingView>(); });
    Step();
    auto reward = RewardDialog();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->_singleReceivingContentText->GetText(), "You got 1 x Gem");
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    EXPECT_FALSE(RewardDialog());
}

}  // namespace
}  // namespace PresentBoxTest
