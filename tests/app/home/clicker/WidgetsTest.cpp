/*
 * Checks the small widgets of the tapping game one at a time, on a bare canvas and without the
 * scene that normally hosts them. The fixture builds each widget by hand, filling the fields a
 * layout would fill, and a test then gives it a state or record, steps frames and reads back
 * colours, texts, fills and positions. Clicks go in as injected presses at screen points, and the
 * cues the widgets ask for are collected in one list, so silence can be checked too. Tests that
 * need skill names, icons or run times load the master tables first; the others run without them.
 * Motion is compared with formulas at a fixed frame step, so the expected values depend on how
 * many frames have been stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/common/loaders/ResourceLoaderManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/ui/CommonDialogStandIns.h"
#include "app/common/ui/ScaleAnime.h"
#include "app/home/clicker/BattleHurro.h"
#include "app/home/clicker/BonusAnime.h"
#include "app/home/clicker/CircleAnime.h"
#include "app/home/clicker/LvUpButton.h"
#include "app/home/clicker/PowerUpConst.h"
#include "app/home/clicker/PowerUpText.h"
#include "app/home/clicker/SideAnime.h"
#include "app/home/clicker/SkillButton.h"
#include "app/home/clicker/SkillItem.h"
#include "app/master/MasterManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/UiBuild.h"
#include "tests/app/master/MasterTestSupport.h"
#include "tests/app/wiring/MasterWiringScope.h"
#include "tests/support/EngineFixture.h"

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;
using SkillState = SkillConst::SkillState;
namespace UI = Engine::UI;

namespace {

// Skills of every shape the button has to paint: 21001 runs 30 s and rests 3 minutes; 21002 has neither.
constexpr const char* SkillRows = R"({"list":[
    {"id": 20001},
    {"id": 21001, "growth_type_id": 201, "act_interval": 3, "run_sec": 30},
    {"id": 21002, "growth_type_id": 202, "act_interval": 0, "run_sec": 0}]})";
// Skill 21001's icon is a built-in picture; 21002's is nowhere.
constexpr const char* ResourceRows = R"({"list":[
    {"id": 100010, "type": 2, "path": "Item/icon_skill_1"}]})";

// Compares red, green and blue with a small tolerance for float rounding; alpha takes no part, so
// a difference in transparency alone goes unnoticed.
bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f;
}

}  // namespace

class ClickerWidgetsTest : public TestSupport::EngineTest {
protected:
    // The screen size is fixed before the canvas is made because the click tests rely on it: a
    // widget centred on 800 x 600 lies under the point (400, 300).
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(800, 600);
        _canvas = UI::MakeCanvas("Canvas");
        UiSoundStandIn::Player = [this](const std::string& cue) { _sounds.push_back(cue); };
    }
    // The sound hook is static and its lambda holds this fixture's pointer, so it is emptied
    // before the fixture goes away. The master wiring is dropped while the engine is still up,
    // ahead of the base class's own teardown.
    void TearDown() override {
        UiSoundStandIn::Player = {};
        _wiring.reset();
        EngineTest::TearDown();
    }

    // The app's master manager, with the program's master wiring, over an archive of the sample tables with the
    // skills and resources above.
    void LoadMasters() {
        // The order matters here: the settings come first, since the archive is written to the
        // path the data manager reports, and both the wiring and the file have to be in place
        // before the initialization reads them.
        MasterDataTest::ScopedMasterSettings::Apply();
        _wiring.emplace(MasterManager::Instance());
        MasterTextLanguage() = [] { return 2; };
        auto tables = MasterTest::Replace(MasterDataTest::SampleTables(), MasterTest::Table("skills", SkillRows));
        tables = MasterTest::Replace(std::move(tables), MasterTest::Table("resource_datas", ResourceRows));
        MasterDataTest::WriteFile(Orvane::MasterDataManager::Instance().FilePath(),
                                  MasterDataTest::Archive(tables, ""));
        // The load is asynchronous and needs pumping to its end before its result can be read.
        auto task = MasterManager::Instance().InitializeAsync();
        MasterDataTest::Pump(task);
        ASSERT_TRUE(task.GetResult());
    }

    // A skill button as the heroine tab lays it out: background, fill, lock, run animation and label.
    Ref<SkillButton> MakeSkillButton(int skillId) {
        // The 160 x 160 base sits in the middle of the canvas, which lets a test click it at the
        // screen's centre without asking for its rectangle.
        auto base = UI::MakeImage(_canvas, "SkillButton", UI::Place::Center(160, 160));
        auto bg = UI::MakeImage(base, "Bg", UI::Place::Fill());
        auto fill = UI::MakeImage(base, "Fill", UI::Place::Fill(8));
        // The button expresses progress through the fill amount and direction, which have a
        // visible effect on an image of the filled type only.
        fill->SetType(UI::Image::Type::Filled);
        fill->SetFillMethod(UI::Image::FillMethod::Radial360);
        fill->SetFillOrigin(2);
        auto lock = UI::MakeImage(base, "Lock", UI::Place::Center(60, 60));
        auto anime = UI::MakeRect(base, "RunSkill", UI::Place::Fill());
        auto label = UI::MakeText(base, "Label", UI::Place::Bottom(40), "", 28);
        auto button = base->GetGameObject().AddComponent<SkillButton>();
        button->_imgBg = bg;
        button->_imgFill = fill;
        button->_imgLock = lock;
        button->_anmRunSkill = anime->GameObjectRef();
        button->_txtBtnLabel = label;
        button->SetSkillId(skillId);
        return button;
    }

    // A level-up button as the collection rows lay it out: its picture, level, label and cost group.
    Ref<LvUpButton> MakeLvUpButton(Engine::GameObject* parent = nullptr) {
        // Without a parent the button goes straight onto the canvas; a skill row passes its own
        // panel so that the button moves and is hit as part of the row.
        auto base = UI::MakeImage(parent ? UI::Parent(*parent) : UI::Parent(_canvas), "LvUpButton",
                                  UI::Place::Center(240, 100));
        auto button = base->GetGameObject().AddComponent<LvUpButton>();
        button->_sprBtnEnable = _sprEnable;
        button->_sprBtnDisable = _sprDisable;
        button->_txtLv = UI::MakeText(base, "Lv", UI::Place::Top(30), "", 20);
        button->_txtBtnLabel = UI::MakeText(base, "Label", UI::Place::Center(200, 30), "", 20);
        auto cost = UI::MakeRect(base, "Cost", UI::Place::Bottom(30));
        button->_objCost = cost->GameObjectRef();
        button->_txtCostNum = UI::MakeText(cost, "CostNum", UI::Place::Fill(), "", 20);
        return button;
    }

    // A banner as the tapping view makes it: the banner, its sliding child with picture and text.
    Ref<PowerUpText> MakeBanner() {
        // The root stays where it is and the child slides inside it, so the picture and the text
        // hang on the child. The banner takes its parked, hidden state in its first frame, so a
        // test has to step once before it looks at it.
        auto root = UI::MakeRect(_canvas, "PowerUp", UI::Place::Anchored({0, 1}, PowerUpText::BannerW, 40));
        auto offset = UI::MakeRect(root, "Offset", UI::Place::Fill());
        auto banner = root->GetGameObject().AddComponent<PowerUpText>();
        banner->_objOffset = offset->GameObjectRef();
        banner->_imgBase = UI::MakeImage(offset, "Base", UI::Place::Fill());
        banner->_txtPowerUp = UI::MakeText(offset, "Text", UI::Place::Fill(), "", 24);
        return banner;
    }
    // Reads the local position of the sliding child, which makes the value independent of where
    // the banner itself is anchored: 0 is fully in, -280 fully out.
    static float OffsetX(const Ref<PowerUpText>& banner) {
        return banner->_objOffset->GetTransform().LocalPosition().x;
    }

    // Empty unless a test calls LoadMasters, and emptied again in the teardown so that no wiring
    // carries over to the next test.
    std::optional<WiringTest::MasterWiringScope> _wiring;
    Ref<Engine::Canvas> _canvas;
    std::vector<std::string> _sounds;
    // One sprite of each kind is shared by the buttons of a test, so a check can compare the
    // pointers to tell which picture is showing.
    const Engine::SpritePtr _sprEnable = std::make_shared<Engine::Sprite>("btn_lvup_on", 8, 8);
    const Engine::SpritePtr _sprDisable = std::make_shared<Engine::Sprite>("btn_lvup_off", 8, 8);
};

// The number passed with the state changes its meaning: the unlocking level when locked, the
// seconds left when running or cooling, and nothing when open.
TEST_F(ClickerWidgetsTest, TheSkillButtonPaintsEachStateByItsTable) {
    LoadMasters();
    struct Case {
        const char* what;
        int skillId;
        SkillState state;
        int n;
        bool lock, enabled;
        Color background;
        bool fill;
        Color fillColor;
        bool clockwise;
        float amount;
        bool anime;
        const char* label;  // null: hidden
    };
    const Color white = Color::White();
    // The running fill grows as time runs out: 10 of 30 seconds left gives 1 - 10/30, about 0.667.
    // The interval is in minutes, so 90 seconds of 3 * 60 gives 0.5. A length of zero, or a skill
    // without a row, gives a fill of 0 instead of a division by zero, and the label still counts
    // down.
    const Case cases[] = {
        {"locked at level 3", 21001, SkillState::LvLock, 3, true, false, LmrConst::ColorFillCoolBase, false, {}, true,
         0, false, "Lv3"},
        {"open", 21001, SkillState::Open, 0, false, true, white, false, {}, true, 0, false, nullptr},
        {"running, 10 of 30 s left", 21001, SkillState::Run, 10, false, false, LmrConst::ColorFillRunBase, true,
         LmrConst::ColorFillRun, true, 1 - 10.0f / 30, true, "00:10"},
        {"cooling, 90 s left of 3 minutes", 21001, SkillState::Cool, 90, false, false, LmrConst::ColorFillCoolBase,
         true, LmrConst::ColorFillCool, false, 0.5f, false, "01:30"},
        {"running without a run length", 21002, SkillState::Run, 5, false, false, LmrConst::ColorFillRunBase, true,
         LmrConst::ColorFillRun, true, 0, true, "00:05"},
        {"cooling without an interval", 21002, SkillState::Cool, 5, false, false, LmrConst::ColorFillCoolBase, true,
         LmrConst::ColorFillCool, false, 0, false, "00:05"},
        {"running, a skill the table lacks", 29999, SkillState::Run, 5, false, false, LmrConst::ColorFillRunBase, true,
         LmrConst::ColorFillRun, true, 0, true, "00:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new button, so nothing painted for one state can make the next one
        // pass. The frame stepped before SetState lets the component start first.
        auto button = MakeSkillButton(c.skillId);
        Step();
        button->SetState(c.state, c.n);
        EXPECT_EQ(button->_imgLock->GetGameObject().ActiveSelf(), c.lock);
        EXPECT_EQ(button->Enabled(), c.enabled);
        EXPECT_TRUE(Near(button->_imgBg->GetColor(), c.background));
        ASSERT_EQ(button->_imgFill->GetGameObject().ActiveSelf(), c.fill);
        // A hidden fill keeps whatever colour and amount it had, so these are compared only while
        // it is shown.
        if (c.fill) {
            EXPECT_TRUE(Near(button->_imgFill->GetColor(), c.fillColor));
            EXPECT_EQ(button->_imgFill->FillClockwise(), c.clockwise);
            EXPECT_NEAR(button->_imgFill->FillAmount(), c.amount, 1e-5f);
        }
        EXPECT_EQ(button->_anmRunSkill->ActiveSelf(), c.anime);
        ASSERT_EQ(button->_txtBtnLabel->GetGameObject().ActiveSelf(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(button->_txtBtnLabel->GetText(), c.label);
        }
        // The button is removed and a frame stepped before the next one is built at the same
        // place.
        Engine::Object::Destroy(&button->GetGameObject());
        Step();
    }
}

// No master tables are loaded: the open state needs neither a run time nor an interval, and the id
// given to the button is yielded as it is.
TEST_F(ClickerWidgetsTest, AnOpenSkillButtonYieldsItsSkillIdOnEachClickWithoutASound) {
    auto button = MakeSkillButton(21003);
    std::vector<int> ids;
    button->OnClickAndGetSkillId().Subscribe([&](const int& id) { ids.push_back(id); }).AddTo(button);
    Step();
    button->SetState(SkillState::Open, 0);
    for (int i = 0; i < 2; ++i) {
        // Press and release fall in separate frames so that the input system sees two distinct
        // events; two such rounds must give the id exactly twice.
        Engine::Input::InjectPress(0, {400, 300});
        Step();
        Engine::Input::InjectRelease(0, {400, 300});
        Step();
    }
    EXPECT_EQ(ids, (std::vector<int>{21003, 21003}));
    EXPECT_TRUE(_sounds.empty());
}

TEST_F(ClickerWidgetsTest, TheLevelUpButtonPaintsItsRecord) {
    struct Case {
        const char* what;
        LvUpButtonInfo info;
        bool enabled;
        const char* level;
        const char* label;
        const char* cost;  // null: the cost group is hidden
    };
    // Builds a record from the values that vary between the cases; the button id and the category
    // stay the same throughout.
    auto info = [](std::int32_t costType, std::int32_t now, std::int32_t max, double cost, bool can) {
        LvUpButtonInfo i;
        i.BtnId = 30001;
        i.Category = 3;
        i.CostType = costType;
        i.NowLv = now;
        i.MaxLv = max;
        i.NextCost = cost;
        i.CanLvUp = can;
        return i;
    };
    // The button is enabled only when the record allows it and the level is neither 0 nor the
    // highest. Cost type 1 shortens large numbers, 1234567 becoming 1.235m by rounding to three
    // decimals, while type 2 writes them out. A cost of -1 reads as 0 at level 0, and at the
    // highest level the whole cost group disappears.
    const Case cases[] = {
        {"hearts, readable", info(1, 5, 99, 1234567, true), true, "Lv5 / 99", "レベルアップまで", "♥1.235m"},
        {"another cost type, plain decimal", info(2, 5, 99, 1234567, true), true, "Lv5 / 99",
         "レベルアップまで",
         "♥1234567"},
        {"not enough hearts", info(1, 5, 99, 90, false), false, "Lv5 / 99", "レベルアップまで", "♥90"},
        {"level 0 is disabled even when it could be paid", info(1, 0, 20, -1, true), false, "Lv0 / 20",
         "レベルアップまで", "♥0"},
        {"the highest level", info(1, 20, 20, -1, true), false, "Lv20 / 20", "レベルMAX", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto button = MakeLvUpButton();
        // A new button carries the default click cue; receiving a record clears it, which is why
        // both values are checked around the call.
        EXPECT_EQ(button->ClickSe, "SE_ok001");
        button->SetLvUpButtonInfo(c.info);
        EXPECT_TRUE(button->ClickSe.empty()) << "the presenter plays its own level-up sound";
        EXPECT_EQ(button->Enabled(), c.enabled);
        EXPECT_EQ(button->BaseImg()->GetSprite(), c.enabled ? _sprEnable : _sprDisable);
        EXPECT_EQ(button->_txtLv->GetText(), c.level);
        EXPECT_EQ(button->_txtBtnLabel->GetText(), c.label);
        // The level and the cost share one font colour, whereas the label has a colour of its own
        // when enabled; disabled, all three use the same one.
        const Color font = c.enabled ? LmrConst::ColorFontEnable : LmrConst::ColorFontDisable;
        EXPECT_TRUE(Near(button->_txtLv->GetColor(), font));
        EXPECT_TRUE(Near(button->_txtCostNum->GetColor(), font));
        const Color label = c.enabled ? LmrConst::ColorFontAzuki : LmrConst::ColorFontDisable;
        EXPECT_TRUE(Near(button->_txtBtnLabel->GetColor(), label));
        ASSERT_EQ(button->_objCost->ActiveSelf(), c.cost != nullptr);
        if (c.cost) {
            EXPECT_EQ(button->_txtCostNum->GetText(), c.cost);
        }
        Engine::Object::Destroy(&button->GetGameObject());
        Step();
    }
}

TEST_F(ClickerWidgetsTest, ASkillRowShowsItsSkillAndYieldsItsIdOnEveryLevelUpClickAndRepeat) {
    LoadMasters();
    // The loader finds the icon under the path in the resource row, so the key must equal that
    // path. The registration is global and is taken back at the end of the test.
    Engine::Resources::RegisterAsset("Item/icon_skill_1",
                                     [] { return std::make_shared<Engine::Sprite>("icon_skill_1", 8, 8); });

    auto panel = UI::MakeImage(_canvas, "SkillItem", UI::Place::Center(600, 200));
    auto row = panel->GetGameObject().AddComponent<SkillItem>();
    row->_imgPanel = panel;
    row->_imgIcon = UI::MakeImage(panel, "Icon", UI::Place::Anchored({0, 0.5f}, 120, 120, 70, 0));
    row->_txtName = UI::MakeText(panel, "Name", UI::Place::Top(40), "", 24);
    row->_txtDescription = UI::MakeText(panel, "Desc", UI::Place::Center(300, 40), "", 20);
    row->_btnLvUp = MakeLvUpButton(&panel->GetGameObject());
    std::vector<int> ids;
    row->OnLvUpSkill().Subscribe([&](const int& id) { ids.push_back(id); }).AddTo(row);

    // SetInfo finishes only after the icon has been loaded, so the task is pumped before the
    // picture and the name are read.
    auto task = row->SetInfo(21001);
    MasterDataTest::Pump(task);
    EXPECT_EQ(row->Id(), 21001);
    // An assertion rather than an expectation, because the next check dereferences the sprite.
    ASSERT_TRUE(row->_imgIcon->GetSprite());
    EXPECT_EQ(row->_imgIcon->GetSprite()->Name(), "icon_skill_1");
    EXPECT_EQ(row->_txtName->GetText(), "Tap rush");
    row->SetDesc("Tap power +2");
    EXPECT_EQ(row->_txtDescription->GetText(), "Tap power +2");
    LvUpButtonInfo info;
    info.BtnId = 21001;
    info.Category = 2;
    info.CostType = 1;
    info.NowLv = 3;
    info.MaxLv = 99;
    info.NextCost = 500;
    info.CanLvUp = true;
    row->SetLvUpBtnInfo(info);
    EXPECT_EQ(row->_btnLvUp->_txtCostNum->GetText(), "♥500");

    // A click, then a press held for 0.75 s: the click and the repeats at 0.5 s and 0.6 s, 0.7 s.
    Step();
    // The button is nested in the row's panel, so its place on the screen is asked from its
    // rectangle, after a frame has been stepped, instead of being assumed.
    const Vector2 button = row->_btnLvUp->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    Engine::Input::InjectPress(0, button);
    Step();
    Engine::Input::InjectRelease(0, button);
    Step();
    // A short click yields the id once: the repeat has not begun by the time of the release.
    EXPECT_EQ(ids, std::vector<int>{21001});
    Engine::Input::InjectPress(0, button);
    StepSeconds(0.75);
    Engine::Input::InjectRelease(0, button);
    Step();
    // One click plus three repeats would make four; the lower bound of three leaves room for a
    // repeat that falls on a frame boundary. The bound still proves that holding the button
    // repeats the order.
    EXPECT_GE(ids.size(), 3u);
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](int id) { return id == 21001; }));
    // Silence is expected here because the row's button received a record, which empties its click
    // cue.
    EXPECT_TRUE(_sounds.empty());

    // A skill whose icon the loaders cannot find: no icon, the name all the same.
    auto other = GameObject::Create("Other")->AddComponent<SkillItem>();
    other->_imgIcon = UI::MakeImage(_canvas, "OtherIcon", UI::Place::Center(10, 10));
    // The old sprite is put in on purpose: a failed lookup has to clear the picture, not leave the
    // icon of an earlier skill standing.
    other->_imgIcon->SetSprite(std::make_shared<Engine::Sprite>("stale", 8, 8));
    other->_txtName = UI::MakeText(_canvas, "OtherName", UI::Place::Center(10, 10), "", 20);
    auto second = other->SetInfo(21002);
    MasterDataTest::Pump(second);
    EXPECT_FALSE(other->_imgIcon->GetSprite());
    EXPECT_EQ(other->_txtName->GetText(), "Bonus time");

    Engine::Resources::Unregister("Item/icon_skill_1");
}

TEST_F(ClickerWidgetsTest, TheBannerSlidesInAndOutAndIgnoresRepeatedOrders) {
    SetFrameStep(0.05);  // 28 units a frame
    auto banner = MakeBanner();
    Step();  // started: parked at the left and hidden
    EXPECT_FALSE(banner->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(OffsetX(banner), -280);

    banner->Set(false, 0, "hidden");  // hiding a hidden banner does nothing but write the text
    Step(3);
    EXPECT_EQ(banner->State(), PowerUpTextState::Hide);
    EXPECT_FALSE(banner->GetGameObject().ActiveSelf());
    EXPECT_EQ(banner->_txtPowerUp->GetText(), "hidden");

    banner->SetColor(PowerUpConst::PowerUpColors[1]);
    banner->Set(true, 30, "タップの♥獲得量UP");
    EXPECT_TRUE(banner->GetGameObject().ActiveSelf());
    EXPECT_EQ(banner->State(), PowerUpTextState::Go2Show);
    // Five frames of 28 units bring the child from -280 to -140, half of the way.
    Step(5);
    const float midway = OffsetX(banner);
    EXPECT_NEAR(midway, -140, 1e-3f);
    // A restart would throw the child back to -280; instead the next frame carries on from -140 to
    // -112.
    banner->Set(true, 29, "タップの♥獲得量UP");  // showing while sliding in: no restart
    Step();
    EXPECT_NEAR(OffsetX(banner), midway + 28, 1e-3f);
    // These five frames would reach +28 if the slide were not stopped, so the exact 0 shows that
    // the position is clamped at the end.
    Step(5);
    EXPECT_EQ(banner->State(), PowerUpTextState::Show);
    EXPECT_FLOAT_EQ(OffsetX(banner), 0);
    // The text is written on every call, even when the order itself changes nothing.
    banner->Set(true, 28, "again");  // showing while shown: stays put
    Step();
    EXPECT_EQ(banner->State(), PowerUpTextState::Show);
    EXPECT_FLOAT_EQ(OffsetX(banner), 0);
    EXPECT_EQ(banner->_txtPowerUp->GetText(), "again");

    banner->Set(false, 0, "again");
    EXPECT_EQ(banner->State(), PowerUpTextState::Go2Hide);
    // After ten frames the child has covered the whole distance but the banner is still active;
    // the eleventh frame settles the position, changes the state and deactivates it.
    Step(10);
    EXPECT_TRUE(banner->GetGameObject().ActiveSelf());
    Step();
    EXPECT_EQ(banner->State(), PowerUpTextState::Hide);
    EXPECT_FLOAT_EQ(OffsetX(banner), -280);
    EXPECT_FALSE(banner->GetGameObject().ActiveSelf());
}

TEST_F(ClickerWidgetsTest, AFlyingHeartHomesInOnItsTargetAndDeactivatesOnArrival) {
    auto heart = GameObject::Create("Heart")->AddComponent<BattleHurro>();
    // A distance of zero is the edge case: the heart must arrive in its first frame and not fly
    // out and come back.
    heart->Set({1, 1}, {1, 1});  // launched at its own target
    EXPECT_TRUE(heart->GetGameObject().ActiveSelf());
    Step();
    EXPECT_FALSE(heart->GetGameObject().ActiveSelf());

    SetFrameStep(1.0 / 60);
    // The same heart is launched again and again, which shows that Set fully revives one that was
    // deactivated on arrival.
    for (int launch = 0; launch < 5; ++launch) {
        heart->Set({-2, -3}, {0, 2});
        EXPECT_EQ(heart->GetTransform().Position(), Vector3(-2, -3, 0));
        Step(10);  // still bursting out
        EXPECT_TRUE(heart->GetGameObject().ActiveSelf());
        int frames = 0;
        // The limit of 600 frames, 10 seconds at this step, turns a heart that never arrives into
        // a failed check instead of an endless loop.
        while (heart->GetGameObject().ActiveSelf() && frames < 600) {
            Step();
            ++frames;
        }
        EXPECT_FALSE(heart->GetGameObject().ActiveSelf()) << "launch " << launch;
        // The heart keeps its last position when it is deactivated, so its distance from the
        // target can still be measured; z is left out.
        const Vector3 p = heart->GetTransform().Position();
        EXPECT_LT(Vector2::Distance({p.x, p.y}, {0, 2}), BattleHurro::DistGoal);
    }
}

TEST_F(ClickerWidgetsTest, TheLoopingAnimatorsFollowTheirFormulasOnTheEngineClock) {
    SetFrameStep(0.1);
    auto scale = GameObject::Create("Heroine")->AddComponent<ScaleAnime>();
    scale->SetBaseScale(2);
    auto side = GameObject::Create("Cloud");
    // The depth of 3 is there to be lost: the animator moves x around its start, leaves y alone
    // and writes 0 to z.
    side->GetTransform().SetLocalPosition({5, 5, 3});
    auto sideAnime = side->AddComponent<SideAnime>();
    sideAnime->_moveDir = {1, 0};
    auto bonus = GameObject::Create("Bonus")->AddComponent<BonusAnime>();
    // Gives 3 * 0.25 + 0.4 = 1.15, the scale around which the expected stretch below is computed.
    bonus->_baseScale = 3 * 0.25f + 0.4f;  // a heart of level 3
    auto circle = GameObject::Create("Ring")->AddComponent<CircleAnime>();

    float previous = 0;  // the game time each formula reads: the one stored in the frame before
    // The bonus heart runs on a clock of its own, the sum of the frame times, and not on the
    // shared game time.
    float bonusClock = 0;
    int wobbles = 0, rests = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        // The cycle lasts four seconds and wobbles in the first: at 0.5 the height is 2 * (1 + 0.2
        // * sin 5), about 1.62, and from 1 to 4 it rests at 2. The base scale applies to y alone,
        // so x stays 1.
        const float c = std::fmod(previous, 4.0f);
        const float y = c < 1 ? 2 * (1 + 0.2f * std::sin(10 * c)) : 2.0f;
        EXPECT_NEAR(scale->GetTransform().LocalScale().y, y, 1e-4f) << "frame " << frame;
        EXPECT_FLOAT_EQ(scale->GetTransform().LocalScale().x, 1);
        (c < 1 ? wobbles : rests) += 1;
        const Vector3 p = side->GetTransform().LocalPosition();
        // The cloud swings ten units to either side of its starting 5: at 0.5 seconds, 5 + 10 *
        // sin 1 is about 13.4.
        EXPECT_NEAR(p.x, 5 + std::sin(previous * 2) * 10, 1e-3f);
        EXPECT_FLOAT_EQ(p.y, 5);
        EXPECT_FLOAT_EQ(p.z, 0);
        // Width and height change in opposite directions by at most 5 percent: with a at 0.05 the
        // heart is 1.0925 wide and 1.2075 high.
        const float a = 0.05f * std::sin(4 * bonusClock);
        EXPECT_NEAR(bonus->GetTransform().LocalScale().x, 1.15f * (1 - a), 1e-4f);
        EXPECT_NEAR(bonus->GetTransform().LocalScale().y, 1.15f * (1 + a), 1e-4f);
        // Both clocks advance after the checks, because the animators have drawn this frame with
        // the values from before it.
        previous = Engine::Time::GameTime();
        bonusClock += Engine::Time::DeltaTime();
    }
    // One second of wobble in every four: seconds 0, 4 and 8 of the nine.
    EXPECT_NEAR(wobbles, 30, 1);
    // The tolerance of one frame allows for rounding: the time is a sum of steps of 0.1, so a
    // frame at the edge of a second may fall on either side.
    EXPECT_NEAR(rests, 60, 1);

    // The ring spins clockwise at 300 degrees a second while shown, and holds still while hidden.
    const float angle = circle->GetTransform().LocalEulerAngles().z;
    // Turning clockwise lowers z, so the angle is negated: 300 * 9 = 2700 degrees leaves 180 after
    // seven full turns.
    EXPECT_NEAR(std::fmod(-angle, 360.0f), std::fmod(300.0f * 9.0f, 360.0f), 0.1f);
    circle->GetGameObject().SetActive(false);
    Step(5);
    EXPECT_FLOAT_EQ(circle->GetTransform().LocalEulerAngles().z, angle);
}
