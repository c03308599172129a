// A picture of the news dialog on an article's body (a forced article at the title's start) under the window
// backend's dummy video driver, saved as an artefact of the build (artifacts/news/) for a person to look at;
// nothing compares it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/window/WindowBackend.h"
#include "tests/app/news/NewsFixture.h"
#include "tests/support/WindowShots.h"

namespace {

using namespace NewsTest;

class NoticeScreenshotTest : public NewsFixture {
protected:
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _window.reset();
        NewsFixture::TearDown();
    }
    std::shared_ptr<Engine::WindowBackend> _window;
};

TEST_F(NoticeScreenshotTest, TheDialogOnAForcedArticlesBody) {
    _game->SetArticles({Article(3, 2, "春のイベント開催！ Spring event", Sys::DateTime(2024, 4, 1, 12, 0, 0), true),
                        Article(4, 1, "Update 1.0.1", Sys::DateTime(2024, 4, 2, 9, 30, 0))});
    DevServer::Article withBody = _game->Articles()[0];
    withBody.Body = "<b>春のイベント</b>を開催します。\n\nSpring event: tap the heroine during the event to collect "
                    "flower points and trade them for costumes.\n\n期間：4月1日 12:00 ～ 4月14日 23:59";
    _game->SetArticles({withBody, _game->Articles()[1]});
    Enter(SceneConst::Scene::Title);
    // The default window (540 x 960): the dialog is scaled to it.
    _window = TestSupport::InstallHeadlessWindow();

    ASSERT_TRUE(Await(Presenter()->IsForceDisplayNotice()));
    Presenter()->OpenDialogForceDisplayNotice().Forget();
    ASSERT_TRUE(RunUntil([] { return View()->IsOpen() && View()->IsBodyShown(); }));
    Step(2);
    std::filesystem::create_directories(NEWS_TEST_ARTIFACTS);
    const auto path = std::filesystem::path(NEWS_TEST_ARTIFACTS) / "notice_body.png";
    _window->SaveScreenshot(path.string());
    EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
}

}  // namespace
