// The tutorial in the Home scene on the manual clock: the first run as the home screen plays it over its own
// targets (the heroine's touch area, the bar's heroine button, the heroine tab's level-up button), and plays over
// lists of the test's own for a player past the first run (the touch area, two target buttons with canvas
// groups). Beside them other active buttons with and without a canvas group and an inactive one; the tapping
// presenter's stock raised by the test; the help pages answered through the dialog helper.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/common/services/AdjustConst.h"
#include "app/common/ui/CommonDialog.h"
#include "app/home/bar/BottomBarPresenter.h"
#include "app/home/clicker/ClickerView.h"
#include "app/home/clicker/EffectScene.h"
#include "app/home/lumora/TabLumoraPresenter.h"
#include "app/home/screen/HomePresenter.h"
#include "app/home/settings/SettingDialogView.h"
#include "app/home/tutorial/TutorialSetup.h"
#include "content/settings/BuildSettings.h"
#include "platform/engine/Find.h"
#include "platform/engine/Physics2D.h"
#include "tests/app/home/help/HelpFixture.h"

namespace HelpTest {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Objects = std::vector<Ref<GameObject>>;
using IdList = std::vector<std::int32_t>;

struct PressButton {
    Ref<CommonButton> button;
    int clicks = 0;
};

class TutorialTest : public HelpFixture {
protected:
    void SetUp() override {
        HelpFixture::SetUp();
        if (HasFatalFailure()) return;
        _touchArea = Presenter()._view->_evtTapArea;
        ASSERT_TRUE(_touchArea);
        auto canvas = Engine::UI::MakeCanvas("TutorialTargets", 30);
        _menu = MakeButton(canvas, "Menu", -325, -60, true);
        _lvUp = MakeButton(canvas, "LvUp", 245, 530, true);
        _other = MakeButton(canvas, "Other", -300, 700, true);
        _plain = MakeButton(canvas, "Plain", 300, 700, false);
        _inactive = MakeButton(canvas, "Inactive", 0, 800, true);
        _inactive->button->GetGameObject().SetActive(false);
        // A first run: the home screen has made the presenter and plays group 1001; past it the test makes one.
        GameObject* root = nullptr;
        if (auto scene = Engine::FindObjectOfType<EffectScene>()) root = &scene->GetGameObject();
        if (PlayerLevel() < 2) {
            _tutorial = Orvane::Events::GetReference<TutorialPresenter>();
        } else {
            _tutorial = TutorialSetup::EnsurePresenter(root);
        }
        ASSERT_TRUE(_tutorial);
        Step(2);
        ASSERT_TRUE(_tutorial->IsInitialized());
    }

    std::unique_ptr<PressButton> MakeButton(Engine::Ref<Engine::Canvas> canvas, const std::string& name, float x,
                                            float y, bool withGroup) {
        auto image = Engine::UI::MakeImage(canvas, name, Engine::UI::Place::Center(240, 100, x, y));
        if (withGroup) image->GetGameObject().AddComponent<Engine::CanvasGroup>();
        auto target = std::make_unique<PressButton>();
        target->button = image->GetGameObject().AddComponent<CommonButton>();
        PressButton* raw = target.get();
        target->button->OnClickAsObservable().Subscribe([raw] { ++raw->clicks; }).AddTo(image->GetGameObject());
        return target;
    }
    static Ref<Engine::CanvasGroup> Group(const PressButton& b) { return b.button->GetComponent<Engine::CanvasGroup>(); }
    Ref<Engine::BoxCollider2D> TouchCollider() const { return _touchArea->GetComponent<Engine::BoxCollider2D>(); }

    // The group's targets: the touch area for the heart steps and the help steps, the two buttons between.
    Objects Targets() const {
        Objects list(3, _touchArea->GameObjectRef());
        list.push_back(_menu->button->GameObjectRef());
        list.push_back(_lvUp->button->GameObjectRef());
        for (int i = 0; i < 6; ++i) list.push_back(_touchArea->GameObjectRef());
        return list;
    }

    static Ref<HomePresenter> Home() { return Orvane::Events::GetReference<HomePresenter>(); }
    // The home screen's targets of the button steps: the bar's heroine button and the heroine tab's level-up.
    static Ref<CommonButton> HeroineButton() {
        return Orvane::Events::GetReference<BottomBarPresenter>()->_view->_btns[LmrConst::TabLumora];
    }
    static Ref<CommonButton> LevelUpButton() {
        auto tab = Orvane::Events::GetReference<TabLumoraPresenter>();
        return Ref<TabLumoraView>(dynamic_cast<TabLumoraView*>(tab->_baseView.Get()))->_btnLvUp;
    }

    TutorialModel& Model() { return *_tutorial->_tutorialModel; }
    TutorialView& Overlay() { return *_tutorial->_tutorialView; }
    TutorialDescriptionView& Balloon() { return *Overlay()._tutorialDescriptionView; }
    std::int32_t Current() { return Model().TutorialQueue().empty() ? 0 : Model().TutorialQueue().front(); }
    std::size_t Left() { return Model().TutorialQueue().size(); }
    bool OverlayShown() { return Overlay()._tutorialCanvasGroup->Alpha() == 1; }
    bool OverlayBlocks() { return Overlay()._tutorialCanvasGroup->BlocksRaycasts(); }
    bool BalloonShown() { return Balloon()._tutorialDescriptionRectTransform->GetGameObject().ActiveSelf(); }

    void ExpectBalloon(float y, float arrowX, bool top, const std::string& text) {
        ASSERT_TRUE(BalloonShown());
        EXPECT_EQ(Balloon()._tutorialDescriptionRectTransform->AnchoredPosition(), (Engine::Vector2{0, y}));
        EXPECT_EQ(Balloon()._tutorialDescription->GetText(), text);
        EXPECT_EQ(Balloon()._topArrow->ActiveSelf(), top);
        EXPECT_EQ(Balloon()._bottomArrow->ActiveSelf(), !top);
        const auto& arrow = top ? Balloon()._topArrow : Balloon()._bottomArrow;
        EXPECT_EQ(arrow->GetTransform().LocalPosition().x, arrowX);
    }
    // A tap on the overlay's screen button (away from the test's buttons).
    void TapScreen() { Press({540, 1500}); }
    // A touch on the sprite touch area as the event system delivers it (the overlay lies over it on the screen).
    void TouchSprite() {
        Engine::PointerEventData data;
        data.position = {540, 900};
        _touchArea->OnPointerDown(data);
        Step();
    }
    void RaiseStockTo(double hearts) {
        _model->AddStock(hearts - _model->Stock().Value());
        Step(2);
    }
    // Answers the current help page with its button; false when none opens.
    bool ClosePage() {
        if (!WaitForPage()) return false;
        const bool pressed = TestSupport::DialogTestHelper::Press<HelpDialogView>(Orvane::DialogButtonType::Decision);
        Step(2);
        return pressed;
    }
    // Ends the current step the way its target is meant to be used.
    void EndCurrentStep() {
        const auto* step = TutorialConst::FindById(Current());
        ASSERT_TRUE(step);
        if (step->ConditionType1 == TutorialConst::ConditionType::CollectHeart) return RaiseStockTo(100);
        switch (step->Target) {
            case TutorialConst::TargetType::SpriteEvent: return TapScreen();
            case TutorialConst::TargetType::CommonButton: return Tap(*(step->Id == 1104 ? _menu : _lvUp)->button);
            case TutorialConst::TargetType::HelpRead: ASSERT_TRUE(ClosePage()); return;
        }
    }
    // Every active button with a canvas group takes touches, every active touch area's collider is on.
    static void ExpectEverythingEnabled() {
        for (const auto& button : Engine::FindObjectsOfType<CommonButton>()) {
            if (auto group = button->GetComponent<Engine::CanvasGroup>()) {
                EXPECT_TRUE(group->BlocksRaycasts()) << button->GetGameObject().Name();
            }
        }
        for (const auto& sprite : Engine::FindObjectsOfType<SpriteEvent>()) {
            if (auto collider = sprite->GetComponent<Engine::BoxCollider2D>()) {
                EXPECT_TRUE(collider->Enabled()) << sprite->GetGameObject().Name();
            }
        }
    }
    void ExpectEndedHidden(const Tasks::Task<void>& play) {
        EXPECT_TRUE(play.IsCompleted());
        EXPECT_FALSE(OverlayShown());
        EXPECT_FALSE(OverlayBlocks());
        ExpectEverythingEnabled();
    }
    Tasks::Task<void> Play(Objects list) {
        auto play = _tutorial->TutorialPlay(TutorialConst::GroupFirst, std::move(list));
        Step();
        return play;
    }

    Ref<SpriteEvent> _touchArea;
    std::unique_ptr<PressButton> _menu, _lvUp, _other, _plain, _inactive;
    Ref<TutorialPresenter> _tutorial;
};

TEST_F(TutorialTest, TheTableHoldsElevenStepsOfGroup1001InOrder) {
    IdList ids, keys;
    for (const auto& [key, row] : TutorialConst::TutorialLogMaster()) {
        keys.push_back(key);
        ids.push_back(row.Id);
        EXPECT_EQ(row.GroupId, 1001);
    }
    EXPECT_EQ(keys, (IdList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(ids, (IdList{1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111}));
    EXPECT_EQ(TutorialConst::FindById(1111)->NextId, 0);
    EXPECT_EQ(TutorialConst::FindById(1103)->Condition1, "100");
    EXPECT_TRUE(TutorialConst::FindById(1105)->IsUseLongPress);
}

TEST_F(TutorialTest, Group1001LeadsThePlayerThroughItsElevenSteps) {
    // The home screen plays it over its own targets.
    EXPECT_EQ(Model().CurrenTtutorialId(), 1001);
    EXPECT_EQ(_tutorial->GetGameObject().Parent(), Home()->_tutorialParent.Get());
    auto homeGroup = [](const Engine::Component& c) { return c.GetComponent<Engine::CanvasGroup>(); };

    // 1101 and 1102: the overlay blocks, the tap area and the balloon show; the screen button or the sprite ends
    // the step. Only the touch area and the screen button take touches.
    ASSERT_EQ(Current(), 1101);
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(OverlayBlocks());
    EXPECT_TRUE(Overlay()._tapAreaObj->ActiveSelf());
    ExpectBalloon(290, -200, false, TutorialConst::FindById(1101)->Text);
    EXPECT_TRUE(TouchCollider()->Enabled());
    EXPECT_TRUE(Overlay().ScreenButtonCanvasGroup()->BlocksRaycasts());
    EXPECT_FALSE(homeGroup(*HeroineButton())->BlocksRaycasts()) << "the home screen's buttons are locked";
    EXPECT_FALSE(homeGroup(*Home()->_view->_btnMenu)->BlocksRaycasts());
    TapScreen();
    ASSERT_EQ(Current(), 1102);
    // Each step locks again, the buttons made since among them.
    for (const auto* b : {_menu.get(), _lvUp.get(), _other.get()}) EXPECT_FALSE(Group(*b)->BlocksRaycasts());
    EXPECT_TRUE(Group(*_inactive)->BlocksRaycasts());  // inactive objects are left alone
    ExpectBalloon(290, -200, false, TutorialConst::FindById(1102)->Text);
    TouchSprite();
    ASSERT_EQ(Current(), 1103);

    // 1103: the overlay lets touches through, no balloon; the screen button does nothing; 100 hearts end it.
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(OverlayBlocks());
    EXPECT_TRUE(Overlay()._tapAreaObj->ActiveSelf());
    EXPECT_FALSE(BalloonShown());
    TapScreen();
    TouchSprite();
    RaiseStockTo(99);
    EXPECT_EQ(Current(), 1103);
    RaiseStockTo(100);
    ASSERT_EQ(Current(), 1104);

    // 1104: only the bar's heroine button reacts (a button without a canvas group is left alone); it opens her tab.
    EXPECT_TRUE(OverlayBlocks());
    EXPECT_FALSE(Overlay()._tapAreaObj->ActiveSelf());
    ExpectBalloon(220, -325, false, TutorialConst::FindById(1104)->Text);
    EXPECT_FALSE(TouchCollider()->Enabled());
    Tap(*_other->button);
    Tap(*_plain->button);
    EXPECT_EQ(_other->clicks, 0);
    EXPECT_EQ(_plain->clicks, 1);
    Tap(*Home()->_view->_btnMenu);
    EXPECT_FALSE(CommonDialog::IsOpen<SettingDialogView>()) << "the menu button is locked";
    EXPECT_EQ(Current(), 1104);
    TapScreen();  // the screen button is not the target's
    EXPECT_EQ(Current(), 1104);
    auto bar = Orvane::Events::GetReference<BottomBarPresenter>();
    ASSERT_NE(bar->ActiveTabId(), LmrConst::TabLumora);
    Tap(*HeroineButton());
    ASSERT_EQ(Current(), 1105);
    EXPECT_EQ(bar->ActiveTabId(), LmrConst::TabLumora);
    EXPECT_TRUE(LevelUpButton()->GetGameObject().ActiveInHierarchy());

    // 1105: the balloon's arrow on top; the heroine button is locked again; a hold on the level-up button ends the
    // step at its first repeat.
    ExpectBalloon(230, 245, true, TutorialConst::FindById(1105)->Text);
    Tap(*HeroineButton());
    EXPECT_EQ(bar->ActiveTabId(), LmrConst::TabLumora) << "a second tap would close the tab";
    EXPECT_EQ(Current(), 1105);
    const Engine::Vector2 lvUp = ScreenCentre(*LevelUpButton());
    Engine::Input::InjectPress(0, lvUp);
    StepSeconds(0.7);
    EXPECT_EQ(Current(), 1106);
    Engine::Input::InjectRelease(0, lvUp);
    Step(2);

    // 1106 to 1111: the pages, five with "次へ" and the last with "閉じる", each step ended by the page's close.
    const std::vector<std::pair<std::int32_t, const char*>> pages = {
        {1106, "次へ"}, {1107, "次へ"}, {1108, "次へ"}, {1109, "次へ"}, {1110, "次へ"}, {1111, "閉じる"}};
    const char* titles[] = {"Tapping", "Levelling up", "Costumes", "Accessories", "Playing songs", "Mission rewards"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i].first);
        ASSERT_EQ(Current(), pages[i].first);
        ASSERT_TRUE(WaitForPage());
        EXPECT_FALSE(BalloonShown());
        EXPECT_EQ(OpenPage()->_title->GetText(), titles[i]);
        EXPECT_EQ(Label(OpenPage()->_btnA), pages[i].second);
        ASSERT_TRUE(ClosePage());
    }

    // The end: the overlay hidden, every active button and collider enabled again, the queue empty, the end
    // tracked once, then the game-data download prompt, whose button leads to the title.
    EXPECT_EQ(Left(), 0u);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(OverlayBlocks());
    ExpectEverythingEnabled();
    EXPECT_EQ(_attribution->Events(), std::vector<std::string>{std::string(BuildSettings::AttributionTutorialEndToken)});
    EXPECT_EQ(AdjustConst::EventTokenTutorialEnd.size(), 6u);
    ASSERT_TRUE(RunUntil([] { return bool(TestSupport::DialogTestHelper::TopView<CommonDialogView>()); }, 10));
    auto prompt = TestSupport::DialogTestHelper::TopView<CommonDialogView>();
    EXPECT_EQ(prompt->_title->GetText(), "ゲームデータのダウンロード");
    EXPECT_NE(prompt->_body->GetText().find("のゲームデータを"), std::string::npos) << prompt->_body->GetText();
    EXPECT_TRUE(Store().IsDownload) << "set before the prompt opens";
    ASSERT_TRUE(TestSupport::DialogTestHelper::Press<CommonDialogView>(Orvane::DialogButtonType::Decision));
    RunUntil([] { return Orvane::SceneBase::CurrentSceneName() == "Title"; });
    EXPECT_EQ(Orvane::SceneBase::CurrentSceneName(), "Title");
    Store().IsDownload = false;
}

// Plays of the test's own, for a player past the first run (the home screen plays nothing).
class TutorialPlayTest : public TutorialTest {
protected:
    std::int32_t PlayerLevel() const override { return 2; }
};

// Lists of targets that do not match the group.
struct ListCase {
    const char* name;
    std::function<Objects(const Objects& full)> list;
    bool withoutClicker;
    std::size_t left;  // ids still queued at the end
    const char* logged;  // an error the play logs, or null
};

class TutorialListTest : public TutorialPlayTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(TutorialListTest, PlaysWhatTheListAllowsAndLeavesEverythingEnabled) {
    const ListCase& c = GetParam();
    if (c.withoutClicker) {
        Engine::Object::Destroy(_presenter.Get());
        Step(2);
        ASSERT_FALSE(Orvane::Events::GetReference<ClickerPresenter>());
    }
    // Something disabled before the play is enabled at its end.
    Group(*_other)->SetBlocksRaycasts(false);
    auto play = Play(c.list(Targets()));
    for (int guard = 0; guard < 20 && !play.IsCompleted(); ++guard) {
        if (c.withoutClicker) {
            ASSERT_NE(Current(), 1103) << "1103 ends at once without a tapping presenter";
        }
        EndCurrentStep();
    }
    EXPECT_EQ(Left(), c.left);
    ExpectEndedHidden(play);
    EXPECT_EQ(Log().Contains(Sys::LogType::Error, "Tutorial step"), c.logged != nullptr);
    if (c.logged) {
        EXPECT_TRUE(Log().Contains(Sys::LogType::Error, c.logged));
    }
}

Objects Head(const Objects& full, std::size_t n) { return Objects(full.begin(), full.begin() + static_cast<long>(n)); }

INSTANTIATE_TEST_SUITE_P(
    Lists, TutorialListTest,
    ::testing::Values(
        ListCase{"WithoutTappingPresenter1103EndsAtOnce", [](const Objects& f) { return Head(f, 4); }, true, 7, nullptr},
        ListCase{"AShortListPlaysOnlyItsFirstSteps", [](const Objects& f) { return Head(f, 2); }, false, 9, nullptr},
        ListCase{"AnEmptyListPlaysNothing", [](const Objects&) { return Objects(); }, false, 11, nullptr},
        ListCase{"ALongerListStopsAfterTheLastStep",
                 [](const Objects& f) {
                     Objects longer = f;
                     longer.insert(longer.end(), f.begin(), f.begin() + 3);
                     return longer;
                 },
                 false, 0, nullptr},
        ListCase{"TargetsWithoutTheirComponentAreLoggedAndSkipped",
                 [](const Objects& f) {
                     Objects bad = f;
                     bad[0] = f[3];      // a button where a touch area is needed
                     bad[3] = f[0];      // a touch area where a button is needed
                     bad[4] = Ref<GameObject>();  // nothing at all
                     return bad;
                 },
                 false, 0, "Tutorial step 1101 skipped: its target carries no touch area"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialPlayTest, AnEmptyListShowsNothingAndEnablesADisabledCollider) {
    TouchCollider()->SetEnabled(false);
    auto play = Play({});
    EXPECT_EQ(Left(), 11u);
    ExpectEndedHidden(play);
    EXPECT_TRUE(TouchCollider()->Enabled());
}

TEST_F(TutorialPlayTest, ThePresentersDestructionMidPlayGivesTheTouchesBack) {
    auto play = Play(Targets());
    ASSERT_EQ(Current(), 1101);
    EXPECT_FALSE(Group(*_menu)->BlocksRaycasts());
    Engine::Object::Destroy(&_tutorial->GetGameObject());
    Step(3);
    EXPECT_TRUE(play.IsCompleted());
    ExpectEverythingEnabled();
}

}  // namespace
}  // namespace HelpTest
