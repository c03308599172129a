/*
 * Drives the tapping view alone, frame by frame on the manual clock, and checks what its texts,
 * sprites, scales and streams show afterwards. A test normally calls InitializeView first, since
 * that creates the hearts, the balloon and the banners, then calls a setter or injects a pointer
 * event, steps, and reads the view's fields. Slots 0 to 63 are hearts and slot 64 is the balloon,
 * a numbering the placement and hit tests rely on. Time-based expectations assume the fixture's
 * step of 1/60 second, so six steps are 0.1 second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/common/ext/NumberExtensions.h"
#include "app/home/clicker/EffectConst.h"
#include "app/home/clicker/EffectManager.h"
#include "app/home/clicker/EffectScene.h"
#include "app/home/clicker/PowerUpConst.h"
#include "app/home/screen/HomePresenter.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "tests/app/home/clicker/ClickerViewFixture.h"

using ClickerViewSupport::ViewFixture;
using Engine::Vector2;
using Engine::Vector3;
using BattleState = BattleConst::BattleState;
using FeverState = LmrConst::FeverState;

namespace {

// Compares each component with a tolerance of 1e-4, for values that pass through transform
// arithmetic. A NaN in any component makes the comparison false, so it fails the test.
bool Near(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

}  // namespace

// Adds nothing to the fixture, so these tests run at its default screen size of 540 x 960 and with
// its seeded generator.
class ClickerViewTest : public ViewFixture {};

// ---- The Home scene and the start-up ---------------------------------------------------------------------------

TEST_F(ClickerViewTest, TheHomeSceneHoldsTheEffectRootTheCameraTheTapAreaAndTheView) {
    // Stays null when no root is called "Home", and the assertion after the loop then stops the
    // test before the reference is used.
    Engine::Ref<Engine::GameObject> root;
    for (auto& r : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (r->Name() == "Home") root = r;
    ASSERT_TRUE(root);
    auto scene = root->GetComponent<EffectScene>();
    ASSERT_TRUE(scene);
    // Exactly one component deriving from the scene base may sit on the root; adding a second
    // scene class to the same object fails here.
    EXPECT_EQ(root->GetComponents<Orvane::SceneBase>().size(), 1u);
    EXPECT_TRUE(root->GetComponentInChildren<ClickerPresenter>());
    EXPECT_TRUE(root->GetComponentInChildren<HomePresenter>());
    // The effect texts reached the effect manager: what it is given for a slot is what the scene's text shows.
    for (const auto& text : scene->_txtEffects) ASSERT_TRUE(text);
    // Ties the constant to index 1 of the scene's text list. Reordering the texts without changing
    // the constant would send effect texts to the wrong object.
    EffectManager::Instance()->SetEffectText(EffectConst::TextEffectBonus, "+12");
    EXPECT_EQ(scene->_txtEffects[1]->GetText(), "+12");

    EXPECT_EQ(_camera->GetGameObject().Parent(), root.Get());
    EXPECT_FLOAT_EQ(_camera->OrthographicSize(), HomeSetup::HomeCameraSize);
    ASSERT_TRUE(View()._evtTapArea);
    ASSERT_TRUE(View()._objBonusParent);
    // The tap area lies behind the bonus parent, whose hearts are at z 0.
    EXPECT_GT(View()._evtTapArea->GetTransform().Position().z, View()._objBonusParent->GetTransform().Position().z);
    // Faces 0 to 2 are the gauge stages and 3 and 4 alternate after a win, so fewer than five
    // sprites would put later tests out of range.
    EXPECT_GE(View()._sprFaces.size(), 5u);
    // The fever mask moves by this speed times the frame time, so at zero the bar would stay where
    // it is whatever the gauge says.
    EXPECT_GT(View()._go2Speed, 0);
}

TEST_F(ClickerViewTest, StartUpMakesTheHeartsTheBalloonAndOneBannerPerPowerUpOnce) {
    // A sound name is put in by hand first, so that finding it empty afterwards proves the
    // start-up cleared it.
    View()._btnFever->ClickSe = "se_click";
    InitializeView();
    Step();
    EXPECT_TRUE(View()._btnFever->ClickSe.empty());
    EXPECT_EQ(View()._txtStock->GetText(), DoubleExtensions::ToReadableString(1234));
    EXPECT_EQ(View()._txtPower->GetText(), "5");
    EXPECT_EQ(View()._txtDiff->GetColor().a, 0);

    // 64 hearts plus the balloon in the last place. The two lists run in parallel: index i of each
    // must be a component of the same object, which the address comparison below checks.
    ASSERT_EQ(View().BonusEvents().size(), 65u);
    ASSERT_EQ(View().BonusAnimes().size(), 65u);
    EXPECT_EQ(BonusParentChildren(), 65u);
    for (std::size_t i = 0; i < 65; ++i) {
        ASSERT_TRUE(View().BonusEvents()[i]) << i;
        ASSERT_TRUE(View().BonusAnimes()[i]) << i;
        EXPECT_EQ(&View().BonusEvents()[i]->GetGameObject(), &View().BonusAnimes()[i]->GetGameObject());
        EXPECT_EQ(View().BonusEvents()[i]->GetGameObject().Parent(), View()._objBonusParent.Get());
        EXPECT_FALSE(View().BonusEvents()[i]->GetGameObject().ActiveSelf()) << i;
    }
    // Only the balloon carries the icon child. Slot 63 is checked because it is the last heart,
    // where an off-by-one in the creation loop would show.
    EXPECT_TRUE(View().BonusEvents()[64]->GetTransform().Find(ClickerView::FluffyAdsIconName));
    EXPECT_FALSE(View().BonusEvents()[63]->GetTransform().Find(ClickerView::FluffyAdsIconName));

    // Equal counts together with a successful lookup of each id mean one banner per table entry,
    // with no extra or doubled ones.
    ASSERT_EQ(View().PowerUpBannerCount(), PowerUpConst::PowerUpMaster().size());
    for (const auto& [id, info] : PowerUpConst::PowerUpMaster()) {
        auto banner = View().PowerUpBanner(id);
        ASSERT_TRUE(banner) << id;
        EXPECT_EQ(banner->State(), PowerUpTextState::Hide);
        EXPECT_EQ(banner->_imgBase->GetColor(), PowerUpConst::PowerUpColors[static_cast<std::size_t>(info.ColorType)]);
    }
}

// ---- Counters ----------------------------------------------------------------------------------------------------

TEST_F(ClickerViewTest, TheChangeTextShowsItsSignAndFadesOutInOneSecondWhileZeroHidesItAtOnce) {
    // Before the start-up the frames leave the authored colour alone; the start-up hides the text in it.
    Step(3);
    // Has to be read before InitializeView, which sets the alpha to 0. SetDiff must later bring
    // back exactly this colour.
    const Engine::Color authored = View()._txtDiff->GetColor();
    EXPECT_EQ(authored.a, 1);
    InitializeView();
    EXPECT_EQ(View()._txtDiff->GetColor().a, 0);
    View().SetDiff(-1500);
    // The sign is written separately and the number is formatted from its absolute value, so -1500
    // reads as "-" followed by the text for 1500.
    EXPECT_EQ(View()._txtDiff->GetText(), "-" + DoubleExtensions::ToReadableString(1500));
    EXPECT_EQ(View()._txtDiff->GetColor(), authored);
    StepSeconds(0.5);
    // The fade is linear over one second, so half a second leaves an alpha of 0.5. The tolerance
    // of 0.02 leaves room for one frame, which is 1/60 or about 0.017.
    EXPECT_NEAR(View()._txtDiff->GetColor().a, 0.5f, 0.02f);
    StepSeconds(0.6);
    // 1.1 seconds have passed, more than the fade lasts, and the alpha must rest at exactly 0
    // instead of running below it.
    EXPECT_EQ(View()._txtDiff->GetColor().a, 0);

    View().SetDiff(2500);
    EXPECT_EQ(View()._txtDiff->GetText(), "+" + DoubleExtensions::ToReadableString(2500));
    // Zero only hides the text. The string of the previous change stays in place, so the alpha,
    // not the text, tells whether a change is on show.
    View().SetDiff(0);
    EXPECT_EQ(View()._txtDiff->GetColor().a, 0);
    EXPECT_EQ(View()._txtDiff->GetText(), "+" + DoubleExtensions::ToReadableString(2500));
}

TEST_F(ClickerViewTest, AStockIconPulseIsNotRestartedByASecondChange) {
    InitializeView();
    View().SetDiff(100);
    // The pulse starts at 1.2 and loses 1 per second: 0.1 second later it stands at 1.1, and after
    // 0.2 second it is over.
    EXPECT_FLOAT_EQ(View().StockIconScale(), 1.2f);
    Step(6);  // 0.1 s
    EXPECT_NEAR(View().StockIconScale(), 1.1f, 1e-4f);
    // A change in the middle of a pulse leaves the scale at 1.1. Restarting it would jump back to
    // 1.2 and make the icon flicker under rapid tapping.
    View().SetDiff(100);
    EXPECT_NEAR(View().StockIconScale(), 1.1f, 1e-4f);
    Step();
    const float s = View().StockIconScale();
    // The scale kept by the view reaches the icon's transform during a frame, uniformly on all
    // three axes, so one step comes before the comparison.
    EXPECT_TRUE(Near(View()._imgStockIcon->GetTransform().LocalScale(), {s, s, s}));
    StepSeconds(0.2);
    // The scale stops at exactly 1. Only then does a further change start a new pulse, as the last
    // lines of the test show.
    EXPECT_EQ(View().StockIconScale(), 1);
    EXPECT_TRUE(Near(View()._imgStockIcon->GetTransform().LocalScale(), {1, 1, 1}));
    View().SetDiff(100);
    EXPECT_FLOAT_EQ(View().StockIconScale(), 1.2f);
}

TEST_F(ClickerViewTest, TheEventCounterShowsOnlyDuringAnEvent) {
    InitializeView(0, false, 7);
    EXPECT_FALSE(View()._eventPointContainer->ActiveSelf());
    // Outside an event the setter has no effect: the text is neither the 7 given at start-up nor
    // the 40 given here, and the icon does not pulse.
    View().SetEventPoint(40);
    EXPECT_EQ(View()._txtEventPoint->GetText(), "0");
    EXPECT_EQ(View().EventIconScale(), 1);

    View().SetActiveEventPoint(true);
    EXPECT_TRUE(View()._eventPointContainer->ActiveSelf());
    View().SetEventPoint(123456);
    EXPECT_EQ(View()._txtEventPoint->GetText(), "123456");
    EXPECT_FLOAT_EQ(View().EventIconScale(), 1.2f);
}

// ---- Fever gauge -------------------------------------------------------------------------------------------------

TEST_F(ClickerViewTest, TheFeverGaugeShowsItsFaceByTheTwoStagesAndEnablesTheButtonOnlyWhenFull) {
    InitializeView();
    struct Case {
        float gauge;
        std::size_t face;
        bool enabled;
    };
    // The limits 30 and 61 still belong to the lower stage, so the face changes at 31 and 62. The
    // button needs the full 100: 99 already shows the last face but leaves it disabled.
    for (const Case& c : {Case{0, 0, false}, Case{30, 0, false}, Case{31, 1, false}, Case{61, 1, false},
                          Case{62, 2, false}, Case{99, 2, false}, Case{100, 2, true}}) {
        View().SetFeverGage(c.gauge);
        EXPECT_EQ(View()._imgFace->GetSprite(), View()._sprFaces[c.face]) << c.gauge;
        EXPECT_EQ(View()._btnFever->Interactable(), c.enabled) << c.gauge;
        EXPECT_FLOAT_EQ(View()._imgCircleGage->FillAmount(), c.gauge / 100) << c.gauge;
        // The target is the mask's local x: -268 is an empty gauge and 0 a full one. A gauge of 50
        // gives 268 x 0.5 - 268 = -134.
        EXPECT_FLOAT_EQ(View().FeverGageTarget().x, 268 * (c.gauge / 100) - 268) << c.gauge;
    }
}

TEST_F(ClickerViewTest, TheFeverBarSlidesItsMaskAtItsSpeedWhileTheBarStaysInPlace) {
    InitializeView();
    Step();
    auto& mask = View()._mskFeverGage->GetTransform();
    auto& bar = View()._imgFeverGage->GetTransform();
    EXPECT_FLOAT_EQ(mask.LocalPosition().x, -268);
    // Taken while the gauge is empty, to compare with the bar's place on the screen once the mask
    // has moved.
    const Engine::Rect barBefore = View()._imgFeverGage->GetRectTransform().ScreenRect();

    View().SetFeverGage(50);
    EXPECT_FLOAT_EQ(View().FeverGageTarget().x, -134);
    Step();
    // One frame covers a sixtieth of the speed per second, starting from the empty position.
    EXPECT_NEAR(mask.LocalPosition().x, -268 + View()._go2Speed / 60, 1e-3f);
    // The bar's local x is kept at the negative of the mask's. The two cancel out, so the bar
    // stands still on the screen while the mask travels; moving one without the other would drag
    // the picture along.
    EXPECT_NEAR(bar.LocalPosition().x, 268 - View()._go2Speed / 60, 1e-3f);
    StepSeconds(1);
    // The mask lands exactly on its target without overshooting. It has about 61 frames for 134
    // units, so a _go2Speed much below 132 would make this fail.
    EXPECT_FLOAT_EQ(mask.LocalPosition().x, -134);
    EXPECT_FLOAT_EQ(bar.LocalPosition().x, 134);

    // The bar did not move on the screen; the mask shows its left half.
    Engine::Canvas::ForceUpdateCanvases();
    const Engine::Rect barAfter = View()._imgFeverGage->GetRectTransform().ScreenRect();
    EXPECT_NEAR(barAfter.x, barBefore.x, 0.01f);
    const Engine::Rect shown = View()._mskFeverGage->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    // Width of the overlap of the two rectangles: the smaller right edge minus the larger left
    // edge. Divided by the bar's width it must equal the gauge, 0.5 here.
    const float visible = std::min(shown.XMax(), barAfter.XMax()) - std::max(shown.x, barAfter.x);
    EXPECT_NEAR(visible / barAfter.width, 0.5f, 1e-3f);
}

TEST_F(ClickerViewTest, TheFeverButtonPulsesInMaxAndRunAndItsClickHidesTheFullEffect) {
    // Starts with a full gauge because the button is interactable only then; with less, the
    // injected click further down would not count.
    InitializeView(100);
    int clicks = 0;
    _subscriptions.push_back(View().OnFeverClick().Subscribe([&] { ++clicks; }));
    auto& button = View()._btnFever->GetTransform();

    View().SetFeverGageAnime(FeverState::Max);
    EXPECT_TRUE(View()._objFullEffect->ActiveSelf());
    StepSeconds(0.1);  // sin(10 t) > 0 for t in (0, 0.31)
    EXPECT_GT(button.LocalScale().x, 1.0f);
    // The glow takes the same scale as the button, so the two pulse together.
    EXPECT_EQ(View()._imgFeverGlow->GetTransform().LocalScale(), button.LocalScale());

    // A click on the button (press and release over it).
    Engine::Canvas::ForceUpdateCanvases();
    const Engine::Rect r = View()._btnFever->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // Press and release get a frame each, so the input is seen as going down and then up over the
    // same button.
    Engine::Input::InjectPress(0, centre);
    Step();
    Engine::Input::InjectRelease(0, centre);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(View()._objFullEffect->ActiveSelf());

    // The full effect belongs to Max alone; entering Run must not bring it back after the click
    // has hidden it.
    View().SetFeverGageAnime(FeverState::Run);
    EXPECT_FALSE(View()._objFullEffect->ActiveSelf());
    View().SetFeverGageAnime(FeverState::Charging);
    // Leaving the pulsing states resets both scales within the call, before any frame runs. The
    // five steps that follow check that the pulse has really stopped.
    EXPECT_EQ(button.LocalScale(), Vector3::One());
    EXPECT_EQ(View()._imgFeverGlow->GetTransform().LocalScale(), Vector3::One());
    Step(5);
    EXPECT_EQ(button.LocalScale(), Vector3::One());
}

// ---- Battle ------------------------------------------------------------------------------------------------------

TEST_F(ClickerViewTest, TheBattleGaugeShowsWhatIsLeftItsFaceAndItsFill) {
    InitializeView();
    struct Case {
        double max, gauge;
        std::size_t face;
        float fill;
    };
    // The stages are the single-precision 0.3 and 0.61: 61 of 100 is not past 100 x 0.61f.
    for (const Case& c : {Case{100, 0, 0, 0}, Case{100, 30, 0, 0.3f}, Case{100, 31, 1, 0.31f}, Case{100, 61, 1, 0.61f},
                          Case{100, 62, 2, 0.62f}, Case{100, 100, 2, 1}, Case{0, 0, 0, 0}}) {
        // The maximum is read from the shared play record, not passed to the view. The fixture's
        // TearDown sets it back to 1, so the values here do not reach other tests.
        PlayRecord().BattleGageMax = c.max;
        View().SetBattleGage(c.gauge);
        // The text counts down while the fill counts up: with 31 of 100 it shows 69 and the fill
        // is 0.31. A maximum of 0 must give a fill of 0, not the result of 0 / 0.
        EXPECT_EQ(View()._txtBattleRest->GetText(), DoubleExtensions::ToReadableString(c.max - c.gauge)) << c.gauge;
        EXPECT_EQ(View()._imgBattleFace->GetSprite(), View()._sprFaces[c.face]) << c.max << " " << c.gauge;
        EXPECT_FLOAT_EQ(View()._imgBattleGage->FillAmount(), c.fill) << c.max << " " << c.gauge;
    }
    PlayRecord().BattleGageMax = 200;
    // The single-precision constant is widened to double before multiplying: 200 x 0.3f is about
    // 60.0000024. Expecting 200 * 0.3 would fail at double precision.
    EXPECT_DOUBLE_EQ(ClickerView::BattleGageLv1(), 200 * static_cast<double>(0.3f));
    EXPECT_DOUBLE_EQ(ClickerView::BattleGageLv2(), 200 * static_cast<double>(0.61f));

    // The two-argument form takes the level first and the gauge second; 50 of the maximum of 200
    // gives a fill of 0.25.
    View().SetBattleGage(12, 50);
    EXPECT_EQ(View()._txtBattleLv->GetText(), "本日のDorsenLv:12");
    EXPECT_FLOAT_EQ(View()._imgBattleGage->FillAmount(), 0.25f);
    View().SetBattleSec(12.345f);
    EXPECT_EQ(View()._txtBattleSec->GetText(), "TIME:12.3");
    // A remaining time below zero is shown as 0.0, so a frame that overruns the end does not put a
    // negative time on the screen.
    View().SetBattleSec(-0.4f);
    EXPECT_EQ(View()._txtBattleSec->GetText(), "TIME:0.0");
}

TEST_F(ClickerViewTest, EachBattleStateShowsItsGroups) {
    InitializeView();
    struct Case {
        BattleState state;
        bool fever, battle, balloon;
    };
    // The battle gauge replaces the fever gauge in each state but None, and the balloon appears
    // only after a win. None comes last so that it has to undo what the battle states switched.
    for (const Case& c : {Case{BattleState::Battling, false, true, false}, Case{BattleState::ResultWin, false, true, true},
                          Case{BattleState::ResultLose, false, true, false}, Case{BattleState::None, true, false, false}}) {
        View().SetBattleState(c.state);
        EXPECT_EQ(View()._objFeverGage->ActiveSelf(), c.fever) << static_cast<int>(c.state);
        EXPECT_EQ(View()._objBattleGage->ActiveSelf(), c.battle) << static_cast<int>(c.state);
        EXPECT_EQ(View()._objBalloon->ActiveSelf(), c.balloon) << static_cast<int>(c.state);
    }
}

TEST_F(ClickerViewTest, AfterAWinTheFacesAlternateAndNoMessageRepeatsTheOneBefore) {
    InitializeView();
    View().InitBattleGage(3);
    View().SetBattleState(BattleState::Battling);
    View().SetBattleState(BattleState::ResultWin);
    // Entering ResultWin shows face 3, and each ChangeFace then swaps between 3 and 4.
    EXPECT_EQ(View().LastFace(), 3);
    EXPECT_EQ(View()._imgBattleFace->GetSprite(), View()._sprFaces[3]);
    View().ChangeFace();
    EXPECT_EQ(View()._imgBattleFace->GetSprite(), View()._sprFaces[4]);
    View().ChangeFace();
    EXPECT_EQ(View()._imgBattleFace->GetSprite(), View()._sprFaces[3]);
    // The win face stays whatever the gauge does, until the next battle starts.
    View().SetBattleGage(0);
    EXPECT_EQ(View()._imgBattleFace->GetSprite(), View()._sprFaces[3]);
    // Being told the same state again is not a new win.
    View().SetBattleState(BattleState::ResultWin);
    EXPECT_EQ(View().LastFace(), 3);

    std::vector<int> seen(BattleConst::MsgBattleWin.size(), 0);
    int previous = View().LastMsg();
    // 300 draws let every message come up at least once, which the counts check after the loop.
    // The fixture seeds the generator, so the sequence is the same on each run.
    for (int i = 0; i < 300; ++i) {
        View().ChangeFace();
        const int msg = View().LastMsg();
        ASSERT_NE(msg, previous) << "overkill " << i;
        ASSERT_GE(msg, 0);
        ASSERT_LT(msg, static_cast<int>(seen.size()));
        ++seen[static_cast<std::size_t>(msg)];
        std::string expected(BattleConst::MsgBattleWin[static_cast<std::size_t>(msg)]);
        // A '^' in a message stands for a line break, and the balloon's text must hold the real
        // newline.
        std::replace(expected.begin(), expected.end(), '^', '\n');
        ASSERT_EQ(View()._txtBalloon->GetText(), expected);
        previous = msg;
    }
    for (int n : seen) EXPECT_GT(n, 0);

    // Preparing the next battle clears the remembered face and message and puts the gauge face
    // back, ending the hold the win had on it.
    View().InitBattleGage(4);
    EXPECT_EQ(View().LastFace(), 0);
    EXPECT_EQ(View().LastMsg(), 0);
    EXPECT_EQ(View()._imgBattleFace->GetSprite(), View()._sprFaces[0]);
    EXPECT_EQ(View()._txtBattleLv->GetText(), "本日のDorsenLv:4");
}

TEST_F(ClickerViewTest, FlyingHeartsArePooledAndHeadForTheBattleFace) {
    InitializeView();
    View().SetBattleState(BattleState::Battling);
    const std::size_t before = BonusParentChildren();
    View().AddHurro({-1, 2, 0});
    View().AddHurro({1, 2, 0});
    ASSERT_EQ(View().Hurros().size(), 2u);
    // New flying hearts go under the same parent as the bonus hearts, so they raise its child
    // count above the 65 made at start-up.
    EXPECT_EQ(BonusParentChildren(), before + 2);
    StepSeconds(4);
    // Both arrived at the battle face and switched themselves off; the next launches reuse them.
    Engine::Canvas::ForceUpdateCanvases();
    const Vector3 face = View()._imgBattleFace->GetTransform().Position();
    for (const auto& h : View().Hurros()) {
        EXPECT_FALSE(h->GetGameObject().ActiveSelf());
        // Arrival is measured in x and y only; the depths of the heart and the face play no part.
        EXPECT_LT(Vector2::Distance(h->GetTransform().Position().XY(), face.XY()), BattleHurro::DistGoal);
    }
    // Two launches use up the two idle objects, so the pool stays at 2. The third finds none free
    // and makes the pool grow to 3.
    View().AddHurro({0, 0, 0});
    View().AddHurro({0, 0, 0});
    EXPECT_EQ(View().Hurros().size(), 2u);
    View().AddHurro({0, 0, 0});
    EXPECT_EQ(View().Hurros().size(), 3u);
}

// ---- Banners -----------------------------------------------------------------------------------------------------

TEST_F(ClickerViewTest, ABannerForAnIdWithoutOneNeedsABannerColour) {
    InitializeView();
    const std::size_t banners = View().PowerUpBannerCount();
    struct Case {
        int id, colour;
        bool made;
    };
    // None of these ids has a banner yet. Colours -1 and 3 are refused with one error line and no
    // banner, while 2 creates one. The log is cleared per case so that each count stands alone.
    for (const Case& c : {Case{80099, -1, false}, Case{80098, 3, false}, Case{80097, 2, true}}) {
        Log().Clear();
        View().ShowPowerUp(c.id, true, 10, "x3", c.colour);
        EXPECT_EQ(static_cast<bool>(View().PowerUpBanner(c.id)), c.made) << c.id;
        EXPECT_EQ(Log().Count(Sys::LogType::Error), c.made ? 0 : 1) << c.id;
    }
    EXPECT_EQ(View().PowerUpBannerCount(), banners + 1);
    EXPECT_EQ(View().PowerUpBanner(80097)->_imgBase->GetColor(), PowerUpConst::PowerUpColors[2]);

    // A banner of the table takes any colour index: it exists since start-up.
    View().ShowPowerUp(PowerUpConst::PowerUpFever, true, 30, "fever", -1);
    EXPECT_EQ(View().PowerUpBanner(PowerUpConst::PowerUpFever)->_txtPowerUp->GetText(), "fever");
    EXPECT_EQ(View().PowerUpBannerCount(), banners + 1);
}

TEST_F(ClickerViewTest, ABannerShownInTheFrameItWasMadeSlidesIn) {
    // The presenter's first power-up items replay as it subscribes, in the start-up's own frame.
    InitializeView();
    View().ShowPowerUp(PowerUpConst::PowerUpFever, true, 30, "fever", 0);
    // This id is not in the table, so its banner is both created and shown by this one call, which
    // is the harder case for the slide.
    View().ShowPowerUp(80097, true, 30, "new", 2);
    StepSeconds(1);
    for (int id : {PowerUpConst::PowerUpFever, 80097}) {
        auto banner = View().PowerUpBanner(id);
        EXPECT_EQ(banner->State(), PowerUpTextState::Show) << id;
        EXPECT_TRUE(banner->GetGameObject().ActiveSelf()) << id;
        // A local x of 0 is the banner's resting place, so the slide has finished and not merely
        // begun.
        EXPECT_FLOAT_EQ(banner->_objOffset->GetTransform().LocalPosition().x, 0) << id;
    }
    // Hiding takes time too: the object is switched off after the banner has gone, hence the
    // second of stepping before the check.
    View().ShowPowerUp(80097, false, 0, "", 2);
    StepSeconds(1);
    EXPECT_FALSE(View().PowerUpBanner(80097)->GetGameObject().ActiveSelf());
}

// ---- Bonus hearts, the balloon and the taps -------------------------------------------------------------------

TEST_F(ClickerViewTest, HeartsAndTheBalloonArePlacedWithTheirLevelsBaseScale) {
    InitializeView();
    View().SetBonusPos(7, 3, {1.5f, -2});
    View().ShowBonus(7, true);
    // The balloon calls take a slot but do not choose by it: slot 0 is passed here and the object
    // at index 64 is the one placed and shown.
    View().SetFluffyAdsPos(0, 6, {-2, 1});
    View().ShowFluffyAds(0, true);
    EXPECT_TRUE(Near(View().BonusAnimes()[7]->GetTransform().LocalPosition(), {1.5f, -2, 0}));
    // The base scale is level x 0.25 + 0.4, giving 1.15 for level 3 and 1.9 for the balloon's
    // level 6.
    EXPECT_FLOAT_EQ(View().BonusAnimes()[7]->_baseScale, 3 * 0.25f + 0.4f);
    EXPECT_TRUE(View().BonusEvents()[7]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Near(View().BonusAnimes()[64]->GetTransform().LocalPosition(), {-2, 1, 0}));
    EXPECT_FLOAT_EQ(View().BonusAnimes()[64]->_baseScale, 6 * 0.25f + 0.4f);
    EXPECT_TRUE(View().BonusEvents()[64]->GetGameObject().ActiveSelf());

    // Hides the hearts only. The balloon stays up until ShowFluffyAds is called with false.
    View().HideBonusAll();
    EXPECT_FALSE(View().BonusEvents()[7]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(View().BonusEvents()[64]->GetGameObject().ActiveSelf());
    View().ShowFluffyAds(64, false);
    EXPECT_FALSE(View().BonusEvents()[64]->GetGameObject().ActiveSelf());

    // A slot outside the hearts is refused with a log line and touches nothing.
    Log().Clear();
    // Index 64 exists in the list but is the balloon, so the heart calls accept 0 to 63 only. The
    // balloon was hidden just above, so its staying hidden proves this call did not reach it.
    View().ShowBonus(64, true);
    View().ShowBonus(-1, true);
    View().SetBonusPos(100, 1, {0, 0});
    EXPECT_EQ(Log().Count(Sys::LogType::Error), 3);
    EXPECT_FALSE(View().BonusEvents()[64]->GetGameObject().ActiveSelf());
}

TEST_F(ClickerViewTest, APressOnAHeartIsOneHitOfItsOwn) {
    InitializeView();
    RecordHits();
    PlaceHeart(5, {-1, 0}, 2);
    Step();
    // Counted before the press and again at the end: taking hits must not leave additional objects
    // under the parent.
    const std::size_t objects = BonusParentChildren();
    const Vector2 p = ScreenOfSlot(5);
    Engine::Input::InjectPress(1, p);
    Step();
    ASSERT_EQ(HitSlots(), std::vector<std::int32_t>{5});
    EXPECT_EQ(_hits[0].Position, p);
    // The tap area behind the heart saw nothing.
    EXPECT_EQ(_screenTaps, 0);
    // A scale of 1 means the tap pulse did not start; it belongs to presses on the tap area, not
    // on hearts.
    EXPECT_EQ(View().TapIconScale(), 1);
    // Held and moved about on the heart: still one hit; a second press is a second hit.
    Engine::Input::InjectMove(1, p + Vector2{2, 1});
    Step(3);
    Engine::Input::InjectRelease(1, p);
    Step();
    Engine::Input::InjectPress(1, p);
    Step();
    Engine::Input::InjectRelease(1, p);
    Step();
    EXPECT_EQ(HitSlots(), (std::vector<std::int32_t>{5, 5}));
    EXPECT_EQ(BonusParentChildren(), objects);
}

TEST_F(ClickerViewTest, AFingerSweptAcrossThreeHeartsHitsEachOnce) {
    InitializeView();
    RecordHits();
    PlaceHeart(0, {-1.5f, 0});
    PlaceHeart(1, {0, 0});
    PlaceHeart(2, {1.5f, 0});
    Step();
    const std::size_t objects = BonusParentChildren();
    // The press lands on the tap area, left of the hearts; the finger then slides right across them.
    const Vector2 start = ScreenOf({-2.8f, 0, 0});
    const Vector2 end = ScreenOf({2.8f, 0, 0});
    Engine::Input::InjectPress(2, start);
    Step();
    // The tap counts on the press itself. The count is still 1 after the whole sweep, so moving
    // and releasing add no further taps.
    EXPECT_EQ(_screenTaps, 1);
    EXPECT_GT(View().TapIconScale(), 1.15f);  // the pulse began with the press and runs
    ASSERT_NE(View().ScreenEventData(), nullptr);
    // The 5.6 world units are split into 40 moves of 0.14, one per frame, so the pointer is seen
    // on each heart on its way.
    for (int k = 1; k <= 40; ++k) {
        Engine::Input::InjectMove(2, start + (end - start) * (static_cast<float>(k) / 40));
        Step();
    }
    Engine::Input::InjectRelease(2, end);
    Step();
    EXPECT_EQ(HitSlots(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(_screenTaps, 1);
    EXPECT_EQ(BonusParentChildren(), objects);

    // The event data of the last tap is kept after the release until this call drops it.
    View().ClearScreenEvent();
    EXPECT_EQ(View().ScreenEventData(), nullptr);
}

TEST_F(ClickerViewTest, TheBalloonReportsItsHitsOnItsOwnStream) {
    InitializeView();
    RecordHits();
    View().SetFluffyAdsPos(64, 6, {1, 1});
    View().ShowFluffyAds(64, true);
    PlaceHeart(3, {-1, 1});
    Step();
    Engine::Input::InjectPress(1, ScreenOfSlot(64));
    Step();
    // The same pointer goes from the balloon to a heart without being released, so one touch can
    // hit both. RecordHits collects both streams in one list, where a balloon hit reported on both
    // would show up as a second 64.
    Engine::Input::InjectMove(1, ScreenOfSlot(3));
    Step();
    Engine::Input::InjectRelease(1, ScreenOfSlot(3));
    Step();
    ASSERT_EQ(HitSlots(), (std::vector<std::int32_t>{64, 3}));
}

TEST_F(ClickerViewTest, TheBalloonIconFollowsTheRewardItem) {
    InitializeView();
    auto coins = std::make_shared<Engine::Sprite>("icon_11001", 32, 32);
    // Registered under the path from the fixture's resource table, so the icon lookup for item
    // 11002 ends at this very sprite and can be compared by pointer later.
    Engine::Resources::RegisterAsset("icon_11001", [coins] { return std::shared_ptr<Engine::Asset>(coins); });
    auto icon = View().BonusEvents()[64]->GetTransform().Find(ClickerView::FluffyAdsIconName);
    ASSERT_TRUE(icon);
    auto renderer = icon->GetGameObject().GetComponent<Engine::SpriteRenderer>();
    struct Case {
        int item;
        const char* sprite;  // null: none
        Vector3 scale, position;
    };
    // The order matters: 12001 follows an item that has a picture, so finding no sprite proves the
    // old one was removed. 99999 has no picture either and gets the same scale and position as
    // 11002.
    for (const Case& c : {Case{10001, "bonus", {0.7f, 0.7f, 0}, {0, -0.05f, 0.2f}},
                          Case{11002, "icon_11001", {1, 1, 0}, {0, 0, 0.2f}},
                          Case{12001, nullptr, {0.6f, 0.6f, 0.2f}, {0, 0, 0.2f}},
                          Case{99999, nullptr, {1, 1, 0}, {0, 0, 0.2f}}}) {
        auto task = View().ItemFluffyAds(c.item);
        MasterDataTest::Pump(task);
        if (c.sprite) {
            ASSERT_TRUE(renderer->GetSprite()) << c.item;
            EXPECT_EQ(renderer->GetSprite()->Name(), c.sprite);
        } else {
            EXPECT_FALSE(renderer->GetSprite()) << c.item;
        }
        EXPECT_TRUE(Near(icon->LocalScale(), c.scale)) << c.item;
        EXPECT_TRUE(Near(icon->LocalPosition(), c.position)) << c.item;
    }

    // Two items asked for one after the other: the later one shows, whichever icon loads first.
    auto first = View().ItemFluffyAds(10001);
    auto second = View().ItemFluffyAds(11002);
    MasterDataTest::Pump(first);
    MasterDataTest::Pump(second);
    EXPECT_EQ(renderer->GetSprite(), coins);
    EXPECT_TRUE(Near(icon->LocalScale(), {1, 1, 0}));
}

// ---- Queries -----------------------------------------------------------------------------------------------------

TEST_F(ClickerViewTest, TheEffectPointsAreTheAnchorsInWorldUnits) {
    InitializeView();
    Step();
    // Takes the world position of the pivot, the point the view's queries are expected to return
    // for each anchor.
    auto world = [](const Engine::Ref<Engine::RectTransform>& r) { return r->WorldPoint(r->Pivot()); };
    const Vector3 hero = world(View()._rctDorsen);
    // The power number appears half a unit above the hero's anchor, while the other two points sit
    // on theirs. Each has its z set to -1 whatever the anchor's own depth.
    EXPECT_TRUE(Near(View().PosPowerNum(), {hero.x, hero.y + 0.5f, -1}));
    const Vector3 stock = world(View()._rctStock);
    EXPECT_TRUE(Near(View().PosWaveHeart(), {stock.x, stock.y, -1}));
    const Vector3 autoAdd = world(View()._rctAuto);
    EXPECT_TRUE(Near(View().PosAutoAdd(), {autoAdd.x, autoAdd.y, -1}));
    // World units of the home camera: the stock counter is in the upper part of the view (with no tab open it
    // stands 351.5 canvas units, about 2.1 units, below its place at the top), above the hero.
    EXPECT_GT(stock.y, 2.5f);
    EXPECT_LT(stock.y, HomeSetup::HomeCameraSize);
    EXPECT_LT(hero.y, stock.y);
    // 270 is half of the fixture's screen width of 540, so the stock counter is centred
    // horizontally to within a pixel.
    EXPECT_NEAR(_camera->WorldToScreenPoint(stock).x, 270, 1);
}
