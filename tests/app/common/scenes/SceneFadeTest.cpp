/*
 * Checks the scene cover's opacity frame by frame, with a view and presenter wired by hand on a
 * bare canvas. Fades are asked for through the presenter or the scene manager, the frame step is
 * fixed where exact opacities matter, and the tests read the view's opacity, fill and animation
 * after each run of frames. The expected numbers all rest on one speed: 5 units of opacity per
 * second.
 */
#include <gtest/gtest.h>

#include "app/common/scenes/SceneFadePresenter.h"
#include "app/common/scenes/SceneManager.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Ref;

class SceneFadeTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto canvas = Engine::UI::MakeCanvas("SceneFade");
        auto root = canvas->GameObjectRef();
        _view = root->AddComponent<SceneFadeView>();
        _view->_imgFill = Engine::UI::MakeImage(canvas, "Fill", Engine::UI::Place::Fill(), Engine::Color::Black());
        _view->_objAnimation = Engine::UI::MakeRect(canvas, "Animation", Engine::UI::Place::Center(10, 10))->GameObjectRef();
        _presenter = root->AddComponent<SceneFadePresenter>();
        // Must be set before the first frame, since the presenter initialises this view during the
        // Step below.
        _presenter->_view = _view;
        Step();  // the presenter initialises the view clear
    }
    bool FillShown() const { return _view->_imgFill->Enabled(); }
    bool AnimationShown() const { return _view->_objAnimation->ActiveSelf(); }

    Ref<SceneFadeView> _view;
    Ref<SceneFadePresenter> _presenter;
};

TEST_F(SceneFadeTest, AFreshCoverIsClearAndAFullFadeTakesAFifthOfASecondAtAnyFrameRate) {
    EXPECT_TRUE(_presenter->IsInitialized());
    EXPECT_EQ(_view->Alpha(), 0.0f);
    EXPECT_FALSE(FillShown());
    EXPECT_FALSE(AnimationShown());
    for (double step : {1.0 / 60.0, 1.0 / 30.0, 0.05}) {
        SetFrameStep(step);
        SceneManager::FadeOut();
        // Frames in a full fade, rounded to the nearest: 12 at 1/60 s, 6 at 1/30 s and 4 at 0.05
        // s.
        const int frames = static_cast<int>(0.2 / step + 0.5);
        Step(frames - 1);
        // One frame before the end, the cover lacks one frame's share: at 0.05 s that is 0.25, so
        // the opacity is 0.75.
        EXPECT_NEAR(_view->Alpha(), 1.0 - step * 5, 1e-4);
        Step();
        EXPECT_NEAR(_view->Alpha(), 1.0f, 1e-5) << step;
        Step();  // float steps may leave it a rounding error short; it then lands exactly
        EXPECT_EQ(_view->Alpha(), 1.0f) << step;
        SceneManager::FadeIn();
        // One frame more than the fade needs, so that a rounding remainder is also used up and
        // exactly 0 can be asked for.
        Step(frames + 1);
        EXPECT_EQ(_view->Alpha(), 0.0f) << step;
    }
}

TEST_F(SceneFadeTest, TheFillFollowsTheOpacityAndTheAnimationOnlyAFullCover) {
    SetFrameStep(0.02);  // 0.1 per frame
    _presenter->FadeOut();
    Step();
    EXPECT_NEAR(_view->Alpha(), 0.1f, 1e-6);
    EXPECT_TRUE(FillShown());
    EXPECT_FALSE(AnimationShown());
    EXPECT_NEAR(_view->_imgFill->GetColor().a, 0.1f, 1e-6);
    EXPECT_EQ(_view->_imgFill->GetColor().r, 0.0f);
    // Together with the first frame this makes ten frames of 0.1, the full cover that the
    // animation waits for.
    Step(9);
    EXPECT_EQ(_view->Alpha(), 1.0f);
    EXPECT_TRUE(AnimationShown());
    EXPECT_EQ(_view->_imgFill->GetColor(), Engine::Color::Black());
    _presenter->FadeIn();
    Step();
    EXPECT_FALSE(AnimationShown());  // hidden as soon as the cover starts to clear
    EXPECT_TRUE(FillShown());
    Step(9);
    EXPECT_FALSE(FillShown());
}

TEST_F(SceneFadeTest, AReversalWithinAFadeTurnsAroundFromTheCurrentOpacity) {
    SetFrameStep(0.02);
    SceneManager::FadeOut();
    // Four frames of 0.1 reach 0.4. After the reversal one frame gives 0.3 and three more reach 0,
    // with no jump to full cover in between.
    Step(4);
    EXPECT_NEAR(_view->Alpha(), 0.4f, 1e-5);
    SceneManager::FadeIn();
    Step();
    EXPECT_NEAR(_view->Alpha(), 0.3f, 1e-5);
    Step(3);
    EXPECT_EQ(_view->Alpha(), 0.0f);
    Step(5);
    EXPECT_EQ(_view->Alpha(), 0.0f);  // stays at its target
}

TEST_F(SceneFadeTest, InitializeShowingSetsTheTargetAndThenFollowsTheCurrentOpacity) {
    _view->Initialize(true);
    EXPECT_EQ(_view->AlphaTarget(), 1.0f);
    EXPECT_FALSE(FillShown());  // the current opacity, 0, is applied at once
    Step();
    EXPECT_TRUE(FillShown());
    // A target between the ends is held as well: the opacity stops at 0.5, and a cover short of
    // full keeps the animation hidden.
    _view->SetFade(0.5f);
    Step(20);
    EXPECT_FLOAT_EQ(_view->Alpha(), 0.5f);
    EXPECT_FALSE(AnimationShown());
}

TEST_F(SceneFadeTest, WithoutAFadePresenterTheFadeCallsDoNothing) {
    Engine::Object::Destroy(_presenter.Get());
    // A frame passes before the fade is asked for, so that the presenter is gone by then and
    // nothing moves the view.
    Step();
    SceneManager::FadeOut();
    Step(20);
    EXPECT_EQ(_view->Alpha(), 0.0f);
}
