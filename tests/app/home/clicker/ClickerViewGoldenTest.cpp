// The tapping view drawn by the window backend (dummy video driver, software renderer) in a set state, against
// its reference picture: tests/app/home/clicker/golden/clicker_view.png (CLIENT_UPDATE_GOLDEN=1 rewrites it).

#include <gtest/gtest.h>

#include <memory>

#include "app/home/clicker/PowerUpConst.h"
#include "platform/engine/PlayerLoop.h"
#include "platform/window/WindowBackend.h"
#include "tests/app/home/clicker/ClickerViewFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/WindowShots.h"

class ClickerViewGoldenTest : public ClickerViewSupport::ViewFixture {
protected:
    void BeforeBoot() override {
        _backend = TestSupport::InstallHeadlessWindow(360, 640);
    }
    void TearDown() override {
        Engine::PlayerLoop::SetBackend(nullptr);
        _backend.reset();
        ViewFixture::TearDown();
    }
    std::shared_ptr<Engine::WindowBackend> _backend;
};

TEST_F(ClickerViewGoldenTest, TheViewInASetStateLooksLikeItsReference) {
    if (!_backend->HasFont()) GTEST_SKIP() << "The default font is not installed";
    InitializeView(62);
    View().SetStock(98765);
    View().SetPower(25);
    View().SetAutoPow(1500);
    View().SetAutoCharge(0.4f);
    View().ShowPowerUp(PowerUpConst::PowerUpFever, true, 30, PowerUpConst::Find(PowerUpConst::PowerUpFever)->Description, 0);
    // Hearts of the five levels and the balloon with the hearts reward.
    const Engine::Vector2 hearts[] = {{-2.2f, 1.2f}, {-0.9f, 2.0f}, {0.4f, 0.6f}, {1.8f, 1.9f}, {-1.4f, -0.8f}};
    for (int lv = 1; lv <= 5; ++lv) PlaceHeart(lv - 1, hearts[lv - 1], lv);
    View().SetFluffyAdsPos(64, 6, {1.6f, -1.4f});
    View().ShowFluffyAds(64, true);
    auto icon = View().ItemFluffyAds(ClickerView::ItemHeart);
    MasterDataTest::Pump(icon);
    StepSeconds(1.5);  // the bar and the banner have slid in
    View().SetDiff(420);
    Step();
    TestSupport::ExpectMatchesGolden(*_backend, TestSupport::SourceDir() / "tests/app/home/clicker/golden/clicker_view.png",
                                     Temp().Path() / "clicker_view.png");
}
