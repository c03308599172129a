// Pictures of the music player under the window backend's dummy video driver, saved as artefacts of the build
// (artifacts/pod/) for a person to look at; nothing compares them.

#include <filesystem>
#include <memory>

#include "platform/engine/Screen.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/WindowShots.h"
#include "tests/app/pod/PodFixture.h"

namespace {

class LmrPodScreenshotTest : public TestSupport::WindowShots<PodTest::PodFixture> {
protected:
    LmrPodScreenshotTest() : WindowShots("pod") {}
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
