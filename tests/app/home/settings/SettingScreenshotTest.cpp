// A picture of the settings menu over the home scene, with the news badge on its news button (the server's
// articles are unread), under the window backend's dummy video driver, saved as an artefact of the build
// (artifacts/settings/) for a person to look at; nothing compares it.

#include <filesystem>
#include <memory>

#include "platform/window/WindowBackend.h"
#include "tests/app/home/settings/SettingsFixture.h"
#include "tests/support/WindowShots.h"

namespace {

using namespace SettingsTest;

class SettingScreenshotTest : public SettingsFixture {
protected:
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _window.reset();
        SettingsFixture::TearDown();
    }
    std::shared_ptr<Engine::WindowBackend> _window;
};

TEST_F(SettingScreenshotTest, TheSettingsMenuWithItsNewsBadge) {
    Store().LocalSaveData.OptionSettings().LanguageType.SetValue(LmrConst::LangJa);
    EnterHomeAt(10);
    _window = TestSupport::InstallHeadlessWindow();
    Home()->OpenSettingDialog();
    Step(3);
    auto badge = Notice()->Icon(NoticePresenter::NoticeNews);
    ASSERT_TRUE(badge && badge->IsShown());
    std::filesystem::create_directories(SETTINGS_TEST_ARTIFACTS);
    const auto path = std::filesystem::path(SETTINGS_TEST_ARTIFACTS) / "setting_menu.png";
    _window->SaveScreenshot(path.string());
    EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
}

}  // namespace
