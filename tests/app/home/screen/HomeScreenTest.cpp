// The home screen around the tapping game: the scene's start in its two phases, the heroine, the bottom bar and
// its tabs, the full view, the home buttons and the settings menu's dispatch.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/account/TakeOverSignInDialogView.h"
#include "app/api/EventAPI.h"
#include "app/api/HomeAPI.h"
#include "app/api/LoginAPI.h"
#include "app/common/state/StateClock.h"
#include "app/home/help/HelpListDialogView.h"
#include "app/home/lumora/LumoraSkeleton.h"
#include "app/home/notice/NoticePresenter.h"
#include "app/home/settings/ConfigDialogView.h"
#include "app/home/settings/CreditDialogView.h"
#include "app/master/MasterManager.h"
#include "app/news/NoticeDialogView.h"
#include "tests/app/home/screen/HomeScreenFixture.h"

namespace {

using namespace HomeScreenTest;
using Orvane::DialogButtonType;
using Scene = SceneConst::Scene;
using Strings = std::vector<std::string>;

// The expected wording is read from the same master tables the screens use, so these tests check
// that a screen asks for the right key, not how it is worded. Text and LocalText are separate
// tables: titles come from the first, the shared close label from the second.
std::string Text(const char* key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }
std::string LocalText(const char* key) { return MasterManager::Instance().LocalText().GetTextByKey(key).Value(); }

// It adds no SetUp, so each test seeds the player and enters Home itself and can watch the start
// or change the state beforehand. The fixtures below that enter Home in SetUp begin only after the
// start is over.
class HomeStartTest : public HomeScreenFixture {};

// ---- Start -------------------------------------------------------------------------------------------------------

TEST_F(HomeStartTest, TheHomeCanvasShowsOnlyOnceTheTappingGameAndTheHeroineAreReady) {
    SeedPlayer();
    // The scene is changed directly instead of through EnterHome, so that the frames between the
    // presenter's arrival and the scene being ready can be looked at one by one.
    SceneManager::Instance()->ChangeScene(Scene::Home, true);
    // Waiting for the presenter comes first because HomeScreen() dereferences it. The assert after
    // this turns a presenter that never came into a plain failure.
    RunUntil([] { return bool(Home()); });
    ASSERT_TRUE(Home());
    // Until every presenter is ready (the tapping game waits for its server calls) the canvas stays hidden.
    int framesBeforeReady = 0;
    // The canvas is checked before each step, so showing it even one frame before the scene
    // reports ready fails with that frame's number. The limit of 2000 frames keeps a start that
    // never gets ready from hanging the run.
    while (!Orvane::SceneBase::IsInitialized() && framesBeforeReady < 2000) {
        ASSERT_FALSE(HomeScreen()._canvas->GetGameObject().ActiveSelf()) << "frame " << framesBeforeReady;
        Step();
        ++framesBeforeReady;
    }
    Settle();
    auto clicker = Orvane::Events::GetReference<ClickerPresenter>();
    auto costume = Orvane::Events::GetReference<TabCostumePresenter>();
    ASSERT_TRUE(clicker && costume);
    EXPECT_TRUE(clicker->IsInitialized());
    EXPECT_TRUE(costume->IsInitialized());
    EXPECT_TRUE(HomeScreen()._canvas->GetGameObject().ActiveSelf());
    EXPECT_EQ(SceneManager::Instance()->CurrentScene(), Scene::Home);
    // The scene's full check has painted the badges on the home widgets: the server's news is unread.
    auto notice = Orvane::Events::GetReference<NoticePresenter>();
    ASSERT_TRUE(notice);
    auto menuBadge = notice->Icon(NoticePresenter::NoticeMenu);
    ASSERT_TRUE(menuBadge);
    // Parents are compared by address, so a badge on another object of the same name would not
    // pass.
    EXPECT_EQ(menuBadge->GetGameObject().Parent(), &HomeScreen()._btnMenu->GetGameObject());
    EXPECT_TRUE(menuBadge->IsShown());
}

TEST_F(HomeStartTest, EachNoticeBadgeSitsOnItsHomeWidget) {
    SeedPlayer();
    EnterHome();
    auto notice = Orvane::Events::GetReference<NoticePresenter>();
    ASSERT_TRUE(notice);
    // The bar's buttons are indexed by tab id, so one lookup serves every badge that sits on a
    // tab. The entries that are not tabs name their widget directly.
    const auto tab = [](int id) -> const Engine::Component* { return BarView()._btns[id].Get(); };
    const std::vector<std::pair<int, const Engine::Component*>> slots = {
        {NoticePresenter::NoticeMission, tab(LmrConst::TabMission)},
        {NoticePresenter::NoticeBox, HomeScreen()._btnBox.Get()},
        {NoticePresenter::NoticeLumora, tab(LmrConst::TabLumora)},
        {NoticePresenter::Noticecostume, tab(LmrConst::TabCostume)},
        {NoticePresenter::NoticeAccessory, tab(LmrConst::TabAccessory)},
        {NoticePresenter::NoticeSpot, tab(LmrConst::TabSpot)},
        {NoticePresenter::NoticeSong, tab(LmrConst::TabSong)},
        {NoticePresenter::NoticeStory, HomeScreen()._btnStory.Get()},
        {NoticePresenter::NoticeMenu, HomeScreen()._btnMenu.Get()},
    };
    // The slot number goes into the trace, since the assertions are the same for every entry and
    // would not tell which badge is misplaced.
    for (const auto& [slot, widget] : slots) {
        SCOPED_TRACE(slot);
        auto badge = notice->Icon(slot);
        ASSERT_TRUE(badge && widget);
        EXPECT_EQ(badge->GetGameObject().Parent(), &widget->GetGameObject());
    }
    EXPECT_FALSE(notice->Icon(8)) << "slot 8 has no badge";
    // This is checked apart from the parents above, because the badges could hang on the right
    // widgets while a canvas made for them was still left in the scene.
    for (const auto& canvas : Engine::FindObjectsOfType<Engine::Canvas>(true))
        EXPECT_NE(canvas->GetGameObject().Name(), "NoticeBadges") << "no canvas of their own";
}

TEST_F(HomeStartTest, TheScreenStartsWithTheGemsNoDebugButtonAndTheEventButtonOnlyInAnEvent) {
    SeedPlayer();
    EnterHome();
    // The label is compared with the client's store and then with the server's starting amount.
    // The first check alone would pass if the store held a wrong number and the label repeated it.
    EXPECT_EQ(HomeScreen()._txtGem->GetText(), std::to_string(Store().Gem()));
    EXPECT_EQ(HomeScreen()._txtGem->GetText(), std::to_string(DevServer::GameState::StartingFreeGems));
    EXPECT_FALSE(HomeScreen()._btnDebug->GetGameObject().ActiveSelf());
    EXPECT_FALSE(HomeScreen()._btnEventB->GetGameObject().ActiveSelf()) << "no event runs";
    EXPECT_TRUE(HomeScreen()._objBanner->ActiveSelf()) << "past the tutorial the banners show";
    EXPECT_EQ(HomeScreen()._canvas->GetRenderMode(), Engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(HomeScreen()._canvas->WorldCamera().Get(), HomeScreen()._overlayCamera.Get());
    // The gem count follows the user record: the plain decimal number.
    Seed([](DevServer::GameUser& user) { user.User.FreeCrystal = 12345; });
    // Seeding changes the user on the server, and this answer brings the change to the client. The
    // label has to follow it while the scene stays as it is, with no new entry to repaint it.
    HomeAPI home;
    ASSERT_TRUE(Await(home.GetHomeInfo()));
    EXPECT_EQ(HomeScreen()._txtGem->GetText(), std::to_string(Store().Gem()));
}

TEST_F(HomeStartTest, TheHeroineStandsInTheWornCostumeWithTheSpotsShoesPlayingHerFirstLoop) {
    SeedPlayer();
    EnterHome();
    auto costume = Orvane::Events::GetReference<TabCostumePresenter>();
    ASSERT_TRUE(costume);
    // The tab presenter holds its view by the base type, so it is cast down to reach the heroine's
    // animation. A view of another kind gives null and stops at the assert.
    auto view = Engine::Ref<TabCostumeView>(dynamic_cast<TabCostumeView*>(costume->_baseView.Get()));
    ASSERT_TRUE(view && view->_anmLumora);
    EXPECT_EQ(costume->SelectCostume(), 30001) << "worn since the sign-up";
    Skeleton::SkeletonInstance& skeleton = view->_anmLumora->Skeleton();
    ASSERT_TRUE(skeleton.Skin());
    EXPECT_EQ(skeleton.Skin()->name, "uniform");
    EXPECT_EQ(skeleton.GetAttachment(LumoraSkeleton::SlotBody), "uniform_body");
    // Spot 50001 is a school: the indoor shoes.
    EXPECT_EQ(skeleton.GetAttachment("00_lumora_shoes_L"), "uwabaki_L");
    EXPECT_EQ(skeleton.GetAttachment("00_lumora_shoes_R_back"), "uwabaki_Rb");
    // Track 0 is the one that carries her dance; the picture test sets its animation on the same
    // track.
    auto entry = view->_anmLumora->AnimationState().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->AnimationName(), "animation_A1");
    EXPECT_TRUE(entry->Loop());
    // Every end of a loop reaches the costume tab's stream (the songs tab waits on it).
    int ends = 0;
    costume->OnEndAnimation().Subscribe([&ends] { ++ends; }).AddTo(view);
    // (At that end the songs tab takes the first song out of its bridge, and her dance follows the song.)
    StepSeconds(2.1);
    // A stretch of 2.1 s is longer than one 2 s loop, so it holds at least one end. With steady
    // looping, a second end would fit only if the first came within the opening 0.1 s.
    EXPECT_EQ(ends, 1) << "one loop of 2 s";
    // Her second look: the skin with "2".
    Store().LocalSaveData.LocalPlayData().SetCostumeVariation(30001, 1);
    // The variation counts from zero while the skin's name does not: variation 0 wears "uniform"
    // and variation 1 wears "uniform2".
    view->Select(30001, 1, false);
    EXPECT_EQ(skeleton.Skin()->name, "uniform2");
}

// ---- The bottom bar ----------------------------------------------------------------------------------------------

class BottomBarTest : public HomeScreenFixture {
protected:
    // The player must be seeded before Home is entered, because the scene starts from the home
    // data the client already holds. Every test of this fixture therefore begins at scene ready
    // with no tab open.
    void SetUp() override {
        HomeScreenFixture::SetUp();
        SeedPlayer();
        EnterHome();
    }
    // The zoom is read from the local transform of the sprite root, so a change to one of its
    // parents does not show up in these numbers.
    static Engine::Vector3 HeroineScale() { return BarView()._objSpriteRoot->GetTransform().LocalScale(); }
    static Engine::Vector3 HeroinePosition() { return BarView()._objSpriteRoot->GetTransform().LocalPosition(); }
};

TEST_F(BottomBarTest, AtSceneReadyNoTabIsOpenAndTheHeroineIsZoomed) {
    EXPECT_EQ(ShownPanels(), std::vector<int>{});
    EXPECT_EQ(SelectedButtons(), std::vector<int>{});
    EXPECT_EQ(Bar()->ActiveTabId(), LmrConst::TabOther);
    EXPECT_FLOAT_EQ(HeroineScale().x, 1.5f);
    EXPECT_FLOAT_EQ(HeroinePosition().y, -2.5f);
    // Both positions are noted while the heroine is zoomed, since the checks below are on the
    // distance moved. Opening a tab must lift the counter and the other widget by the same 351.5,
    // wherever the layout put them.
    const float counterZoomed = BarView()._rctCounter->AnchoredPosition().y;
    const float heroZoomed = BarView()._rctDorsen->AnchoredPosition().y;
    Bar()->ChangeTab(LmrConst::TabMission);
    EXPECT_FLOAT_EQ(BarView()._rctCounter->AnchoredPosition().y - counterZoomed, 351.5f);
    EXPECT_FLOAT_EQ(BarView()._rctDorsen->AnchoredPosition().y - heroZoomed, 351.5f);
    EXPECT_FLOAT_EQ(HeroineScale().x, 1.25f);
    EXPECT_FLOAT_EQ(HeroinePosition().y, -1.2f);
}

// Each case starts from a closed bar, plays its ChangeTab calls and compares panels, active id,
// selected button and zoom. For example {1, 1} opens tab 1 and closes it again, leaving no panel,
// while {0, 3} ends with only tab 3 shown.
TEST_F(BottomBarTest, ChangeTabSequencesOpenOneTabAtMost) {
    struct Case {
        const char* what;
        std::vector<int> tabs;
        std::vector<int> shown;
        // This is kept apart from the shown panels because the two can differ: with the spots
        // presenter gone, tab 5 becomes active and its button is selected although no panel opens.
        int active;
        bool destroySpots = false;
    };
    // The cases share one scene, and the last destroys the spots presenter for good, so it has to
    // stay last. A later case that opened tab 5 would find no panel.
    const Case cases[] = {
        {"open", {1}, {1}, 1},
        {"the open tab again closes it", {1, 1}, {}, LmrConst::TabOther},
        {"another tab switches in one call", {0, 3}, {3}, 3},
        {"TabOther closes", {4, LmrConst::TabOther}, {}, LmrConst::TabOther},
        {"a tab whose presenter is gone is skipped", {2, 5}, {}, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This returns the bar to the closed state whatever the previous case left open. The
        // second call is made only if a tab is still active after the first.
        Bar()->ChangeTab(LmrConst::TabOther);
        if (Bar()->ActiveTabId() != LmrConst::TabOther) Bar()->ChangeTab(LmrConst::TabOther);
        if (c.destroySpots) {
            auto spots = Orvane::Events::GetReference<TabSpotPresenter>();
            ASSERT_TRUE(spots);
            // A frame passes after the destruction, so that the presenter is gone by the time the
            // tab is asked for.
            Engine::Object::Destroy(spots.Get());
            Step();
        }
        // No frame runs between these calls or before the checks, so ChangeTab has to finish the
        // whole switch within the call.
        for (int tab : c.tabs) Bar()->ChangeTab(tab);
        EXPECT_EQ(ShownPanels(), c.shown);
        EXPECT_EQ(Bar()->ActiveTabId(), c.active);
        // The bar shows the resulting tab, whoever called.
        const std::vector<int> selected = c.active == LmrConst::TabOther ? std::vector<int>{} : std::vector<int>{c.active};
        EXPECT_EQ(SelectedButtons(), selected);
        EXPECT_FLOAT_EQ(HeroineScale().x, c.active == LmrConst::TabOther ? 1.5f : 1.25f);
    }
    // The count covers every case. It matters most for the last one: skipping a tab without a
    // presenter must not work by way of a logged exception.
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0);
}

// The same toggling as above, but through the pointer: the first tap on a button opens its panel
// and the second closes it. The label colour is checked both times, which the ChangeTab cases
// leave out.
TEST_F(BottomBarTest, TheBarsButtonsOpenAndCloseTheirPanels) {
    for (int tab = 0; tab < 6; ++tab) {
        SCOPED_TRACE(tab);
        Tap(*BarView()._btns[static_cast<std::size_t>(tab)]);
        EXPECT_EQ(ShownPanels(), std::vector<int>{tab});
        EXPECT_EQ(SelectedButtons(), std::vector<int>{tab});
        EXPECT_EQ(BarView()._btns[static_cast<std::size_t>(tab)]->BaseTxt()->GetColor(), LmrConst::ColorBottomBtnOn);
        Tap(*BarView()._btns[static_cast<std::size_t>(tab)]);
        EXPECT_EQ(ShownPanels(), std::vector<int>{});
        EXPECT_EQ(SelectedButtons(), std::vector<int>{});
        EXPECT_EQ(BarView()._btns[static_cast<std::size_t>(tab)]->BaseTxt()->GetColor(), LmrConst::ColorBottomBtnOff);
        EXPECT_FLOAT_EQ(HeroineScale().x, 1.5f);
    }
}

// Tapping the button of the active tab closes that tab. If the full view only hid the panel and
// left tab 2 active, the first tap after coming back would count as closing it, and the player
// would need two taps.
TEST_F(BottomBarTest, AfterTheFullViewOneTapOnTheFormerTabsButtonOpensIt) {
    Tap(*BarView()._btns[2]);
    ASSERT_EQ(ShownPanels(), std::vector<int>{2});
    Tap(*HomeScreen()._btnAll);
    EXPECT_EQ(Bar()->ActiveTabId(), LmrConst::TabOther);
    EXPECT_EQ(ShownPanels(), std::vector<int>{});
    EXPECT_FALSE(HomeScreen()._objUIRoot->ActiveSelf());
    EXPECT_FALSE(HomeScreen()._objBonusRoot->ActiveSelf());
    // The back button has a root of its own because the rest of the UI is hidden in this view. If
    // it lay under the hidden root, the player could not reach the button that brings the UI back.
    EXPECT_TRUE(HomeScreen()._objBackBtnRoot->ActiveSelf());
    EXPECT_FALSE(HomeScreen()._colTapArea->Enabled()) << "the heroine cannot be tapped in the full view";
    Tap(*HomeScreen()._btnShowUI);
    EXPECT_TRUE(HomeScreen()._objUIRoot->ActiveSelf());
    EXPECT_TRUE(HomeScreen()._objBonusRoot->ActiveSelf());
    EXPECT_FALSE(HomeScreen()._objBackBtnRoot->ActiveSelf());
    EXPECT_TRUE(HomeScreen()._colTapArea->Enabled());
    EXPECT_EQ(Bar()->ActiveTabId(), LmrConst::TabOther) << "the tab stays closed";
    EXPECT_EQ(SelectedButtons(), std::vector<int>{});
    Tap(*BarView()._btns[2]);
    EXPECT_EQ(ShownPanels(), std::vector<int>{2}) << "one tap opens it again";
}

// ---- Home buttons ------------------------------------------------------------------------------------------------

TEST_F(HomeStartTest, TheShopButtonsAndTheBannerRequestsReachTheirScreens) {
    SeedPlayer();
    EnterHome();
    auto shop = Orvane::Events::GetReference<ShopPresenter>();
    ASSERT_TRUE(shop);
    Tap(*HomeScreen()._btnShop);
    Tap(*HomeScreen()._btnAddGem);
    HomeScreen().RequestOpenShop(ShopConst::TradeMenu);
    // The list keeps the order of the requests and has one entry for each, so a tap that opened
    // the shop twice would fail here as well. The third entry comes from the view's request, not
    // from a button.
    EXPECT_EQ(shop->OpenedStates(), (std::vector<std::int32_t>{ShopConst::ShopPortal, ShopConst::GemMenu, ShopConst::TradeMenu}));
    // A held add-gem button opens the gem menu at every repeat.
    const Engine::Vector2 gem = ScreenCentre(*HomeScreen()._btnAddGem);
    // Press and release are injected separately, because Tap lets go before any time has passed
    // and no repeat could start.
    Engine::Input::InjectPress(0, gem);
    StepSeconds(1.0);
    Engine::Input::InjectRelease(0, gem);
    Step();
    // Repeats at 0.5, 0.6, 0.7, 0.8 and 0.9 s make five on top of the three earlier entries, so at
    // least eight. The check is a lower bound, as one more may fall right at the end of the
    // second.
    EXPECT_GE(shop->OpenedStates().size(), 3u + 5u) << "0.5 s, then every 0.1 s";
    // The box must be closed beforehand, or finding it open after the tap would prove nothing.
    ASSERT_FALSE(CommonDialog::IsOpen<PresentBoxView>());
    Tap(*HomeScreen()._btnBox);
    EXPECT_TRUE(CommonDialog::IsOpen<PresentBoxView>()) << "the box button opens the present box";
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<PresentBoxView>(Orvane::DialogButtonType::Decision));
    Step();
    EXPECT_FALSE(CommonDialog::IsOpen<PresentBoxView>());
    // A banner for the gacha stores its number before the way out.
    HomeScreen().RequestChangeScene("Gacha", 5);
    // This is read before any frame passes, so the number has to be stored within the request
    // itself.
    EXPECT_EQ(PlayRecord().SelectGachaId, 5);
    RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Gacha"; });
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Gacha");
}

TEST_F(HomeStartTest, AStoryBannerLeavesTheGachaNumberAsItWas) {
    SeedPlayer();
    EnterHome();
    // The stored number differs from the 5 passed with the request, so a banner that wrote its
    // number for any scene would be noticed.
    PlayRecord().SelectGachaId = 2;
    HomeScreen().RequestChangeScene("StoryList", 5);
    EXPECT_EQ(PlayRecord().SelectGachaId, 2);
    RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "StoryList"; });
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "StoryList");
}

// Event button B shows at the scene's start while an event runs, whatever its end; a press on an event button
// after the end (on the server's clock) hides B and the player stays, before it the way out leads to Event.
class EventButtonTest : public HomeStartTest {
protected:
    // The local game server's sample event ends at this time.
    static Sys::DateTime EventEnd() { return Sys::DateTime(2100, 1, 1, 0, 0, 0, Sys::DateTimeKind::Utc); }
    // A player who logs in a minute before the event's end (the device's clock, so the server's as well), on Home
    // with the event's data the title fetches when the home answers the player's record of the event.
    void EnterHomeDuringEvent() {
        // The clock starts at 23:59:00 on the day before the event ends and then moves with the
        // engine's time, so a test can step past the end instead of setting a new date.
        FollowEngineClock(EventEnd().AddSeconds(-60));
        LoginAPI login;
        // The login has to come before anything that asks for the time, because it brings the
        // server's clock to the client. The two asserts below allow ten seconds of slack before
        // the chosen minute, which a clock still on another date would miss.
        ASSERT_TRUE(Await(login.TitleLogin()).first);
        ASSERT_LT(StateClock::Now(), EventEnd());
        ASSERT_GT(StateClock::Now(), EventEnd().AddSeconds(-70)) << "the login brought the server's time";
        SeedPlayer();
        ASSERT_GT(Store().UserEvent.EventId, 0) << "the home answers the running event";
        // The event's data is a separate request from the home answer. It has to be in the store
        // before the scene is entered, since button B is decided at the scene's start.
        EventAPI event;
        ASSERT_TRUE(Await(event.GetEventData()));
        ASSERT_TRUE(Store().Event.IsEventDuring());
        ASSERT_EQ(Store().Event.EndAt, EventEnd());
        EnterHome();
        // If the start used up the minute, the event would already be over and the tests would no
        // longer press the button during it.
        ASSERT_LT(StateClock::Now(), EventEnd()) << "the start took the whole minute";
    }
    static bool EventButtonBShown() { return HomeScreen()._btnEventB->GetGameObject().ActiveSelf(); }
    // Three seconds of play (with the server's answers) leave the player on Home, no way out begun.
    void ExpectStaysHome() {
        // The deadline is in engine time, so the three seconds are played through in frames and do
        // not depend on how fast the machine is.
        const double until = Engine::Time::TimeAsDouble() + 3;
        RunUntil([until] {
            // The wait ends as soon as the player leaves or begins to leave. Looking at the scene
            // change as well catches a way out that has started while the scene's name is still
            // Home.
            return Orvane::SceneBase::CurrentSceneName() != "Home" || Orvane::SceneBase::IsSceneChanging() ||
                   Engine::Time::TimeAsDouble() >= until;
        });
        EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
        EXPECT_FALSE(Orvane::SceneBase::IsSceneChanging());
    }
};

TEST_F(EventButtonTest, DuringTheEventButtonBShowsAndLeadsToTheEvent) {
    EnterHomeDuringEvent();
    EXPECT_TRUE(EventButtonBShown());
    Tap(*HomeScreen()._btnEventB);
    RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Event"; });
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Event");
}

TEST_F(EventButtonTest, APressAfterTheEventsEndHidesButtonBAndThePlayerStays) {
    EnterHomeDuringEvent();
    ASSERT_TRUE(EventButtonBShown());
    // This steps through whatever is left of the minute and one second more: with 50 s left it
    // plays 51 s. The scene stays alive across the end, which is what the next check needs.
    StepSeconds((EventEnd() - StateClock::Now()).TotalSeconds() + 1);
    ASSERT_GT(StateClock::Now(), EventEnd());
    EXPECT_TRUE(EventButtonBShown()) << "nothing but a press hides it";
    Tap(*HomeScreen()._btnEventB);
    // There is no waiting here: the frame that Tap runs must be enough to hide the button.
    EXPECT_FALSE(EventButtonBShown());
    ExpectStaysHome();
    // Event button A follows the same rule; B stays hidden.
    Tap(*HomeScreen()._btnEventA);
    EXPECT_FALSE(EventButtonBShown());
    ExpectStaysHome();
}

// ---- Settings menu -----------------------------------------------------------------------------------------------

class SettingMenuTest : public HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        SeedPlayer();
        EnterHome();
    }
    // The assert ends only this helper, not the test that called it, so the tests look at the menu
    // again before they use it.
    void OpenMenu() {
        Tap(*HomeScreen()._btnMenu);
        ASSERT_TRUE(MenuOpen());
    }
};

TEST_F(SettingMenuTest, TheMenuButtonOpensTheMenuWithItsTitleAndCloseLabel) {
    OpenMenu();
    ASSERT_TRUE(Menu());
    EXPECT_EQ(Menu()->_title->GetText(), Text("SETTING_TITLE"));
    EXPECT_EQ(Menu()->_btnA->BaseTxt()->GetText(), LocalText("DIALOG_CLOSE"));
    // Two empty texts would compare equal above, so this makes sure that there is a title at all.
    EXPECT_FALSE(Menu()->_title->GetText().empty());
    EXPECT_FALSE(Menu()->_btnB->GetGameObject().ActiveSelf()) << "no second button";
}

// The entries that stay on Home are run through one table in a single scene. Each turn opens the
// menu if needed, presses, compares whether the menu is still open, then lets the case look at its
// dialog and close it.
TEST_F(SettingMenuTest, EachEntryOpensItsOneDialogAndOnlyTheCloseButtonAndBtn05CloseTheMenu) {
    using Check = std::function<void()>;
    struct Case {
        DialogButtonType type;
        std::string tag;
        // Whether the menu is still expected to be open one frame after the press, before the
        // entry's own dialog is closed.
        bool menuOpen;
        Check check;  // what the player sees, and that dialog closed again
    };
    using Dialogs = TestSupport::DialogTestHelper;
    // Shared by the four entries that show a long text. A failed assert leaves only this lambda,
    // with the dialog still open; the count at the end of the turn then fails too.
    auto scroll = [this](const std::string& title, const std::string& body) {
        Step();
        auto view = Dialogs::TopView<ScrollDialogView>();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->_title->GetText(), title);
        EXPECT_EQ(view->_body->GetText(), body);
        ASSERT_TRUE(Dialogs::Press<ScrollDialogView>(DialogButtonType::Decision));
        Step(2);
    };
    // Tags are matched exactly: an empty tag, "Btn14" and "btn01" with a small letter must open
    // nothing and leave the menu as it is.
    const Case cases[] = {
        {DialogButtonType::Decision, "", false, {}},
        {DialogButtonType::Other, "Btn01", true,
         [this] {
             auto list = Dialogs::TopView<HelpListDialogView>();
             ASSERT_TRUE(list) << "the help list";
             EXPECT_EQ(list->_title->GetText(), "ヘルプ");
             ASSERT_TRUE(Dialogs::Press<HelpListDialogView>(DialogButtonType::Decision));
             Step(2);
         }},
        {DialogButtonType::Other, "Btn02", true,
         [this] {
             // The news may need more than one frame to come up, so the wait is for a view that
             // exists and also reports itself open. Its close button is pressed only after that.
             RunUntil([] {
                 auto news = Dialogs::TopView<NoticeDialogView>();
                 return news && news->IsOpen();
             });
             auto news = Dialogs::TopView<NoticeDialogView>();
             ASSERT_TRUE(news && news->IsOpen()) << "the news";
             Tap(*news->_btnClose);
             Step(2);
         }},
        {DialogButtonType::Other, "Btn03", true,
         [this] {
             auto config = Dialogs::TopView<ConfigDialogView>();
             ASSERT_TRUE(config) << "the config dialog";
             EXPECT_EQ(config->_title->GetText(), Text("CONFIG_TITLE"));
             EXPECT_EQ(config->_btnA->BaseTxt()->GetText(), LocalText("DIALOG_CLOSE"));
             // The five labels are compared as one list, so a failure shows all of them together
             // and swapped labels are easy to spot.
             EXPECT_EQ((Strings{config->_txtSoundConfig->GetText(), config->_txtSoundDesc->GetText(),
                                config->_txtPushConfig->GetText(), config->_txtPushDesc->GetText(),
                                config->_txtPushLabel->GetText()}),
                       (Strings{Text("SOUND_CONFIG"), Text("SOUND_DESC"), Text("PUSH_CONFIG"), Text("PUSH_DESC"),
                                Text("PUSH_LABEL")}));
             // Only its Decision closes it.
             auto object = Engine::GameObject::Create("ConfigButton");
             auto cancel = object->AddComponent<Orvane::DialogButton>();
             cancel->_type = DialogButtonType::Cancel;
             // The button is made by hand and given straight to the dialog's handler, which has to
             // ignore any kind but Decision. The real button pressed below then has to close it.
             config->OnClickDialogButton(cancel);
             Step();
             EXPECT_TRUE(config->GetGameObject().ActiveInHierarchy());
             Tap(*config->_btnA);
             Step();
             EXPECT_FALSE(config->GetGameObject().ActiveInHierarchy());
         }},
        {DialogButtonType::Other, "Btn05", false,
         [] {
             EXPECT_FALSE(HomeScreen()._objUIRoot->ActiveSelf());
             EXPECT_EQ(Bar()->ActiveTabId(), LmrConst::TabOther);
             // This entry leaves the UI hidden, and the cases after it use the same scene, so the
             // UI is brought back here.
             HomeScreen().ShowUI(true);
         }},
        {DialogButtonType::Other, "Btn06", true,
         [this] {
             RunUntil([] { return bool(Dialogs::TopView<TakeOverSignInDialogView>()); });
             auto account = Dialogs::TopView<TakeOverSignInDialogView>();
             ASSERT_TRUE(account) << "the account dialog";
             Tap(*account->_btnClose);
             Step(2);
         }},
        {DialogButtonType::Other, "Btn07", true,
         [this] {
             auto support = Dialogs::TopView<CommonDialogView>();
             ASSERT_TRUE(support) << "the support confirmation";
             EXPECT_EQ(support->_title->GetText(), std::string(LmrConst::TextTitleSupportHeader));
             EXPECT_EQ(support->_body->GetText(), Text("SUPPORT_CONFIRM"));
             // The question is answered with Cancel, so the dialog is closed without confirming
             // the support request.
             ASSERT_TRUE(Dialogs::Press<CommonDialogView>(DialogButtonType::Cancel));
             Step(2);
         }},
        {DialogButtonType::Other, "Btn08", true, [&] { scroll(Text("TERMS_TITLE"), Text("TERMS_BODY")); }},
        {DialogButtonType::Other, "Btn09", true, [&] { scroll(Text("POLICY_TITLE"), Text("POLICY_BODY")); }},
        {DialogButtonType::Other, "Btn10", true, [&] { scroll(Text("RIGHTS_TITLE"), Text("RIGHTS_BODY")); }},
        {DialogButtonType::Other, "Btn11", true,
         [&] {
             // The one song held since the sign-up.
             scroll(Text("SONGRIGHTS_TITLE"), MasterManager::Instance().Text().GetSongName(60001).Value() + "\n" +
                                                  MasterManager::Instance().Text().GetSongRights(60001).Value() + "\n\n\n");
         }},
        {DialogButtonType::Other, "Btn12", true,
         [this] {
             Step();
             auto credit = Dialogs::TopView<CreditDialogView>();
             ASSERT_TRUE(credit) << "the credits";
             EXPECT_EQ(credit->_title->GetText(), "クレジット");
             ASSERT_TRUE(Dialogs::Press<CreditDialogView>(DialogButtonType::Cancel));
             Step(2);
         }},
        {DialogButtonType::Cancel, "", true, {}},
        {DialogButtonType::Close, "", true, {}},
        {DialogButtonType::Other, "", true, {}},
        {DialogButtonType::Other, "Btn14", true, {}},
        {DialogButtonType::Other, "btn01", true, {}},
    };
    // The counts below take in every dialog over the screen, not just the one an entry opened, so
    // they mean something only if none is open at the start.
    ASSERT_EQ(OtherDialogsOpen(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.empty() ? std::to_string(static_cast<int>(c.type)) : c.tag);
        // Only the close button and Btn05 close the menu, so it is opened again after those and is
        // otherwise the same menu from case to case.
        if (!MenuOpen()) Home()->OpenSettingDialog();
        Step();
        PressSetting(c.type, c.tag);
        Step();
        EXPECT_EQ(MenuOpen(), c.menuOpen);
        if (c.check) {
            c.check();
        } else {
            EXPECT_EQ(OtherDialogsOpen(), 0) << "nothing opens";
        }
        // Each check closes the one dialog it expects, so anything still counted here is a second
        // dialog or one that did not close.
        EXPECT_EQ(OtherDialogsOpen(), 0) << "its dialog closed again";
        EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
    }
}

TEST_F(SettingMenuTest, LogOutClosesTheMenuOnlyAfterTheWayOutToTheLogo) {
    OpenMenu();
    // The menu is held before the press because looking it up again after the scene change might
    // no longer find it.
    auto menu = Menu();
    ASSERT_TRUE(menu);
    PressSetting(DialogButtonType::Other, "Btn13");
    EXPECT_TRUE(MenuOpen()) << "the way out runs first";
    RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Logo"; });
    Settle();
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Logo");
    // Either outcome is accepted: the menu was destroyed along with Home, which leaves the
    // reference empty, or it still exists but is closed.
    EXPECT_FALSE(menu && menu->IsOpen());
    EXPECT_EQ(Log().Count(Sys::LogType::Exception), 0);
}

// This entry is tested apart from the table because it leaves Home, while every turn of the table
// must end there with the scene still usable.
TEST_F(SettingMenuTest, TheMusicPlayerEntryLeavesForThePlayer) {
    OpenMenu();
    PressSetting(DialogButtonType::Other, "Btn04");
    RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "LmrPod"; });
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "LmrPod");
}

}  // namespace
