// The home banners' build: the master table's order, the period rule, the index counting shown banners only,
// the first shown banner's "on" dot, and no banners in the tutorial.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/common/ext/TaskExtension.h"
#include "app/common/state/LmrUtils.h"
#include "app/home/clicker/ClickerView.h"
#include "app/home/tutorial/TutorialPresenter.h"
#include "tests/app/home/screen/HomeScreenFixture.h"

namespace {

using namespace HomeScreenTest;

// Sorted by sort key: an ended row first, then unset ends, equal ends, an unset start, a start to come.
inline constexpr const char* Banners = R"({"list":[
    {"id": 9, "sprite_name": "Banner/banner_event", "action_type": 3, "sort_id": 60, "start_at": 1000000000, "end_at": 1100000000},
    {"id": 1, "sprite_name": "Banner/banner_gacha", "action_type": 2, "arg_s": "Gacha", "arg_n": 1, "sort_id": 50, "start_at": 0, "end_at": 0},
    {"id": 2, "sprite_name": "Banner/banner_event", "action_type": 4, "sort_id": 40, "start_at": 1700000000, "end_at": 1700000000},
    {"id": 3, "sprite_name": "Banner/banner_web", "action_type": 1, "arg_s": "https://example.com/news", "sort_id": 30, "start_at": 0, "end_at": 4102444800},
    {"id": 4, "sprite_name": "Banner/banner_web", "action_type": 5, "sort_id": 20, "start_at": 4102444800, "end_at": 0}]})";

// Opens the home scene on a home_banners table of five rows and checks what is built from it:
// banner ids, indices, offsets, page dots and the move timer. The table override is in place
// before a test body runs, so a test only has to seed a player, enter the home scene and run
// frames until the items exist. One test calls the period rule directly without opening the scene.
// The last two leave the banners for the tutorial overlay and the download prompt, which share the
// same fixture and its store.
class HomeBannerTest : public HomeScreenFixture {
protected:
    // Only home_banners is swapped; the other tables stay those of the base fixture, so the rest
    // of the home scene keeps its usual data.
    MasterDataTest::Tables MasterTables() override {
        return MasterTest::Replace(HomeScreenFixture::MasterTables(), MasterTest::Table("home_banners", Banners));
    }
};

TEST_F(HomeBannerTest, ThePeriodRuleTakesUnsetAndEqualEndsAsTheCalendarsEnds) {
    using Period = std::pair<Sys::DateTime, Sys::DateTime>;
    // An open side is the calendar's own limit, so a period is a full pair of dates even when a
    // row sets neither end.
    const Sys::DateTime min = Sys::DateTime::MinValue(), max = Sys::DateTime::MaxValue();
    struct Case {
        std::int64_t start, end;
        Period period;
    };
    // Equal stamps give the whole calendar, not an empty period: 1700000000 twice yields min to
    // max, which is why banner 2 is shown in the next test. With one stamp at 0, only that side
    // opens.
    const Case cases[] = {
        {0, 0, {min, max}},
        {1700000000, 1700000000, {min, max}},
        {0, 4102444800, {min, LmrUtils::GetDateTime(4102444800)}},
        {4102444800, 0, {LmrUtils::GetDateTime(4102444800), max}},
        {1000000000, 1100000000, {LmrUtils::GetDateTime(1000000000), LmrUtils::GetDateTime(1100000000)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
        EXPECT_EQ(HomeView::BannerPeriod(c.start, c.end), c.period);
    }
}

TEST_F(HomeBannerTest, OnlyBannersInTheirPeriodAreBuiltAndCountedInTableOrder) {
    SeedPlayer();
    EnterHome();
    // Waiting for three or more, not exactly three, lets a wrongly built fourth banner end the
    // wait and fail in the lists below.
    RunUntil([] { return HomeScreen().HomeBannerItems().size() >= 3; });
    std::vector<std::int32_t> ids, indices;
    std::vector<float> offsets;
    for (const auto& item : HomeScreen().HomeBannerItems()) {
        ids.push_back(item->BannerId);
        indices.push_back(item->Index);
        offsets.push_back(item->BaseOffset());
    }
    // Of the rows 9, 1, 2, 3, 4 the first has ended and the last has not started, which leaves 1,
    // 2, 3 in table order.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 2})) << "the ended row takes no index";
    // Each offset is the index times 334, so index 2 gives 668. Counting the ended row would shift
    // them all by one width.
    EXPECT_EQ(offsets, (std::vector<float>{0, 334, 668})) << "the carousel places them from here, wrapping";
    EXPECT_EQ(HomeScreen().HomeBannerItems()[0]->ArgS, "Gacha");
    EXPECT_EQ(HomeScreen().HomeBannerItems()[0]->ArgN, 1);
    const auto& pages = HomeScreen().HomeBannerPages();
    // Stops the test here on a wrong count, because the lines below index three pages.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0]->GetSprite(), HomeScreen()._sprPage[HomeView::SprPageOn]) << "the first shown banner";
    EXPECT_EQ(pages[1]->GetSprite(), HomeScreen()._sprPage[HomeView::SprPageOff]);
    EXPECT_EQ(pages[2]->GetSprite(), HomeScreen()._sprPage[HomeView::SprPageOff]);
    EXPECT_GT(HomeScreen().TimNextMove(), 0);
}

// ---- The first run -----------------------------------------------------------------------------------------------

// The tutorial's eleven steps over these targets and the download prompt after them: tests/app/home/help.
TEST_F(HomeBannerTest, ATutorialPlayerMeetsTheHomeTutorialOverTheHomeScreensOwnTargets) {
    SeedPlayer(1000000, 1);
    // Confirms that the seeding put the player in the tutorial before the scene opens; otherwise
    // the checks below would test the ordinary home screen.
    ASSERT_TRUE(Store().IsTutorial());
    EnterHome();
    EXPECT_FALSE(HomeScreen()._objBanner->ActiveSelf());
    // The same table gives three banners to an ordinary player, so the empty list comes from the
    // tutorial and not from the periods.
    EXPECT_TRUE(HomeScreen().HomeBannerItems().empty()) << "no banners in the tutorial";
    Step(2);
    auto tutorial = Orvane::Events::GetReference<TutorialPresenter>();
    ASSERT_TRUE(tutorial) << "made on the first run";
    EXPECT_EQ(tutorial->GetGameObject().Parent(), Home()->_tutorialParent.Get());
    EXPECT_EQ(tutorial->_tutorialModel->CurrenTtutorialId(), HomePresenter::HomeTutorialId);
    // The queue must hold something before front() is read, hence an assert and not an expect.
    ASSERT_FALSE(tutorial->_tutorialModel->TutorialQueue().empty());
    EXPECT_EQ(tutorial->_tutorialModel->TutorialQueue().front(), 1101);
    EXPECT_EQ(tutorial->_tutorialView->_tutorialCanvasGroup->Alpha(), 1) << "the overlay shows";
    // Eleven targets: the heroine's touch area, the bar's heroine button, the heroine tab's level-up button.
    auto clicker = Orvane::Events::GetReference<ClickerPresenter>();
    auto lumora = Orvane::Events::GetReference<TabLumoraPresenter>();
    ASSERT_TRUE(clicker && lumora);
    const Engine::Ref<Engine::GameObject> touch = clicker->_view->_evtTapArea->GameObjectRef();
    // The tab presenter holds its view as a base type, so the cast is needed to reach the level-up
    // button.
    const Engine::Ref<Engine::GameObject> lvUp =
        Engine::Ref<TabLumoraView>(dynamic_cast<TabLumoraView*>(lumora->_baseView.Get()))->_btnLvUp->GameObjectRef();
    // The list is built in step order: three times the touch area, the bar button, the level-up
    // button, then six times the touch area, 3 + 1 + 1 + 6 = 11. The references are compared, so a
    // different object in a step fails.
    std::vector<Engine::Ref<Engine::GameObject>> targets(3, touch);
    targets.push_back(BarView()._btns[LmrConst::TabLumora]->GameObjectRef());
    targets.push_back(lvUp);
    targets.insert(targets.end(), 6, touch);
    EXPECT_EQ(Home()->_targetList, targets);
    EXPECT_FALSE(TestSupport::DialogTestHelper::TopView<CommonDialogView>()) << "the prompt waits for the tutorial's end";
    EXPECT_FALSE(Store().IsDownload);
    // In the tutorial the heroine tab's list stands still.
    EXPECT_FALSE(Engine::Ref<TabLumoraView>(dynamic_cast<TabLumoraView*>(lumora->_baseView.Get()))->_scrollRect->Vertical());
}

// The prompt after the first run, where the device's catalog names nothing to fetch: 34MB, and its answer leads to
// the title with the download asked for.
TEST_F(HomeBannerTest, ThePromptWithNothingCountedShows34MBAndLeadsToTheTitle) {
    SeedPlayer();
    EnterHome();
    // The task is let go and not awaited, so the test can go on to find the dialog and press its
    // button.
    TaskExtension::Forget(Home()->OpenDownloadConfirmDialog());
    // An assert, since the dialog found below is used without another check.
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(TestSupport::DialogTestHelper::TopView<CommonDialogView>()); }));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "■downloadByte:0"));
    EXPECT_TRUE(Store().IsDownload) << "set before it opens";
    auto dialog = TestSupport::DialogTestHelper::TopView<CommonDialogView>();
    // The count logged above is 0, yet the text names 34MB, so the shown size does not come
    // straight from the count.
    EXPECT_NE(dialog->_body->GetText().find("34MB"), std::string::npos) << dialog->_body->GetText();
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision));
    EXPECT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Title"; }));
}

}  // namespace
