// Pictures of the two developer scenes under the window backend's dummy video driver, saved as artefacts of the
// build (artifacts/devtools/) for a person to look at; nothing compares them.

#include "app/home/devtools/CutInEditPresenter.h"
#include "app/home/devtools/MouthTest.h"
#include "tests/app/home/devtools/DevToolsFixture.h"
#include "tests/support/WindowShots.h"

namespace DevToolsTest {
namespace {

class DevScenesScreenshotTest : public TestSupport::WindowShots<DevToolsFixture> {
protected:
    DevScenesScreenshotTest() : WindowShots("devtools") {}
};

TEST_F(DevScenesScreenshotTest, TheCutInEditorWithARowLoadedAndItsDialogPlaying) {
    EnterScene(SceneConst::Scene::CutInEdit);
    auto presenter = Orvane::Events::GetReference<CutInEditPresenter>();
    ASSERT_TRUE(presenter && presenter->_view);
    presenter->_view->_drpLabel->SetValue(3);
    presenter->_view->_btnLoad->Press();
    Save("cutin_edit.png", 2);
    presenter->_view->_btnPlayAfter->Press();
    StepSeconds(2.5);
    Save("cutin_edit_playing.png");
}

TEST_F(DevScenesScreenshotTest, TheMouthTestPlayingItsFirstSong) {
    EnterScene(SceneConst::Scene::MouthTest);
    auto test = Orvane::Events::GetReference<MouthTest>();
    ASSERT_TRUE(test);
    ASSERT_TRUE(RunUntil([&] { return !test->IsLoadingSong(); }, 10));
    test->_btnA->Press();
    test->_btnPlay->Press();
    StepSeconds(2.5);
    Save("mouth_test.png");
    test->_btnChangeCostume->Press();
    Save("mouth_test_30002.png", 2);
}

}  // namespace
}  // namespace DevToolsTest
