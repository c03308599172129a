// The logo screen through the program's own "Logo" scene, on the manual clock with 0.25 s frames, with the
// build's shipped texts and cue sheets.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/common/services/TrackingStateManager.h"
#include "app/master/MasterManager.h"
#include "app/title/logo/LogoPresenter.h"
#include "tests/app/title/TitleFixture.h"

namespace {

using Scene = SceneConst::Scene;
using LogoStep = LogoPresenter::Step;

class LogoPresenterTest : public TitleTest::TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        SetFrameStep(0.25);
    }
    // Boots and runs frames until the step machine has run its first frame (which asked for the tracking
    // permission). That frame is the machine's frame 1.
    void BootToFirstMachineFrame() {
        BootProgram();
        WaitForFirstMachineFrame();
    }
    void WaitForFirstMachineFrame() {
        ASSERT_TRUE(RunUntil([] {
            auto tracking = TrackingStateManager::Instance();
            return tracking && tracking->RequestIDFACalls() > 0;
        })) << "the step machine never ran";
        _presenter = Orvane::Events::GetReference<LogoPresenter>();
        ASSERT_TRUE(_presenter);
        ASSERT_EQ(TrackingStateManager::Instance()->RequestIDFACalls(), 1);
        ASSERT_EQ(_presenter->CurrentStep(), static_cast<int>(LogoStep::FadeInLogo));
        _machineFrame = 1;
    }
    void Frame() {
        Step();
        ++_machineFrame;
    }
    // Frames until the machine is in `step` and has spent `frames` frames in it.
    void RunToStep(LogoStep step, int frames) {
        while (_presenter->CurrentStep() != static_cast<int>(step)) Frame();
        for (int i = 0; i < frames; ++i) Frame();
        ASSERT_EQ(_presenter->CurrentStep(), static_cast<int>(step));
    }
    Scene Current() const { return SceneManager::Instance()->CurrentScene(); }
    float FillAlpha() const { return _presenter->_view->_imgFill->GetColor().a; }
    bool LogoShown() const { return _presenter->_view->_objLogo->ActiveSelf(); }
    bool CautionShown() const { return _presenter->_view->_objCaution->ActiveSelf(); }

    Engine::Ref<LogoPresenter> _presenter;
    int _machineFrame = 0;
};

TEST_F(LogoPresenterTest, WithoutTouchesTheTitleIsAskedForOnTheFortyNinthFrame) {
    // A click before the machine runs is not seen.
    BootProgram();
    InjectPress();
    Step();
    InjectRelease();
    Step();
    auto early = Orvane::Events::GetReference<LogoPresenter>();
    ASSERT_TRUE(early);
    ASSERT_FALSE(early->IsMachineRunning());
    WaitForFirstMachineFrame();
    EXPECT_EQ(FillAlpha(), 1.0f);
    EXPECT_TRUE(LogoShown());
    EXPECT_FALSE(CautionShown());
    const std::string caution = MasterManager::Instance().LocalText().GetTextByKey("LOGO_CAUTION").Value();
    EXPECT_FALSE(caution.empty());
    EXPECT_EQ(_presenter->_view->_txtCaution->GetText(), caution);
    EXPECT_TRUE(_presenter->_view->_btnScreen->ClickSe.empty());

    // The fade-in of the logo: 1, 0.75, 0.5, 0.25 (step 1 began on frame 2), then the logo held at 0.
    const float fadeIn[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (float alpha : fadeIn) {
        Frame();
        EXPECT_FLOAT_EQ(FillAlpha(), alpha) << "frame " << _machineFrame;
    }
    EXPECT_EQ(_presenter->CurrentStep(), static_cast<int>(LogoStep::Logo));
    EXPECT_EQ(_audio->Count("CS_Voice_internal/001_System"), 1) << "the shipped, enciphered voice played";

    RunToStep(LogoStep::Logo2Caution, 0);
    EXPECT_EQ(_machineFrame, 1 + 5 + 13 + 5);
    Frame();  // frame 25: step 4 swaps the panels under an opaque fill
    EXPECT_FALSE(LogoShown());
    EXPECT_TRUE(CautionShown());
    EXPECT_EQ(FillAlpha(), 1.0f);

    while (_machineFrame < 48) {
        Frame();
        ASSERT_EQ(Current(), Scene::Logo) << "frame " << _machineFrame;
    }
    EXPECT_EQ(_presenter->CurrentStep(), static_cast<int>(LogoStep::ChangeScene));
    Frame();
    EXPECT_EQ(_machineFrame, 49);
    EXPECT_EQ(Current(), Scene::Title);
    EXPECT_EQ(SceneManager::Instance()->PrevScene(), Scene::Logo);
    EXPECT_EQ(_presenter->CurrentStep(), static_cast<int>(LogoStep::Wait));
    Frame();
    EXPECT_EQ(_presenter->CurrentStep(), static_cast<int>(LogoStep::Wait)) << "the machine idles at Wait";
    EXPECT_EQ(FillAlpha(), 1.0f);
    EXPECT_EQ(TrackingStateManager::Instance()->RequestIDFACalls(), 1);
    EXPECT_EQ(_audio->Count("CS_Voice_internal/001_System"), 1);
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "ロゴ ステップ 8 ChangeScene"));

    // The change without fade: the title arrives and the logo goes.
    ASSERT_TRUE(RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Title" && !Orvane::SceneBase::IsSceneChanging(); }));
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Logo").IsLoaded());
}

TEST_F(LogoPresenterTest, ATouchShortensTheSequenceByTheStepItLandsIn) {
    struct Case {
        const char* name;
        LogoStep touchIn;
        int framesIntoStep;  // frames the machine has run in the step before the click
        int framesToTitle;   // from the click's frame (0) to the frame that asks for the title
        bool cautionShown;
        int voices;
    };
    const Case cases[] = {
        // Steps 1-2: the next frame is opaque, the caution follows and fades in normally.
        {"during the logo's fade-in", LogoStep::FadeInLogo, 2, 25, true, 0},
        {"while the logo is held", LogoStep::Logo, 3, 25, true, 1},
        // Step 3: straight to the caution's fade-out, which ends at once; the caution is never shown.
        {"during the logo's fade-out", LogoStep::FadeOutLogo, 1, 1, false, 1},
        // Steps 4-7: the rest of the caution is skipped.
        {"during the caution's fade-in", LogoStep::FadeInCaution, 2, 1, true, 1},
        {"while the caution is held", LogoStep::Caution, 5, 1, true, 1},
        {"during the caution's fade-out", LogoStep::FadeOutCaution, 1, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (_presenter) {  // a fresh run of the program for each case
            TearDown();
            SetUp();
            _presenter = nullptr;
        }
        BootToFirstMachineFrame();
        RunToStep(c.touchIn, c.framesIntoStep - 1);
        InjectPress();
        Frame();  // the press; the machine runs its frame in the step
        ASSERT_EQ(_presenter->CurrentStep(), static_cast<int>(c.touchIn));
        InjectRelease();
        Frame();  // the click, then the machine
        int frames = 0;
        bool caution = CautionShown();
        EXPECT_EQ(FillAlpha(), 1.0f) << "the click's frame is opaque";
        while (Current() == Scene::Logo && frames < 100) {
            Frame();
            ++frames;
            caution = caution || CautionShown();
        }
        EXPECT_EQ(Current(), Scene::Title);
        EXPECT_EQ(frames, c.framesToTitle);
        EXPECT_EQ(caution, c.cautionShown);
        EXPECT_EQ(_audio->Count("CS_Voice_internal/001_System"), c.voices);
    }
}

TEST_F(LogoPresenterTest, ATouchAfterTheChangeAsksForTheTitleAgainAndTheSceneServiceRefusesIt) {
    BootToFirstMachineFrame();
    while (Current() == Scene::Logo) Frame();
    ASSERT_EQ(_presenter->CurrentStep(), static_cast<int>(LogoStep::Wait));
    InjectPress();
    Frame();
    InjectRelease();
    Frame();  // the click sets the step back to the caution's fade-out, which ends at once
    ASSERT_TRUE(_presenter) << "the logo still lives while the title loads";
    EXPECT_EQ(_presenter->CurrentStep(), static_cast<int>(LogoStep::ChangeScene));
    EXPECT_FALSE(Log().Contains("同一シーンには遷移できません：Title"));
    Frame();
    EXPECT_TRUE(Log().Contains(Sys::LogType::Log, "同一シーンには遷移できません：Title"));
    EXPECT_EQ(Current(), Scene::Title);
    EXPECT_EQ(SceneManager::Instance()->PrevScene(), Scene::Logo);
}

// A data folder without the shipped texts: the load's answer is not examined, the caution text's lookup raises,
// and the sequence ends there.
TEST_F(LogoPresenterTest, AMissingLocalTextEndsTheSequenceWithALogLineAndNoFurtherSteps) {
    if (MasterManager::Instance().IsLocalInitialized())
        GTEST_SKIP() << "the local texts were loaded by an earlier test of this process (they load once per run)";
    Engine::Application::SetStreamingAssetsPath((Temp().Path() / "empty-shipped-data").string());
    BootProgram();
    ASSERT_TRUE(RunUntil([this] { return Log().Contains("keyが存在しません。key = LOGO_CAUTION"); }, 10));
    EXPECT_TRUE(Log().Contains(Sys::LogType::Error, "UnhandledException in a task"));
    auto presenter = Orvane::Events::GetReference<LogoPresenter>();
    ASSERT_TRUE(presenter);
    StepSeconds(15);
    EXPECT_FALSE(presenter->IsMachineRunning());
    EXPECT_EQ(presenter->CurrentStep(), 0);
    EXPECT_EQ(TrackingStateManager::Instance()->RequestIDFACalls(), 0);
    EXPECT_EQ(SceneManager::Instance()->CurrentScene(), Scene::Logo);
    EXPECT_EQ(_audio->played.size(), 0u);
}

}  // namespace
