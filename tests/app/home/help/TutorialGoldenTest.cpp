// The tutorial's overlay at step 1104 drawn by the window backend (dummy video driver, software renderer) over a
// plain scene: the balloon at y 220 with its arrow below at x -325, pointing at the target button, against its
// reference picture tests/app/home/help/golden/tutorial_1104.png (CLIENT_UPDATE_GOLDEN=1 rewrites it).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/common/ui/SpriteEvent.h"
#include "app/home/help/HelpSetup.h"
#include "app/home/tutorial/TutorialSetup.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/UiBuild.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/WindowShots.h"

namespace {

using Engine::GameObject;
using Engine::Ref;

class TutorialGoldenTest : public TestSupport::WindowShots<TestSupport::EngineTest> {
protected:
    // A quarter of the 1080 x 1920 layout.
    TutorialGoldenTest() : WindowShots("", 270, 480) {}
    void SetUp() override {
        WindowShots::SetUp();
        HelpSetup::Register();
    }
};

TEST_F(TutorialGoldenTest, Step1104LooksLikeItsReference) {
    if (!_window->HasFont()) GTEST_SKIP() << "The default font is not installed";
    auto camera = GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor(Engine::Color::FromBytes(255, 236, 240));
    // The heroine's touch area and the button the balloon points at.
    auto heroine = GameObject::Create("Heroine");
    Ref<SpriteEvent> touch = heroine->AddComponent<SpriteEvent>();
    heroine->AddComponent<Engine::BoxCollider2D>();
    auto canvas = Engine::UI::MakeCanvas("Home", 10);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto menu = Engine::UI::MakeImage(canvas, "Menu", Engine::UI::Place::Center(300, 110, -325, -60),
                                      Engine::Color::FromBytes(245, 115, 157));
    menu->GetGameObject().AddComponent<Engine::CanvasGroup>();
    menu->GetGameObject().AddComponent<CommonButton>();
    auto tutorial = TutorialSetup::EnsurePresenter(nullptr);
    Step(2);

    std::vector<Ref<GameObject>> targets(3, heroine);
    targets.push_back(menu->GameObjectRef());
    auto play = tutorial->TutorialPlay(1001, targets);
    Step();
    for (int i = 0; i < 2; ++i) {  // 1101 and 1102 end by a touch; 1103 ends at once without a tapping game
        Engine::PointerEventData data;
        touch->OnPointerDown(data);
        Step(2);
    }
    ASSERT_EQ(tutorial->_tutorialModel->TutorialQueue().front(), 1104);
    Step();
    TestSupport::ExpectMatchesGolden(*_window, TestSupport::SourceDir() / "tests/app/home/help/golden/tutorial_1104.png",
                                     Temp().Path() / "tutorial_1104.png");
}

}  // namespace
