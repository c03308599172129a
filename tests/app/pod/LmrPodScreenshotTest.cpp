// Pictures of the music player under the window backend's dummy video driver, saved as artefacts of the build
// (artifacts/pod/) for a person to look at; nothing compares them.

#include <filesystem>
#include <memory>

#include "platform/engine/Screen.h"
#include "platform/window/WindowBackend.h"
#include "tests/app/pod/PodFixture.h"

namespace {

class LmrPodScreenshotTest : public PodTest::PodFixture {
protected:
    void SetUp() override {
        PodFixture::SetUp();
        Engine::WindowOptions options;
        options.headless = true;
        _window = std::make_shared<Engine::WindowBackend>(options);
        Engine::PlayerLoop::SetBackend(_window);
        std::filesystem::create_directories(POD_TEST_ARTIFACTS);
    }
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _window.reset();
        PodFixture::TearDown();
    }
    void Save(const std::string& name) {
        const auto path = std::filesystem::path(POD_TEST_ARTIFACTS) / name;
        _window->SaveScreenshot(path.string());
        EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }
    std::shared_ptr<Engine::WindowBackend> _window;
};

TEST_F(LmrPodScreenshotTest, ThePlayerItsPlaylistAndItsLock) {
    WriteSongSheets();
    Engine::SystemInfo::SetBatteryLevel(0.57f);
    EnterPlayer();
    // The sample covers in place of the fixture's bare pictures.
    for (const char* cover : {"cover_60001.png", "cover_60002.png", "cover_60003.png"})
        std::filesystem::copy_file(std::filesystem::path(CLIENT_SOURCE_DIR) / "content/assets" / cover,
                                   Temp().Path() / "streaming/Resources/Song" / cover,
                                   std::filesystem::copy_options::overwrite_existing);
    View()->_btnNextSong->Press();
    Settle();
    View()->_btnPlay->Press();
    StepSeconds(2.5);
    Save("player.png");
    View()->_btnOpenPlayList->Press();
    Step(2);
    Save("playlist.png");
    View()->_btnClosePlayList->Press();
    View()->_sldLock->SetValue(1);
    Step(2);
    Save("locked.png");
}

}  // namespace
