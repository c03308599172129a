// Pictures of the home screen's banner carousel and the heroine's speech balloon under the window backend's
// dummy video driver, saved as artefacts of the build (artifacts/talk/) for a person to look at; nothing
// compares them. The sample banners and talks.

#include <filesystem>
#include <memory>

#include "platform/window/WindowBackend.h"
#include "tests/support/WindowShots.h"
#include "tests/app/home/talk/TalkFixture.h"

namespace HomeTalkTest {
namespace {

class TalkScreenshotTest : public TestSupport::WindowShots<TalkFixture> {
protected:
    TalkScreenshotTest() : WindowShots("talk") {}
};

TEST_F(TalkScreenshotTest, TheCarouselAtRestMidSlideAndAfterItAndTheBalloon) {
    SeedPlayer();
    EnterHome();
    ASSERT_EQ(HomeScreen().HomeBannerItems().size(), 3u) << "the sample banners";
    Save("carousel_first.png");
    const float due = HomeScreen().TimNextMove();
    RunUntil([due] { return Engine::Time::GameTime() > due; });
    StepSeconds(0.25);
    Save("carousel_sliding.png");
    StepSeconds(0.5);
    Save("carousel_second.png");
    // The worn costume's talk, asked as the songs tab's bridge asks it.
    Home()->SetPriorityTalk(Store().SelectCostume());
    Home()->OnMotionConnect(60001);
    StepSeconds(1);
    EXPECT_TRUE(HomeScreen()._homeBalloon->GetGameObject().ActiveInHierarchy());
    Save("balloon.png");
}

}  // namespace
}  // namespace HomeTalkTest
