// The home screen drawn by the window backend (dummy video driver, software renderer): at scene ready against
// its reference picture, tests/app/home/screen/golden/home_screen.png (CLIENT_UPDATE_GOLDEN=1 rewrites it), and
// pictures of the open heroine tab and of the full view saved as artefacts of the build (artifacts/home/) for a
// person to look at.

#include <filesystem>
#include <memory>

#include "app/home/clicker/EffectManager.h"
#include "app/home/costume/TabCostumePresenter.h"
#include "app/home/costume/TabCostumeView.h"
#include "app/home/songs/TabSongPresenter.h"
#include "platform/window/WindowBackend.h"
#include "tests/app/home/screen/HomeScreenFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/WindowShots.h"

namespace {

using namespace HomeScreenTest;

class HomeScreenPictureTest : public HomeScreenFixture {
protected:
    void BootEngine() override {
        _backend = TestSupport::InstallHeadlessWindow(360, 640);
        HomeScreenFixture::BootEngine();
    }
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _backend.reset();
        HomeScreenFixture::TearDown();
    }
    void Save(const std::string& name) {
        std::filesystem::create_directories(HOME_TEST_ARTIFACTS);
        const auto path = std::filesystem::path(HOME_TEST_ARTIFACTS) / name;
        _backend->SaveScreenshot(path.string());
        EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    }
    std::shared_ptr<Engine::WindowBackend> _backend;
};

TEST_F(HomeScreenPictureTest, TheHomeScreenAtSceneReadyLooksLikeItsReference) {
    if (!_backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    SeedPlayer(123456);
    EnterHome();
    // What moves with the clock stands still: the model's income (its change text and charge ring).
    Presenter()._model->SetEnabled(false);
    View().SetDiff(0);
    View().SetAutoCharge(0.5f);
    // And the heroine's dance: the songs tab's first song takes over after her first loop, however many frames
    // the start-up took, so the songs stand still and she is back in her first loop.
    if (auto songs = Orvane::Events::GetReference<TabSongPresenter>(); songs && songs->_model)
        Engine::Object::Destroy(songs->_model.Get());
    Step();
    auto costume = Orvane::Events::GetReference<TabCostumePresenter>();
    ASSERT_TRUE(costume);
    auto view = Engine::Ref<TabCostumeView>(dynamic_cast<TabCostumeView*>(costume->_baseView.Get()));
    ASSERT_TRUE(view && view->_anmLumora);
    view->_anmLumora->AnimationState().SetAnimation(0, "animation_A1", true);
    // The particles (the tapping game's floating numbers) fade with the time since they came.
    if (auto effects = EffectManager::Instance()) effects->ShowAllEffect(false);
    Step();
    TestSupport::ExpectMatchesGolden(*_backend, TestSupport::SourceDir() / "tests/app/home/screen/golden/home_screen.png",
                                     Temp().Path() / "home_screen.png");
}

TEST_F(HomeScreenPictureTest, PicturesOfTheHeroineTabAndTheFullView) {
    if (!_backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    SeedPlayer();
    EnterHome();
    Save("home.png");
    Bar()->ChangeTab(LmrConst::TabLumora);
    StepSeconds(0.5);
    Save("tab_lumora.png");
    Bar()->ChangeTab(LmrConst::TabCostume);
    Step(2);
    Save("tab_costume.png");
    Tap(*HomeScreen()._btnAll);
    Step(2);
    Save("full_view.png");
}

}  // namespace
