// The home banner carousel in the Home scene: placement and wrap, the centre banner and its page dot, the
// automatic slide and the follow speed, the drag with its postponed slide and the snap on release, the tap's
// actions (with the web addresses that are opened and those that are not), one banner, and a carousel with no
// banner in its period.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "tests/app/home/talk/TalkFixture.h"

namespace {

using namespace HomeTalkTest;
using Strings = std::vector<std::string>;

constexpr float Pitch = 334;

std::string BannerRow(int id, int sort, int action, const std::string& argS = "", int argN = 0, long long start = 0,
                      long long end = 0) {
    return R"({"id": )" + std::to_string(id) + R"(, "sprite_name": "Banner/banner_)" + std::to_string(id) +
           R"(", "action_type": )" + std::to_string(action) + R"(, "arg_s": ")" + argS + R"(", "arg_n": )" +
           std::to_string(argN) + R"(, "sort_id": )" + std::to_string(sort) + R"(, "start_at": )" +
           std::to_string(start) + R"(, "end_at": )" + std::to_string(end) + "}";
}

std::string Banners(const std::vector<std::string>& rows) {
    std::string list;
    for (const auto& row : rows) list += (list.empty() ? "" : ",") + row;
    return R"({"list":[)" + list + "]}";
}

class CarouselFixture : public TalkFixture {
protected:
    void SetUp() override {
        TalkFixture::SetUp();
        SeedPlayer();
        EnterHome();
        ASSERT_TRUE(HomeScreen()._objBanner->ActiveSelf());
    }
    // The banners' local x, in build order.
    static std::vector<float> Xs() {
        std::vector<float> xs;
        for (const auto& item : HomeScreen().HomeBannerItems()) xs.push_back(item->GetTransform().LocalPosition().x);
        return xs;
    }
    // The page dots that show the lit sprite.
    static std::vector<int> LitDots() {
        std::vector<int> lit;
        const auto& pages = HomeScreen().HomeBannerPages();
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->GetSprite() == HomeScreen()._sprPage[HomeView::SprPageOn]) lit.push_back(static_cast<int>(i));
        return lit;
    }
    static Engine::Vector2 BannerPoint() { return ScreenCentre(*HomeScreen()._btnBanner); }
    // A press on the banners, moves to these screen x (one frame each), then a move off the banners and the
    // release there (no tap).
    void Drag(const std::vector<float>& xs) {
        const Engine::Vector2 at = BannerPoint();
        Engine::Input::InjectPress(0, at);
        Step();
        for (float x : xs) {
            Engine::Input::InjectMove(0, {x, at.y});
            Step();
        }
        const Engine::Vector2 off{xs.empty() ? at.x : xs.back(), at.y - 400};
        Engine::Input::InjectMove(0, off);
        Step();
        Engine::Input::InjectRelease(0, off);
        Step();
    }
    // Frames until the shown offset rests at the target.
    void UntilAtRest() {
        RunUntil([] { return HomeScreen().SlideOffsetX() == HomeScreen().SlideGo2X(); });
    }
};

class ThreeBannersTest : public CarouselFixture {
protected:
    ThreeBannersTest() {
        _banners = Banners({BannerRow(1, 30, 3), BannerRow(2, 20, 4), BannerRow(3, 10, 5),
                            // Out of its period: not built, and not counted in the indexes.
                            BannerRow(4, 25, 3, "", 0, 946684800, 978307200)});
    }
};

TEST_F(ThreeBannersTest, BannersStandOneWidthApartWrappedWithinHalfTheTotalWidth) {
    ASSERT_EQ(HomeScreen().HomeBannerItems().size(), 3u);
    EXPECT_FLOAT_EQ(HomeScreen().AllBannerW(), 3 * Pitch);
    std::vector<int> ids;
    for (const auto& item : HomeScreen().HomeBannerItems()) ids.push_back(item->BannerId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3})) << "the master order, sort key descending";
    // W / 2 = 501: a banner exactly at either edge stays, one a half unit beyond comes in from the other side.
    const std::vector<std::pair<float, std::vector<float>>> cases = {
        {0, {0, 334, -334}},           {-167, {-167, 167, 501}},   {-166.5f, {-166.5f, 167.5f, -500.5f}},
        {501, {501, -167, 167}},       {501.5f, {-500.5f, -166.5f, 167.5f}},
        {-501, {-501, -167, 167}},     {-501.5f, {500.5f, -167.5f, 166.5f}},
        {-334000, {-334, 0, 334}},  // a thousand slides to the left: the second banner in the middle
    };
    for (const auto& [offset, xs] : cases) {
        HomeScreen().UpdateBannerPos(offset);
        const std::vector<float> got = Xs();
        ASSERT_EQ(got.size(), xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(got[i], xs[i]) << "offset " << offset << " banner " << i;
    }
}

TEST_F(ThreeBannersTest, TheCentreBannerIsTheStrictlyNearestAndOnlyItsDotIsLit) {
    EXPECT_EQ(LitDots(), (std::vector<int>{0})) << "built with the first dot lit";
    struct Case {
        float place, offset;
        int centre;
    };
    const std::vector<Case> cases = {
        {0, 0, 0},        // at [0, 334, -334]
        {0, -334, 1},     // the banner about to arrive from the right
        {0, 334, 2},
        {-167, 0, 0},     // [-167, 167, 501]: two at the same distance, the first wins
        {-168, 0, 1},     // [-168, 166, 500]
        {-400, 0, 1},
    };
    for (const auto& c : cases) {
        HomeScreen().UpdateBannerPos(c.place);
        auto centre = HomeScreen().GetCenterBanner(c.offset);
        ASSERT_TRUE(centre);
        EXPECT_EQ(centre->Index, c.centre) << c.place << " / " << c.offset;
        EXPECT_EQ(LitDots(), (std::vector<int>{c.centre})) << c.place << " / " << c.offset;
    }
    HomeScreen().UpdateBannerPos(HomeScreen().SlideOffsetX());
}

TEST_F(ThreeBannersTest, EverySixSecondsTheCarouselMovesOneBannerLeftAtTheFollowSpeed) {
    UntilAtRest();
    const float due = HomeScreen().TimNextMove();
    ASSERT_GT(due, Engine::Time::GameTime()) << "the first slide waits six seconds after the build";
    EXPECT_NEAR(due - Engine::Time::GameTime(), 6.0f, 1.0f);
    for (;;) {
        Step();
        if (Engine::Time::GameTime() > due) break;
        ASSERT_FLOAT_EQ(HomeScreen().SlideGo2X(), 0) << "not before the time, at " << Engine::Time::GameTime();
    }
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), -Pitch);
    EXPECT_FLOAT_EQ(HomeScreen().TimNextMove(), Engine::Time::GameTime() + 6.0f);
    EXPECT_EQ(LitDots(), (std::vector<int>{1})) << "the arriving banner's dot lights at the start of the slide";
    // 668 units a second: 1/60 s a frame, so half a banner in 15 frames and the whole in 30.
    EXPECT_NEAR(HomeScreen().SlideOffsetX(), -668.0f / 60, 1e-3);
    Step(14);
    EXPECT_NEAR(HomeScreen().SlideOffsetX(), -167, 1e-2);
    EXPECT_NEAR(Xs()[1], 167, 1e-2);
    Step(15);
    EXPECT_NEAR(HomeScreen().SlideOffsetX(), -Pitch, 1e-2);
    Step();
    EXPECT_FLOAT_EQ(HomeScreen().SlideOffsetX(), -Pitch) << "at rest on the target";
    EXPECT_FLOAT_EQ(Xs()[1], 0);
    EXPECT_FLOAT_EQ(Xs()[0], -Pitch);
    EXPECT_FLOAT_EQ(Xs()[2], Pitch);
}

TEST_F(ThreeBannersTest, ADragMovesTheTargetWithThePointerPostponesTheSlideAndTheReleaseSnapsTheNearest) {
    UntilAtRest();
    const float x = BannerPoint().x;
    const std::size_t shopsBefore = Orvane::Events::GetReference<ShopPresenter>()->OpenedStates().size();
    const Engine::Vector2 at = BannerPoint();
    Engine::Input::InjectPress(0, at);
    Step();
    Engine::Input::InjectMove(0, {x + 20, at.y});  // past the drag threshold: the first drag event
    Step();
    EXPECT_TRUE(HomeScreen().IsDragBanner());
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), 0) << "the first event only takes the start";
    Engine::Input::InjectMove(0, {x - 80, at.y});
    Step();
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), -100) << "screen units as carousel units";
    EXPECT_FLOAT_EQ(HomeScreen().TimNextMove(), Engine::Time::GameTime() + 6.0f);
    StepSeconds(4);
    Engine::Input::InjectMove(0, {x - 180, at.y - 400});  // off the banners: the release there is no tap
    Step();
    const float due = HomeScreen().TimNextMove();
    EXPECT_FLOAT_EQ(due, Engine::Time::GameTime() + 6.0f) << "every drag event postpones the slide";
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), -200);
    Engine::Input::InjectRelease(0, {x - 180, at.y - 400});
    Step();
    EXPECT_FALSE(HomeScreen().IsDragBanner());
    // At -200 the banners stand at [-200, 134, 468]: the second is nearest and comes to rest in the middle.
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), -Pitch);
    EXPECT_EQ(Orvane::Events::GetReference<ShopPresenter>()->OpenedStates().size(), shopsBefore) << "no tap";
    UntilAtRest();
    EXPECT_FLOAT_EQ(Xs()[1], 0);
    // The slide comes six seconds after the last drag event, not before.
    for (;;) {
        Step();
        if (Engine::Time::GameTime() > due) break;
        ASSERT_FLOAT_EQ(HomeScreen().SlideGo2X(), -Pitch) << "at " << Engine::Time::GameTime();
    }
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), -2 * Pitch);

    // From rest at the third banner (-668): 120 to the right is still nearest the third, 220 brings back the
    // second (at -448 the banners stand at [-448, -114, 220]).
    UntilAtRest();
    Drag({x + 20, x + 140});
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), -2 * Pitch);
    UntilAtRest();
    Drag({x + 20, x + 240});
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), -Pitch);
}

// ---- Taps ----------------------------------------------------------------------------------------------------------

class TapTest : public CarouselFixture {
protected:
    TapTest() {
        _banners = Banners({BannerRow(1, 90, 1, "https://example.com/news"), BannerRow(2, 80, 1, "file:///sdcard/news.html"),
                            BannerRow(3, 70, 1, "javascript:open()"), BannerRow(4, 60, 3), BannerRow(5, 50, 4),
                            BannerRow(6, 40, 5), BannerRow(7, 30, 0), BannerRow(8, 20, 6),
                            BannerRow(9, 10, 2, "StoryList", 7)});
    }
    // The automatic slides until banner `index` rests in the middle.
    void SlideTo(int index) {
        SetFrameStep(0.25);
        RunUntil([index] { return HomeScreen().SlideOffsetX() == -Pitch * static_cast<float>(index); });
        SetFrameStep(1.0 / 60.0);
        ASSERT_FLOAT_EQ(HomeScreen().SlideOffsetX(), -Pitch * static_cast<float>(index));
    }
};

TEST_F(TapTest, ATapActsOnTheCentreBannerByItsAction) {
    ASSERT_EQ(HomeScreen().HomeBannerItems().size(), 9u);
    std::vector<std::pair<std::string, std::int32_t>> scenes;
    std::vector<std::int32_t> shops;
    HomeScreen().OnChangeScene().Subscribe([&](const std::pair<std::string, std::int32_t>& s) { scenes.push_back(s); });
    HomeScreen().OnOpenShop().Subscribe([&](const std::int32_t& s) { shops.push_back(s); });
    Engine::Application::TakeOpenURLRequests();
    const std::uint64_t opened = Engine::Application::OpenURLCount();

    // The web banner tapped twice: two requests, each one for the window.
    Tap(*HomeScreen()._btnBanner);
    Tap(*HomeScreen()._btnBanner);
    EXPECT_EQ(Engine::Application::OpenURLCount(), opened + 2);
    EXPECT_EQ(Engine::Application::TakeOpenURLRequests(), (Strings{"https://example.com/news", "https://example.com/news"}));

    struct Case {
        int index;
        std::vector<std::int32_t> shops;
    };
    const std::vector<Case> cases = {
        {1, {}},  // a file address: not opened
        {2, {}},  // a script address: not opened
        {3, {ShopConst::ShopPortal}},
        {4, {ShopConst::ShopPortal, ShopConst::GemMenu}},
        {5, {ShopConst::ShopPortal, ShopConst::GemMenu, ShopConst::TradeMenu}},
        {6, {ShopConst::ShopPortal, ShopConst::GemMenu, ShopConst::TradeMenu}},  // action 0
        {7, {ShopConst::ShopPortal, ShopConst::GemMenu, ShopConst::TradeMenu}},  // action 6
    };
    for (const auto& c : cases) {
        SlideTo(c.index);
        Tap(*HomeScreen()._btnBanner);
        EXPECT_EQ(shops, c.shops) << "banner " << c.index;
        EXPECT_TRUE(scenes.empty()) << "banner " << c.index;
    }
    EXPECT_EQ(Engine::Application::OpenURLCount(), opened + 2) << "only web addresses are opened";
    EXPECT_TRUE(Engine::Application::TakeOpenURLRequests().empty());
    EXPECT_EQ(Orvane::Events::GetReference<ShopPresenter>()->OpenedStates(), shops) << "the home presenter opens the shop";

    // A scene banner asks for its scene with its number, and the home presenter leaves for it.
    SlideTo(8);
    Tap(*HomeScreen()._btnBanner);
    EXPECT_EQ(scenes, (std::vector<std::pair<std::string, std::int32_t>>{{"StoryList", 7}}));
    RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "StoryList"; });
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "StoryList");
}

// ---- One banner and none ---------------------------------------------------------------------------------------------

class OneBannerTest : public CarouselFixture {
protected:
    OneBannerTest() { _banners = Banners({BannerRow(1, 10, 4)}); }
};

TEST_F(OneBannerTest, TheOneBannerWrapsWithinHalfItsWidthAndReentersFromTheRightAtEverySlide) {
    const std::vector<std::pair<float, float>> cases = {
        {0, 0}, {167, 167}, {167.5f, -166.5f}, {-167, -167}, {-167.5f, 166.5f}, {-334, 0}, {-3340, 0}};
    for (const auto& [offset, x] : cases) {
        HomeScreen().UpdateBannerPos(offset);
        EXPECT_FLOAT_EQ(Xs()[0], x) << offset;
    }
    HomeScreen().UpdateBannerPos(HomeScreen().SlideOffsetX());
    for (int slide = 1; slide <= 2; ++slide) {
        const float due = HomeScreen().TimNextMove();
        RunUntil([due] { return Engine::Time::GameTime() > due; });
        EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), -Pitch * static_cast<float>(slide));
        // Out to the left, in from the right.
        float lowest = 0, highest = 0;
        bool backFromTheRight = false;
        while (HomeScreen().SlideOffsetX() != HomeScreen().SlideGo2X()) {
            Step();
            const float x = Xs()[0];
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
            backFromTheRight = backFromTheRight || (lowest < -160 && x > 0);
        }
        EXPECT_GE(lowest, -167);
        EXPECT_LE(highest, 167);
        EXPECT_TRUE(backFromTheRight) << "slide " << slide;
        EXPECT_FLOAT_EQ(Xs()[0], 0);
        EXPECT_EQ(LitDots(), (std::vector<int>{0}));
    }
    Tap(*HomeScreen()._btnBanner);
    EXPECT_EQ(Orvane::Events::GetReference<ShopPresenter>()->OpenedStates(), (std::vector<std::int32_t>{ShopConst::GemMenu}));
}

class EmptyCarouselTest : public CarouselFixture {
protected:
    EmptyCarouselTest() {
        // One row ended long ago, one starts far ahead.
        _banners = Banners({BannerRow(1, 20, 3, "", 0, 946684800, 978307200),
                            BannerRow(2, 10, 1, "https://example.com/news", 0, 4102444800, 4133980800)});
    }
};

TEST_F(EmptyCarouselTest, WithNoBannerInItsPeriodNothingSlidesSnapsOrActs) {
    EXPECT_TRUE(HomeScreen().HomeBannerItems().empty());
    EXPECT_FLOAT_EQ(HomeScreen().AllBannerW(), 0);
    EXPECT_FALSE(HomeScreen().GetCenterBanner(0));
    Engine::Application::TakeOpenURLRequests();
    const std::uint64_t opened = Engine::Application::OpenURLCount();
    StepSeconds(13);
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), 0);
    EXPECT_FLOAT_EQ(HomeScreen().SlideOffsetX(), 0);
    const float x = BannerPoint().x;
    Drag({x + 20, x - 200});
    EXPECT_FLOAT_EQ(HomeScreen().SlideGo2X(), 0);
    EXPECT_FALSE(HomeScreen().IsDragBanner());
    Tap(*HomeScreen()._btnBanner);
    StepSeconds(1);
    EXPECT_TRUE(Orvane::Events::GetReference<ShopPresenter>()->OpenedStates().empty());
    EXPECT_EQ(Engine::Application::OpenURLCount(), opened);
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Home");
}

}  // namespace
