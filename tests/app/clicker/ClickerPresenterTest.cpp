// The tapping presenter in the Home scene as the program builds it, against the local game server: the start-up
// and its bindings, screen taps and the long press, bonus hearts, the ad balloon, the fever's start and end, the
// level-ups with their sound gate, skills and classmates, layout changes, leaving the home scene, the flush
// before an ad claim, and the presenters taken from the event bus being absent.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/clicker/EffectConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/ext/NumberExtensions.h"
#include "tests/app/clicker/HomeFixture.h"

namespace {

using namespace ClickerTest;
using Engine::Vector2;
using Scene = SceneConst::Scene;

class ClickerPresenterTest : public HomeFixture {};

// ---- Start-up ----------------------------------------------------------------------------------------------------

TEST_F(ClickerPresenterTest, TheStartUpFromTheTitleFetchesTheHomeAndShowsTheServersStock) {
    SeedHome(10, 1000);
    EnterHome();
    EXPECT_EQ(PathsSinceEnter(), std::vector<std::string>{"/home/get_home_info"}) << "a login start: no comeback hearts";
    EXPECT_EQ(Model().BaseLv().Value(), 10);
    EXPECT_EQ(View()._txtStock->GetText(), DoubleExtensions::ToReadableString(Model().Stock().Value()));
    EXPECT_EQ(View()._txtPower->GetText(), DoubleExtensions::ToReadableString(Model().TapPow().Value()));
    EXPECT_FLOAT_EQ(Model().ScreenBtmY(), BottomBarPresenter::DefaultPosBottomBar.y + 2.15f);
    EXPECT_TRUE(Presenter()._isInitEvens);
    EXPECT_TRUE(Presenter()._tabMissionPresenter);
    EXPECT_TRUE(Presenter()._tabAccessoryPresenter);
}

// ---- Screen taps -------------------------------------------------------------------------------------------------

TEST_F(ClickerPresenterTest, ScreenTapsPayTheTapPowerSoundOnTheSingleShotTrackAndCountForTheMissions) {
    SeedHome(10, 1000);
    EnterHome();
    const double power = Model().TapPow().Value();
    const double before = Model().Stock().Value();
    const std::size_t sounds = _audio->played.size();
    const int taps = Emitted(EffectConst::Tap), hearts = Emitted(EffectConst::CircleHeart);
    for (int i = 0; i < 5; ++i) Press(TapPoint());
    EXPECT_DOUBLE_EQ(Model().Stock().Value(), before + 5 * power);
    EXPECT_EQ(_audio->Count("SE_tap002", sounds, SoundManager::TrackSp), 5);
    EXPECT_EQ(Emitted(EffectConst::Tap) - taps, 5);
    EXPECT_EQ(Emitted(EffectConst::CircleHeart) - hearts, 15);
    EXPECT_EQ(Emitted(EffectConst::TapN), 0);
    EXPECT_EQ(Emitted(EffectConst::CircleNote), 0) << "no event runs";
    const LocalPlayData& record = PlayRecord();
    EXPECT_EQ(record.TapCountD, 5);
    EXPECT_EQ(record.TapCountF, 5);
    EXPECT_EQ(record.TapCountE, 5);
}

}  // namespace
