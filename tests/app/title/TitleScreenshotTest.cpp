// Pictures of the title area's screens under the window backend's dummy video driver, saved as artefacts of the
// build (artifacts/title/) for a person to look at; nothing compares them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/title/download/DownloadScenePresenter.h"
#include "app/title/logo/LogoPresenter.h"
#include "app/title/title/AskTermsDialogView.h"
#include "app/title/title/TitleMenuDialogView.h"
#include "app/title/title/TitlePresenter.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/WindowShots.h"
#include "tests/app/title/TitleFixture.h"
#include "tests/support/DialogTestHelper.h"

namespace {

class TitleScreenshotTest : public TestSupport::WindowShots<TitleTest::TitleFixture> {
protected:
    TitleScreenshotTest() : WindowShots("title") {}
    void SetUp() override {
        WindowShots::SetUp();
        SetFrameStep(0.25);
    }
};

TEST_F(TitleScreenshotTest, TheCautionPanelAndTheOverlayMidRun) {
    RuntimeData::Instance().IsDownload = true;  // the home screen's download request: the title runs it at its start
    BootProgram();
    ASSERT_TRUE(RunUntil([] {
        auto logo = Orvane::Events::GetReference<LogoPresenter>();
        return logo && logo->CurrentStep() == static_cast<int>(LogoPresenter::Step::Caution);
    }));
    Step(2);  // the caution shown at full strength
    Save("logo_caution.png");

    // The title's download on a fresh data folder: a frame while it runs, with some files done.
    SetFrameStep(1.0 / 60.0);
    ASSERT_TRUE(RunUntil([] {
        auto overlay = Orvane::Events::GetReference<DownloadScenePresenter>();
        return overlay && overlay->_downloadSceneModel->IsDownload() && overlay->_downloadSceneModel->NumberDownloaded() > 0;
    }));
    Save("download_overlay.png");
}

TEST_F(TitleScreenshotTest, TheTitleScreenOnceItsStartUpHasEnded) {
    BootProgram();
    ASSERT_TRUE(RunUntil([] {
        auto title = Orvane::Events::GetReference<TitlePresenter>();
        return title && title->InitializedScene();
    }, 60));
    Step(4);  // the fade-in over
    Save("title.png");

    // The menu, then (closed) the terms dialog a new player's tap opens.
    auto title = Orvane::Events::GetReference<TitlePresenter>();
    title->_view->_btnMenu->Press();
    Step(2);
    Save("title_menu.png");
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<TitleMenuDialogView>(Orvane::DialogButtonType::Decision));
    Step(2);
    title->_view->_btnScreen->Press();
    ASSERT_TRUE(RunUntil([] { return bool(TestSupport::DialogTestHelper::TopView<AskTermsDialogView>()); }, 10));
    Step(2);
    Save("title_terms.png");
}

}  // namespace
