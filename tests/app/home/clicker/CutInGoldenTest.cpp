// The cut-in dialog's layout through the window backend's dummy video driver: turn 1 of a success cut-in with
// both balloons open, compared with the reference picture.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Camera.h"
#include "platform/window/WindowBackend.h"
#include "tests/app/home/clicker/CutInFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/WindowShots.h"

namespace CutInTest {
namespace {

class CutInGoldenTest : public TestSupport::WindowShots<CutInFixture> {
protected:
    // A quarter of the 1080 x 1920 layout.
    CutInGoldenTest() : WindowShots("", 270, 480) {}
};

TEST_F(CutInGoldenTest, Turn1OfASuccessCutInLooksLikeTheGoldenImage) {
    if (!_window->HasFont()) GTEST_SKIP() << "The default font is not installed";
    auto camera = Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor(Engine::Color::FromBytes(250, 232, 238));
    BuildHome();
    // Success cut-in 5 over background 3: the heroine thinks with an item, the hero talks with an item and a mark.
    Play().SuccessCutInId = 5;
    Play().CutInBgType = 3;
    auto task = _view->ShowCutInDialogAfter(true, std::nullopt, false, {});
    RunFor(1.2);  // both sides open, their opening played
    ASSERT_TRUE(Active(_view->_objThinkL));
    ASSERT_TRUE(Active(_view->_objBalloonR));
    TestSupport::ExpectMatchesGolden(*_window, TestSupport::SourceDir() / "tests/app/home/clicker/golden/cutin_turn1.png",
                                     Temp().Path() / "cutin_turn1.png");
    RunUntilDone(task);
}

}  // namespace
}  // namespace CutInTest
