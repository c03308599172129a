// The cut-in dialog's layout through the window backend's dummy video driver: turn 1 of a success cut-in with
// both balloons open, compared with the reference picture.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Camera.h"
#include "platform/window/WindowBackend.h"
#include "tests/app/clicker/CutInFixture.h"
#include "tests/support/GoldenImage.h"

namespace CutInTest {
namespace {

class CutInGoldenTest : public CutInFixture {
protected:
    void SetUp() override {
        CutInFixture::SetUp();
        Engine::WindowOptions options;
        options.headless = true;
        options.width = 270;  // a quarter of the 1080 x 1920 layout
        options.height = 480;
        _backend = std::make_shared<Engine::WindowBackend>(options);
        Engine::PlayerLoop::SetBackend(_backend);
    }
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _backend.reset();
        CutInFixture::TearDown();
    }
    std::shared_ptr<Engine::WindowBackend> _backend;
};

TEST_F(CutInGoldenTest, Turn1OfASuccessCutInLooksLikeTheGoldenImage) {
    if (!_backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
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
    TestSupport::ExpectMatchesGolden(*_backend, TestSupport::SourceDir() / "tests/app/clicker/golden/cutin_turn1.png",
                                     Temp().Path() / "cutin_turn1.png");
    RunUntilDone(task);
}

}  // namespace
}  // namespace CutInTest
