// The heroine tab: its rows from the master tables, the classmate row's states and talk, the thinned skill and
// ad buttons, the base level-up's hold repeat, and the tapping game's streams painting it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ads/AdsConfirmDialogView.h"
#include "app/common/ext/Utils.h"
#include "app/common/services/SpriteManager.h"
#include "app/master/MasterManager.h"
#include "tests/app/home/screen/HomeScreenFixture.h"

namespace {

using namespace HomeScreenTest;
using FriendState = FriendConst::FriendState;

// Before each test the fixture seeds a player, enters Home, switches to this tab and runs one
// frame, so a test body starts with the rows already built. From there a test either calls the
// view's update methods directly or sends input and lets simulated time pass, and then reads the
// widgets' own fields. Timing matters throughout: talk balloons, tap thinning, hold repeats and
// the delayed level-up report all depend on how many seconds the test has stepped.
class TabLumoraTest : public HomeScreenFixture {
protected:
    // The sample classmates, with their effect texts.
    MasterDataTest::Tables MasterTables() override {
        // Just the consumable items table is swapped; the other tables stay those of the home
        // screen fixture.
        return MasterTest::Replace(HomeScreenFixture::MasterTables(),
                                   MasterTest::Table("consumable_items", SampleSource("consumable_items.json")));
    }
    void SetUp() override {
        HomeScreenFixture::SetUp();
        SeedPlayer();
        EnterHome();
        Bar()->ChangeTab(LmrConst::TabLumora);
        Step();
    }
    static TabLumoraView& Tab() {
        auto tab = Orvane::Events::GetReference<TabLumoraPresenter>();
        // The presenter holds its view under a base type, so the cast is needed to reach this
        // tab's own members. The reference is looked up again on each call and must not be used
        // before the tab exists.
        return *Engine::Ref<TabLumoraView>(dynamic_cast<TabLumoraView*>(tab->_baseView.Get()));
    }
    // Classmate rows are looked up by item id, whereas the skill rows are indexed by position.
    static FriendItem& Row(std::int32_t id) { return *Tab().FriendItems().at(id); }
    static std::string Label(FriendItem& row) { return row._btnUse->BaseTxt()->GetText(); }
};

TEST_F(TabLumoraTest, TheRowsFollowTheMasterTables) {
    std::vector<int> skills;
    for (const auto& row : Tab().SkillItems()) skills.push_back(row->Id());
    EXPECT_EQ(skills, (std::vector<int>{21001, 21002, 21003})) << "every skill row but the base level";
    EXPECT_EQ(Tab().FriendItems().size(), MasterManager::Instance().Friend().FriendList().size());
    EXPECT_EQ(Row(80004)._txtName->GetText(), MasterManager::Instance().Text().GetItemName(80004).Value());
    EXPECT_FALSE(Row(80004)._objBalloon->ActiveSelf());
    EXPECT_TRUE(Tab()._scrollRect->Vertical()) << "past the tutorial the list scrolls";
    // The base level's button and effect text come from the tapping game's streams.
    EXPECT_FALSE(Tab()._btnLvUp->_txtLv->GetText().empty());
    EXPECT_FALSE(Tab()._txtDesc->GetText().empty());
}

TEST_F(TabLumoraTest, TheClassmateRowPaintsEachState) {
    struct Case {
        FriendState state;
        int sec, num;
        bool isUse;
        std::string label;
        bool enabled, meter;
        std::string count;
        int picture;
    };
    // The picture follows isUse alone: pink when true, black when false. The button is enabled
    // only when isUse is true and no seconds remain, so the third case is pink but disabled with 5
    // s left. The meter shows in Run alone, times are minutes and seconds (125 gives 02:05), and a
    // count of 0 or -1 reads as not owned.
    const Case cases[] = {
        {FriendState::Open, 0, 3, true, "使用", true, false, "Lv3/999", LmrConst::BtnTypePink},
        {FriendState::Open, 0, 0, false, "使用", false, false, "未所持", LmrConst::BtnTypeBlack},
        {FriendState::Open, 5, 2, true, "使用", false, false, "Lv2/999", LmrConst::BtnTypePink},
        {FriendState::Run, 65, 2, false, "使用中\n01:05", false, true, "Lv2/999", LmrConst::BtnTypeBlack},
        {FriendState::Stop, 125, 1, false, "使用可能まで\n02:05", false, false, "Lv1/999", LmrConst::BtnTypeBlack},
        {FriendState::Stop, 0, -1, true, "使用可能まで\n00:00", true, false, "未所持", LmrConst::BtnTypePink},
    };
    // One row goes through all the cases in turn, so each case also proves that nothing of the
    // previous state stays behind.
    FriendItem& row = Row(80005);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label + " " + std::to_string(c.num));
        row.SetState(c.state, c.sec, c.num, c.isUse);
        EXPECT_EQ(Label(row), c.label);
        EXPECT_EQ(row._btnUse->Interactable(), c.enabled);
        EXPECT_EQ(row._imgMeter->GetGameObject().ActiveSelf(), c.meter);
        EXPECT_EQ(row._txtCount->GetText(), c.count);
        EXPECT_EQ(row._btnUse->BaseImg()->GetSprite(), SpriteManager::Instance()->GetBtnSprite(c.picture));
        EXPECT_EQ(row._btnUse->BaseTxt()->GetColor(), *LmrConst::BtnTypeTextColorOf(c.picture));
    }
    // The effect text: the row's Power and the run seconds of the classmate item plus the user's level of it.
    const std::string format = MasterManager::Instance().Text().GetTextByKey("CLASSMATE_DESC_80005").Value();
    ASSERT_FALSE(format.empty());
    const std::int32_t run = MasterManager::Instance().ClassmateItem().GetDefaultRunSec(80005) + Store().GetItemLv(80005);
    // Stays 0 if the list has no such classmate, and the expected text is then built with 0.
    std::int32_t power = 0;
    for (const auto& f : MasterManager::Instance().Friend().FriendList())
        if (f.Id() == 80005) power = f.Power();
    EXPECT_EQ(row._txtDescription->GetText(), Sys::Format(format, power, run));
}

TEST_F(TabLumoraTest, ANewRunTalksForTwoSecondsAndItsCountDownDoesNot) {
    FriendItem& row = Row(80006);
    // Sets the baseline of 0 seconds, against which the following 30 counts as a new run.
    row.SetState(FriendState::Open, 0, 1, true);
    row.SetState(FriendState::Run, 30, 1, false);
    ASSERT_TRUE(row._objBalloon->ActiveSelf()) << "more seconds than the last update: a new run";
    const std::string talk = row._txtTalk->GetText();
    const auto& texts = MasterManager::Instance().Text();
    // The talk is one of two texts, and the test accepts either because it does not control which
    // is picked.
    EXPECT_TRUE(talk == texts.GetTextByKey("TALK_80006_1").Value() || talk == texts.GetTextByKey("TALK_80006_2").Value())
        << talk;
    EXPECT_FALSE(talk.empty());
    StepSeconds(1.0);
    row.SetState(FriendState::Run, 29, 1, false);
    // One second of the two has passed. A restarted talk would sit near 0 or 2, well outside the
    // tolerance.
    EXPECT_NEAR(row.TimeTalk(), 1.0f, 0.05f) << "the talk is not restarted";
    // Brings the talk to about 1.9 s, just inside its two seconds; the next step takes it to about
    // 2.1 s.
    StepSeconds(0.9);
    EXPECT_TRUE(row._objBalloon->ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(row._objBalloon->ActiveSelf()) << "gone after 2 s";
    row.SetState(FriendState::Run, 28, 1, false);
    EXPECT_FALSE(row._objBalloon->ActiveSelf()) << "the same run counting down";
    // Its meter fills once a second while it runs.
    const float a = row._imgMeter->FillAmount();
    // A quarter of the one-second cycle: stepping a whole second could bring the meter back to the
    // same fill and hide the movement.
    StepSeconds(0.25);
    EXPECT_NE(row._imgMeter->FillAmount(), a);
}

TEST_F(TabLumoraTest, AClassmateAlreadyRunningTalksAtItsFirstUpdate) {
    // A fresh row: the last seconds start at 0.
    auto fresh = Engine::Instantiate(Engine::Resources::LoadTemplate(TabLumoraPresenter::FriendItemTemplatePath),
                                     Tab()._itemParent.Get());
    auto item = fresh->GetComponent<FriendItem>();
    // Awaited because the row must know its classmate before a state is painted on it.
    Await(item->SetInfo(80007));
    item->SetState(FriendState::Run, 10, 1, false);
    EXPECT_TRUE(item->_objBalloon->ActiveSelf());
}

TEST_F(TabLumoraTest, RapidTapsUseASkillOnceEveryTwoSecondsAndOpenTheAdOnceEveryThree) {
    // The server refuses both uses, so the skill stays open and its button usable.
    FailNext(9001);
    FailNext(9001);
    std::vector<std::int32_t> used;
    Tab().OnClickUseSkill().Subscribe([&](const std::int32_t& id) { used.push_back(id); }).AddTo(Tab());
    auto& skill = *Tab()._btnSkill1;
    // The taps fall at about 0, 0.3, 0.6, 0.9 and 1.2 s, all inside the two seconds opened by the
    // first, so one use is expected.
    for (int i = 0; i < 5; ++i) {
        Tap(skill);
        StepSeconds(0.3);
    }
    EXPECT_EQ(used, (std::vector<std::int32_t>{21001}));
    // The loop ended at about 1.5 s; this reaches about 2.1 s, so the next tap falls in a new
    // window.
    StepSeconds(0.6);
    Tap(skill);
    EXPECT_EQ(used, (std::vector<std::int32_t>{21001, 21001}));

    // The ad button: the first tap of each 3 s reaches the ad confirmation.
    auto& ads = *Tab()._btnSkillAds;
    // Both conditions are set by hand so that only the thinning can hold a tap back.
    ads.SetAnotherCondition(true);
    ads.SetInteractable(true);
    auto confirm = Orvane::Events::GetReference<AdsConfirmDialogPresenter>();
    ASSERT_TRUE(confirm);
    int opened = 0;
    // The taps are a little over 0.4 s apart, so the sixth comes somewhat after 2 s and still
    // within the three seconds of the first.
    for (int i = 0; i < 6; ++i) {
        const bool before = bool(TestSupport::DialogTestHelper::TopView<AdsConfirmDialogView>());
        Tap(ads);
        const bool after = bool(TestSupport::DialogTestHelper::TopView<AdsConfirmDialogView>());
        // Counts only a change from closed to open. The dialog is cancelled below each time, so a
        // second opening would be counted too.
        opened += !before && after;
        if (after) {
            TestSupport::DialogTestHelper::Press<AdsConfirmDialogView>(Orvane::DialogButtonType::Cancel);
            Step(2);
        }
        StepSeconds(0.4);
    }
    EXPECT_EQ(opened, 1) << "six taps within 3 s";
}

TEST_F(TabLumoraTest, HoldingTheBaseLevelUpRepeatsItAsTheButtonsRepeat) {
    const std::int32_t before = Presenter()._model->BaseLv().Value();
    int repeats = 0;
    Tab().OnClickBaseLvUp().Subscribe([&repeats] { ++repeats; }).AddTo(Tab());
    const Engine::Vector2 at = ScreenCentre(*Tab()._btnLvUp);
    // A raw press is held down here, since the repeat depends on the button staying pressed
    // between frames.
    Engine::Input::InjectPress(0, at);
    StepSeconds(1.0);
    Engine::Input::InjectRelease(0, at);
    Step();
    // 0.5 s, then every 0.1 s: six in a held second.
    EXPECT_GE(repeats, 5);
    EXPECT_LE(repeats, 6);
    EXPECT_EQ(Presenter()._model->BaseLv().Value(), before + repeats) << "each repeat is one level-up";
}

TEST_F(TabLumoraTest, CategoryTwoUpdatesPaintTheirRowAndOthersAreIgnored) {
    LvUpButtonInfo info;
    info.BtnId = 21002;
    info.Category = 2;
    info.NowLv = 7;
    info.MaxLv = 99;
    info.NextCost = 10;
    info.CanLvUp = true;
    Tab().ChangeLvUpBtn(2, info);
    // Index 1 is the row of 21002, the second id in the list. Only the level digit is looked for,
    // so the label's wording may change freely.
    EXPECT_NE(Tab().SkillItems()[1]->_btnLvUp->_txtLv->GetText().find('7'), std::string::npos);
    Tab().ChangeDesc(2, 21002, "a skill's text");
    EXPECT_EQ(Tab().SkillItems()[1]->_txtDescription->GetText(), "a skill's text");
    // An id without a row and another category change nothing.
    info.BtnId = 29999;
    Tab().ChangeLvUpBtn(2, info);
    Tab().ChangeDesc(2, 29999, "nobody's");
    Tab().ChangeDesc(3, 20001, "a costume's");
    // The base level's text is the one a costume's update could wrongly overwrite.
    EXPECT_NE(Tab()._txtDesc->GetText(), "a costume's");
    Tab().SetSkillButtonState(29999, SkillConst::SkillState::Run, 3);
    Tab().SetFriendState(89999, FriendState::Run, 3, 1, true);
    // Checked once after all the unknown ids, so a lookup that throws in any of those calls shows
    // up here.
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0);
    // Without the user's record of ad 2 an update leaves the ad button as it was.
    Store().UserAdvertisements.Clear();
    // Sets an empty list rather than just clearing, so that the update arrives with data present
    // but no record for the ad.
    Store().UserAdvertisements.SetData(std::make_shared<std::vector<std::shared_ptr<::Server::Models::UserAdvertisement>>>());
    Step();
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0);
}

}  // namespace

namespace {

TEST_F(TabLumoraTest, ALevelUpOnTheTabPaysHeartsAndReachesTheServerThreeSecondsLater) {
    const double stock = Presenter()._model->Stock().Value();
    const std::int32_t level = Presenter()._model->BaseLv().Value();
    // Marks the requests received so far, so that only those sent after the tap are examined.
    const std::size_t from = ReceivedCount();
    Tap(*Tab()._btnLvUp);
    EXPECT_EQ(Presenter()._model->BaseLv().Value(), level + 1);
    EXPECT_LT(Presenter()._model->Stock().Value(), stock) << "paid at once";
    StepSeconds(2.5);
    for (const auto& path : Paths(from)) EXPECT_NE(path, "/home/level_up") << "not before 3 s";
    // Takes the total to about 3.5 s, past the three-second delay.
    StepSeconds(1.0);
    // Waits for the request to arrive and for the call queue to empty, because the server's level
    // is compared afterwards.
    RunUntil([&] {
        const auto paths = Paths(from);
        return std::find(paths.begin(), paths.end(), "/home/level_up") != paths.end() &&
               Orvane::Network::NetworkModelBase::ApiRequests().empty();
    });
    const auto paths = Paths(from);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/home/level_up"), paths.end());
    EXPECT_EQ(ServerUser()->Home.Level, level + 1);
}

}  // namespace
