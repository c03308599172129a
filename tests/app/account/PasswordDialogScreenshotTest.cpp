// A picture of the password dialog with both error marks shown, drawn by the window backend under its dummy video
// driver and saved as an artefact of the build (artifacts/account/) for a person to look at; the fields show
// their masks, not the typed text.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/window/WindowBackend.h"
#include "tests/app/account/AccountFixture.h"
#include "tests/support/WindowShots.h"

namespace AccountTest {
namespace {

class PasswordDialogScreenshotTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        _window = TestSupport::InstallHeadlessWindow();
        std::filesystem::create_directories(ACCOUNT_TEST_ARTIFACTS);
    }
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _window.reset();
        AccountFixture::TearDown();
    }
    std::shared_ptr<Engine::WindowBackend> _window;
};

TEST_F(PasswordDialogScreenshotTest, BothMarksShownOverTheAccountDialog) {
    SignUp();
    GoTo(SceneConst::Scene::Home);
    Presenter<TakeOverSignInDialogPresenter>()->OpenDialog();
    Step();
    Presenter<RequestTakeOverCodeDialogPresenter>()->OpenDialog();
    Step();
    auto view = Top<RequestTakeOverCodeDialogView>();
    ASSERT_TRUE(view);
    Enter(view->_password1, "ab-");
    Enter(view->_password2, "ab-c");
    ASSERT_TRUE(view->_objErrorLength->ActiveInHierarchy());
    ASSERT_TRUE(view->_objErrorSame->ActiveInHierarchy());
    EXPECT_EQ(view->_password1->TextComponent()->GetText(), "***");
    EXPECT_EQ(view->_password2->TextComponent()->GetText(), "****");
    EXPECT_FALSE(view->_btnRegister->IsInteractable());
    Step(3);
    const auto path = std::filesystem::path(ACCOUNT_TEST_ARTIFACTS) / "password_dialog_marks.png";
    _window->SaveScreenshot(path.string());
    EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
}

}  // namespace
}  // namespace AccountTest
