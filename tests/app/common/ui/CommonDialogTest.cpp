#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/ui/CommonDialog.h"
#include "app/common/services/SpriteManager.h"
#include "app/common/state/LmrConst.h"
#include "framework/DialogPresenter.h"
#include "platform/core/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/DialogTestHelper.h"
#include "tests/support/EngineFixture.h"

using Engine::GameObject;
using Engine::Ref;
using Orvane::DialogButton;
using Orvane::DialogButtonType;
using TestSupport::DialogTestHelper;
namespace UI = Engine::UI;

namespace {

Ref<CommonButton> MakeCommonButton(GameObject& parent, const std::string& name, const UI::Place& place,
                                   const std::string& label) {
    auto image = UI::MakeImage(parent, name, place);
    auto button = image->GetGameObject().AddComponent<CommonButton>();
    if (!label.empty()) UI::MakeText(image, "Text", UI::Place::Fill(), label);
    return button;
}

// The common dialog's layout: a full-screen back area behind a 718-wide background with title, body, picture
// and buttons A (Decision) and B (Cancel).
template <class TView>
void BuildCommonDialog(GameObject& root) {
    auto canvas = root.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(100);
    UI::Place::Fill().ApplyTo(*root.GetComponent<Engine::RectTransform>());
    auto view = root.AddComponent<TView>();
    view->_canvas = canvas;
    view->_btnOutArea = MakeCommonButton(root, "BackArea", UI::Place::Fill(), "");
    auto background = UI::MakeImage(root, "Background", UI::Place::Center(100, 100));
    view->_rctBackground = background->template GetComponent<Engine::RectTransform>();
    view->_title = UI::MakeText(background, "Title", UI::Place::Top(60), "");
    view->_body = UI::MakeText(background, "Body", UI::Place::Center(600, 200), "");
    view->_imgBody = UI::MakeImage(background, "Picture", UI::Place::Center(100, 100, 0, 150));
    view->_btnA = MakeCommonButton(background->GetGameObject(), "BtnA", UI::Place::Center(200, 80, -150, -200), "A");
    view->_btnB = MakeCommonButton(background->GetGameObject(), "BtnB", UI::Place::Center(200, 80, 150, -200), "B");
    view->_btnPramA = view->_btnA->GetGameObject().template AddComponent<DialogButton>();
    view->_btnPramA->_type = DialogButtonType::Decision;
    view->_btnPramB = view->_btnB->GetGameObject().template AddComponent<DialogButton>();
    view->_btnPramB->_type = DialogButtonType::Cancel;
}

}  // namespace

class CommonDialogTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(1080, 1920);
        _layer = UI::MakeCanvas("Dialogs");
        UiSoundStandIn::Player = [this](const std::string& cue) { _sounds.push_back(cue); };
        Engine::Resources::RegisterTemplate("Prefabs/Manager/SpriteManager",
                                            [](GameObject& root) { root.AddComponent<SpriteManager>(); });
        _common = AddDialog<CommonDialogView>("Test/CommonDialog");
        _error = AddDialog<ErrorDialogView>("Test/ErrorDialog");
        Step();
    }
    void TearDown() override {
        UiSoundStandIn::Player = {};
        Engine::Resources::Unregister("Prefabs/Manager/SpriteManager");
        EngineTest::TearDown();
    }

    static void SetButtonSprites(const std::vector<std::string>& names) {
        auto& sprites = SpriteManager::Instance()->_sprButton;
        sprites.clear();
        for (const auto& name : names) sprites.push_back(std::make_shared<Engine::Sprite>(name, 10, 10));
    }

    template <class TView>
    Ref<Orvane::DialogPresenter> AddDialog(const std::string& path) {
        auto prefab = Engine::Resources::RegisterTemplate(path, [](GameObject& root) { BuildCommonDialog<TView>(root); });
        auto object = Engine::Instantiate(prefab, &_layer->GetGameObject());
        auto presenter = GameObject::Create("Presenter " + path)->AddComponent<Orvane::DialogPresenter>();
        presenter->_view = object->template GetComponent<TView>();
        return presenter;
    }
    Ref<CommonDialogView> Prototype() const { return _common->_view.As<CommonDialogView>(); }

    // A press and release on the screen point, a frame each.
    void Touch(Engine::Vector2 p) {
        Engine::Input::InjectPress(0, p);
        Step();
        Engine::Input::InjectRelease(0, p);
        Step();
    }

    Ref<Engine::Canvas> _layer;
    Ref<Orvane::DialogPresenter> _common, _error;
    std::vector<std::string> _sounds;
};

TEST_F(CommonDialogTest, ADefaultRecordShowsASmallOneButtonDialogThatClosesWithTheConfirmSound) {
    const CommonDialogParameter p;
    EXPECT_EQ(p.Size, LmrConst::DialogSize::S);
    EXPECT_TRUE(p.IsUseBtnA);
    EXPECT_FALSE(p.IsUseBtnB);
    EXPECT_EQ(p.BtnLabelA, "OK");
    EXPECT_EQ(p.BtnLabelB, "キャンセル");
    EXPECT_EQ(p.BtnColorTypeA, -1);
    EXPECT_EQ(p.BtnColorTypeB, -1);
    EXPECT_FALSE(p.UseBackAreaClose);
    EXPECT_EQ(p.CloseSeName, "SE_ok001");
    EXPECT_EQ(p.SortOrder, 0);
    EXPECT_EQ(p.SprBody, nullptr);
    const CommonDialogParameter titled("T", "B");
    EXPECT_EQ(titled.Title, "T");
    EXPECT_EQ(titled.BtnLabelA, "OK");
    EXPECT_EQ(titled.CloseSeName, "SE_ok001");

    EXPECT_FALSE(CommonDialog::IsOpen<CommonDialogView>()) << "no view has been shown yet";
    CommonDialog::Open<CommonDialogView>(std::make_shared<CommonDialogParameter>());
    Step();
    auto view = Prototype();
    EXPECT_TRUE(view->IsOpen());
    EXPECT_TRUE(CommonDialog::IsOpen<CommonDialogView>());
    EXPECT_EQ(view->_rctBackground->SizeDelta(), (Engine::Vector2{718, 558}));
    EXPECT_TRUE(view->_btnA->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->_btnB->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->_btnA->BaseTxt()->GetText(), "OK");
    EXPECT_FALSE(view->_title->GetGameObject().ActiveSelf()) << "no title line";
    EXPECT_FALSE(view->_imgBody->GetGameObject().ActiveSelf());

    ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Decision));
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(CommonDialog::IsOpen<CommonDialogView>());
    EXPECT_TRUE(_common->OpenViews().empty()) << "without a callback the presenter closes it";
    EXPECT_EQ(_sounds, (std::vector<std::string>{"SE_ok001", "SE_ok001"})) << "close sound and click sound";
}

TEST_F(CommonDialogTest, ARecordSetsSizeLabelsSecondButtonPictureAndSortOrder) {
    SetButtonSprites({"pink", "blue", "white", "black"});
    auto p = std::make_shared<CommonDialogParameter>("Title", "Body");
    p->Size = LmrConst::DialogSize::L;
    p->IsUseBtnB = true;
    p->BtnLabelA = "はい";
    p->BtnColorTypeA = LmrConst::BtnTypePink;
    p->BtnColorTypeB = LmrConst::BtnTypeWhite;
    p->SortOrder = 30001;
    p->SprBody = std::make_shared<Engine::Sprite>("picture", 4, 4);
    std::vector<DialogButtonType> pressed;
    CommonDialog::Open<CommonDialogView>(p, [&](const Ref<DialogButton>& b) { pressed.push_back(b->ButtonType()); });
    Step();
    auto view = Prototype();
    EXPECT_EQ(view->_rctBackground->SizeDelta(), (Engine::Vector2{718, 1226}));
    EXPECT_TRUE(view->_title->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->_title->GetText(), "Title");
    EXPECT_EQ(view->_body->GetText(), "Body");
    EXPECT_EQ(view->_btnA->BaseTxt()->GetText(), "はい");
    EXPECT_EQ(view->_btnB->BaseTxt()->GetText(), "キャンセル");
    EXPECT_TRUE(view->_btnB->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->_imgBody->GetSprite(), p->SprBody);
    EXPECT_EQ(view->_canvas->SortingOrder(), 30001);
    EXPECT_EQ(view->_btnA->BaseImg()->GetSprite()->Name(), "pink");
    EXPECT_EQ(view->_btnB->BaseImg()->GetSprite()->Name(), "white");
    EXPECT_EQ(view->_btnB->BaseTxt()->GetColor(), LmrConst::ColorFontNormal);

    ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Cancel));
    ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Decision));
    EXPECT_EQ(pressed, (std::vector{DialogButtonType::Cancel, DialogButtonType::Decision}));
    EXPECT_TRUE(view->IsOpen()) << "a callback decides itself whether to close";
    CommonDialog::Close<CommonDialogView>();

    // A later opening with defaults keeps the order and the button looks, and hides the second button again.
    CommonDialog::Open<CommonDialogView>("", "");
    EXPECT_EQ(view->_canvas->SortingOrder(), 30001);
    EXPECT_EQ(view->_btnA->BaseImg()->GetSprite()->Name(), "pink");
    EXPECT_FALSE(view->_btnB->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->_imgBody->GetGameObject().ActiveSelf());
    CommonDialog::Close<CommonDialogView>();

    auto medium = std::make_shared<CommonDialogParameter>();
    medium->Size = LmrConst::DialogSize::M;
    CommonDialog::Open<CommonDialogView>(medium);
    EXPECT_EQ(view->_rctBackground->SizeDelta(), (Engine::Vector2{718, 794}));
}

TEST_F(CommonDialogTest, ColourTypesOutsideTheButtonPicturesAreRangeErrors) {
    SetButtonSprites({"pink"});
    auto view = Prototype();
    view->SetBtnAColorType(-1);  // keeps the look, reads no table
    EXPECT_EQ(view->_btnA->BaseImg()->GetSprite(), nullptr);
    EXPECT_THROW(view->SetBtnBColorType(2), Sys::ArgumentOutOfRangeException);
    EXPECT_EQ(view->_btnB->BaseImg()->GetSprite(), nullptr) << "a failed lookup changes nothing";
    const Engine::Color before = view->_btnB->BaseTxt()->GetColor();

    // A picture past the label colour table (a locked look) changes the picture and keeps the label colour.
    SetButtonSprites({"pink", "blue", "white", "black", "locked"});
    view->SetBtnBColorType(4);
    EXPECT_EQ(view->_btnB->BaseImg()->GetSprite()->Name(), "locked");
    EXPECT_EQ(view->_btnB->BaseTxt()->GetColor(), before);
    view->SetBtnBColorType(LmrConst::BtnTypeBlack);
    EXPECT_EQ(view->_btnB->BaseTxt()->GetColor(), LmrConst::ColorFontDisable);
}

TEST_F(CommonDialogTest, TheBackAreaClosesAOneButtonDialogOnlyAndBypassesThePresenter) {
    const Engine::Vector2 outside{20, 20};
    int callbacks = 0;
    auto onClick = [&](const Ref<DialogButton>&) { ++callbacks; };
    auto p = std::make_shared<CommonDialogParameter>();
    p->UseBackAreaClose = true;
    p->IsUseBtnB = true;
    CommonDialog::Open<CommonDialogView>(p, onClick);
    Step();
    Touch(outside);
    EXPECT_TRUE(Prototype()->IsOpen()) << "a two-button dialog is never closed from the back area";
    CommonDialog::Close<CommonDialogView>();
    _sounds.clear();

    p->IsUseBtnB = false;
    CommonDialog::Open<CommonDialogView>(p, onClick);
    Step();
    Engine::Input::InjectPress(0, outside);
    Step();
    EXPECT_FALSE(Prototype()->IsOpen()) << "the press closes it, before any release";
    Engine::Input::InjectRelease(0, outside);
    Step();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(_sounds, std::vector<std::string>{"SE_ok001"}) << "the close sound; the back area has no click sound";
    EXPECT_EQ(_common->OpenViews().size(), 1u) << "kept on purpose: the presenter still lists it";

    auto plain = std::make_shared<CommonDialogParameter>();
    plain->CloseSeName.clear();
    CommonDialog::Close<CommonDialogView>();
    CommonDialog::Open<CommonDialogView>(plain, onClick);
    Step();
    Touch(outside);
    EXPECT_TRUE(Prototype()->IsOpen()) << "UseBackAreaClose off";
    _sounds.clear();
    CommonDialog::Close<CommonDialogView>();
    EXPECT_FALSE(Prototype()->IsOpen());
    EXPECT_TRUE(_sounds.empty()) << "no close sound: a silent close";
}

TEST_F(CommonDialogTest, ErrorAndCommonDialogsHaveTheirOwnStacks) {
    CommonDialog::Open<CommonDialogView>("common", "");
    CommonDialog::Open<ErrorDialogView>("error", "");
    CommonDialog::Open<ErrorDialogView>("error 2", "");
    Step();
    EXPECT_EQ(_common->OpenViews().size(), 1u);
    EXPECT_EQ(_error->OpenViews().size(), 2u);
    EXPECT_TRUE(CommonDialog::IsOpen<ErrorDialogView>());
    auto top = DialogTestHelper::TopView<ErrorDialogView>();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->_title->GetText(), "error 2");
    EXPECT_EQ(top->_canvas->SortingOrder(), 101);
    CommonDialog::Close<ErrorDialogView>();
    CommonDialog::Close<ErrorDialogView>();
    EXPECT_TRUE(Prototype()->IsOpen());
    EXPECT_EQ(DialogTestHelper::OpenViews<ErrorDialogView>().size(), 0u);
}

TEST_F(CommonDialogTest, APooledCopyAnswersWithItsOwnButtons) {
    std::vector<Ref<DialogButton>> pressed;
    auto onClick = [&](const Ref<DialogButton>& b) {
        pressed.push_back(b);
        CommonDialog::Close<CommonDialogView>();
    };
    SetButtonSprites({"pink", "blue"});
    auto blue = std::make_shared<CommonDialogParameter>("first", "");
    blue->BtnColorTypeA = LmrConst::BtnTypeBlue;
    CommonDialog::Open<CommonDialogView>(blue, onClick);
    CommonDialog::Open<CommonDialogView>("second", "", onClick);
    Step();
    auto copy = DialogTestHelper::TopView<CommonDialogView>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, Prototype());
    EXPECT_EQ(copy->_title->GetText(), "second");
    EXPECT_TRUE(copy->IsInitialized);
    EXPECT_EQ(Prototype()->_btnA->BaseImg()->GetSprite()->Name(), "blue");
    EXPECT_EQ(copy->_btnA->BaseImg()->GetSprite(), nullptr) << "a copy has the authored look, not the prototype's";
    EXPECT_EQ(copy->_btnA->GetGameObject().Parent(), &copy->_rctBackground->GetGameObject());
    ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Decision));
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], copy->BtnParmA());
    EXPECT_FALSE(copy->IsOpen());
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf()) << "returned to the pool";
    EXPECT_EQ(DialogTestHelper::TopView<CommonDialogView>(), Prototype());
    EXPECT_FALSE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Cancel)) << "button B is hidden";
}
