/*
 * Opens common, scroll and error dialogs through the static CommonDialog calls and checks how a
 * parameter record turns into the visible view, its sounds and its place in a stack. Each view
 * type has its own presenter. The first opening uses the presenter's own view, here called the
 * prototype, and an opening while that one is up gets a pooled copy. A button press goes to the
 * caller's callback if there is one, which then decides about closing; without a callback the
 * presenter closes the dialog. Since views are reused, several tests open one twice to see which
 * settings carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogTemplates.h"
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

// Whether the object lies in the tree under root (root included).
bool IsUnder(const GameObject& object, const GameObject& root) {
    // Climbs the parent chain by identity, starting with the object itself, and ends at the scene
    // root, whose parent is null.
    for (const GameObject* go = &object; go; go = go->Parent())
        if (go == &root) return true;
    return false;
}

}  // namespace

// Builds the dialog layer and presenters anew for each test, so that no test inherits open views,
// sort orders or button looks from another.
class CommonDialogTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(1080, 1920);
        _layer = UI::MakeCanvas("Dialogs");
        // The global hook captures this fixture and is emptied in TearDown, before _sounds goes
        // away.
        UiSoundStandIn::Player = [this](const std::string& cue) { _sounds.push_back(cue); };
        // Puts an empty SpriteManager under the path of its prefab, so the button pictures come
        // from SetButtonSprites rather than from assets. TearDown unregisters it again.
        Engine::Resources::RegisterTemplate("Prefabs/Manager/SpriteManager",
                                            [](GameObject& root) { root.AddComponent<SpriteManager>(); });
        // The app's own templates and presenters, as a scene builder places them.
        const auto presenters = CommonDialogTemplates::Build(_layer->GetGameObject());
        _common = presenters.Common;
        _scroll = presenters.Scroll;
        _error = presenters.Error;
        // Lets the new views start before a test opens one or reads its parts.
        Step();
    }
    void TearDown() override {
        UiSoundStandIn::Player = {};
        Engine::Resources::Unregister("Prefabs/Manager/SpriteManager");
        EngineTest::TearDown();
    }

    // Replaces the whole picture table. A button's colour type is an index into it, so the order
    // of the names matters: with {"pink", "blue"}, type 1 gives "blue" and type 2 is out of range.
    static void SetButtonSprites(const std::vector<std::string>& names) {
        auto& sprites = SpriteManager::Instance()->_sprButton;
        sprites.clear();
        for (const auto& name : names) sprites.push_back(std::make_shared<Engine::Sprite>(name, 10, 10));
    }

    // The view the presenter was built with, not a copy. It stays the same object across openings,
    // so a reference taken once can be checked again after the dialog has closed and reopened.
    Ref<CommonDialogView> Prototype() const { return _common->_view.As<CommonDialogView>(); }

    // A press and release on the screen point, a frame each.
    void Touch(Engine::Vector2 p) {
        Engine::Input::InjectPress(0, p);
        Step();
        Engine::Input::InjectRelease(0, p);
        Step();
    }

    Ref<Engine::Canvas> _layer;
    Ref<Orvane::DialogPresenter> _common, _scroll, _error;
    std::vector<std::string> _sounds;
};

TEST_F(CommonDialogTest, ADefaultRecordShowsASmallOneButtonDialogThatClosesWithTheConfirmSound) {
    // The defaults are part of the contract: a caller fills in only what differs, and the
    // two-argument form below must leave the rest of the fields at the same values.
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

    // Asking before the first opening must answer false instead of failing.
    EXPECT_FALSE(CommonDialog::IsOpen<CommonDialogView>()) << "no view has been shown yet";
    CommonDialog::Open<CommonDialogView>(std::make_shared<CommonDialogParameter>());
    Step();
    auto view = Prototype();
    EXPECT_TRUE(view->IsOpen());
    EXPECT_TRUE(CommonDialog::IsOpen<CommonDialogView>());
    // The width stays at 718 and only the height follows the size: 558 for S, 794 for M and 1226
    // for L.
    EXPECT_EQ(view->_rctBackground->SizeDelta(), (Engine::Vector2{718, 558}));
    EXPECT_TRUE(view->_btnA->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->_btnB->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->_btnA->BaseTxt()->GetText(), "OK");
    // An empty title or a missing picture switches its object off, rather than leaving a blank one
    // in the layout.
    EXPECT_FALSE(view->_title->GetGameObject().ActiveSelf()) << "no title line";
    EXPECT_FALSE(view->_imgBody->GetGameObject().ActiveSelf());

    ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Decision));
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(CommonDialog::IsOpen<CommonDialogView>());
    EXPECT_TRUE(_common->OpenViews().empty()) << "without a callback the presenter closes it";
    // Two separate sources happen to use the same cue: the record's CloseSeName when the view
    // closes, and the button's own click sound. One entry would mean that one of them was lost.
    EXPECT_EQ(_sounds, (std::vector<std::string>{"SE_ok001", "SE_ok001"})) << "close sound and click sound";
}

TEST_F(CommonDialogTest, ARecordSetsSizeLabelsSecondButtonPictureAndSortOrder) {
    // Four pictures, one for each colour type with a label colour; the names are in the order of
    // the types, so the picture's name tells which index was read.
    SetButtonSprites({"pink", "blue", "white", "black"});
    auto p = std::make_shared<CommonDialogParameter>("Title", "Body");
    p->Size = LmrConst::DialogSize::L;
    p->IsUseBtnB = true;
    p->BtnLabelA = "はい";
    p->BtnColorTypeA = LmrConst::BtnTypePink;
    p->BtnColorTypeB = LmrConst::BtnTypeWhite;
    // A value other than the default 0 is written to the view's canvas.
    p->SortOrder = 30001;
    p->SprBody = std::make_shared<Engine::Sprite>("picture", 4, 4);
    std::vector<DialogButtonType> pressed;
    // With a callback the presenter leaves the dialog open. The list is captured by reference and
    // must outlive the dialog's use of the callback.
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

    // Cancel comes first on purpose: the second press can only arrive if the first one left the
    // dialog open.
    ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Cancel));
    ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Decision));
    EXPECT_EQ(pressed, (std::vector{DialogButtonType::Cancel, DialogButtonType::Decision}));
    EXPECT_TRUE(view->IsOpen()) << "a callback decides itself whether to close";
    // Closed by hand, since the callback only records. Without this the next opening would get a
    // pooled copy and not the view being checked.
    CommonDialog::Close<CommonDialogView>();

    // A later opening with defaults keeps the order and the button looks, and hides the second button again.
    CommonDialog::Open<CommonDialogView>("", "");
    // The same view is in use again. A sort order of 0 and a colour type of -1 mean "leave as it
    // is", so the values of the earlier opening survive, while the second button and the picture
    // are set anew on each opening. There is no Step here: Open applies the record before it
    // returns.
    EXPECT_EQ(view->_canvas->SortingOrder(), 30001);
    EXPECT_EQ(view->_btnA->BaseImg()->GetSprite()->Name(), "pink");
    EXPECT_FALSE(view->_btnB->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->_imgBody->GetGameObject().ActiveSelf());
    CommonDialog::Close<CommonDialogView>();

    // The third size, on a view that has already been large and small, shows that the height is
    // assigned and not accumulated.
    auto medium = std::make_shared<CommonDialogParameter>();
    medium->Size = LmrConst::DialogSize::M;
    CommonDialog::Open<CommonDialogView>(medium);
    EXPECT_EQ(view->_rctBackground->SizeDelta(), (Engine::Vector2{718, 794}));
}

TEST_F(CommonDialogTest, ColourTypesOutsideTheButtonPicturesAreRangeErrors) {
    // With one picture the only valid index is 0, so type 2 below lies past the end.
    SetButtonSprites({"pink"});
    auto view = Prototype();
    view->SetBtnAColorType(-1);  // keeps the look, reads no table
    EXPECT_EQ(view->_btnA->BaseImg()->GetSprite(), nullptr);
    EXPECT_THROW(view->SetBtnBColorType(2), Sys::ArgumentOutOfRangeException);
    // The picture is looked up before anything is assigned, so the exception leaves the button as
    // it was.
    EXPECT_EQ(view->_btnB->BaseImg()->GetSprite(), nullptr) << "a failed lookup changes nothing";
    const Engine::Color before = view->_btnB->BaseTxt()->GetColor();

    // A picture past the label colour table (a locked look) changes the picture and keeps the label colour.
    SetButtonSprites({"pink", "blue", "white", "black", "locked"});
    // Index 4 exists in the table of five pictures but has no entry among the label colours. The
    // two tables are checked separately, and the missing colour is not an error.
    view->SetBtnBColorType(4);
    EXPECT_EQ(view->_btnB->BaseImg()->GetSprite()->Name(), "locked");
    EXPECT_EQ(view->_btnB->BaseTxt()->GetColor(), before);
    view->SetBtnBColorType(LmrConst::BtnTypeBlack);
    EXPECT_EQ(view->_btnB->BaseTxt()->GetColor(), LmrConst::ColorFontDisable);
}

TEST_F(CommonDialogTest, TheBackAreaClosesAOneButtonDialogOnlyAndBypassesThePresenter) {
    // Close to the screen's corner, clear of the dialog panel, so the touch lands on the back
    // area.
    const Engine::Vector2 outside{20, 20};
    int callbacks = 0;
    auto onClick = [&](const Ref<DialogButton>&) { ++callbacks; };
    auto p = std::make_shared<CommonDialogParameter>();
    // The flag alone is not enough: the second button on the next line overrides it, because
    // closing from outside would leave the choice between the two unanswered.
    p->UseBackAreaClose = true;
    p->IsUseBtnB = true;
    CommonDialog::Open<CommonDialogView>(p, onClick);
    Step();
    Touch(outside);
    EXPECT_TRUE(Prototype()->IsOpen()) << "a two-button dialog is never closed from the back area";
    CommonDialog::Close<CommonDialogView>();
    _sounds.clear();

    // The same record is changed and opened again, now with one button, so the back area is the
    // only thing that differs in its effect.
    p->IsUseBtnB = false;
    CommonDialog::Open<CommonDialogView>(p, onClick);
    Step();
    // Press and release are stepped apart, which Touch would not allow, to show that the press
    // alone closes the dialog.
    Engine::Input::InjectPress(0, outside);
    Step();
    EXPECT_FALSE(Prototype()->IsOpen()) << "the press closes it, before any release";
    Engine::Input::InjectRelease(0, outside);
    Step();
    // The close goes straight to the view, so the caller's callback is not told. Code that waits
    // for an answer gets none from this path.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(_sounds, std::vector<std::string>{"SE_ok001"}) << "the close sound; the back area has no click sound";
    // The view is closed but its entry remains, so the presenter's list and IsOpen of the view
    // disagree until Close is called.
    EXPECT_EQ(_common->OpenViews().size(), 1u) << "kept on purpose: the presenter still lists it";

    auto plain = std::make_shared<CommonDialogParameter>();
    plain->CloseSeName.clear();
    // Takes the entry left by the back-area close off the stack; otherwise the next Open would
    // find the stack occupied and use a copy instead of the prototype.
    CommonDialog::Close<CommonDialogView>();
    CommonDialog::Open<CommonDialogView>(plain, onClick);
    Step();
    Touch(outside);
    EXPECT_TRUE(Prototype()->IsOpen()) << "UseBackAreaClose off";
    // Drops the earlier cues, so that the list shows only what Close plays. An empty CloseSeName
    // means silence, not the default cue.
    _sounds.clear();
    CommonDialog::Close<CommonDialogView>();
    EXPECT_FALSE(Prototype()->IsOpen());
    EXPECT_TRUE(_sounds.empty()) << "no close sound: a silent close";
}

TEST_F(CommonDialogTest, ErrorAndCommonDialogsHaveTheirOwnStacks) {
    CommonDialog::Open<CommonDialogView>("common", "");
    CommonDialog::Open<ErrorDialogView>("error", "");
    // Opened over the first error, so it gets a pooled copy, while the common dialog stays alone
    // in its own stack.
    CommonDialog::Open<ErrorDialogView>("error 2", "");
    Step();
    EXPECT_EQ(_common->OpenViews().size(), 1u);
    EXPECT_EQ(_error->OpenViews().size(), 2u);
    EXPECT_TRUE(CommonDialog::IsOpen<ErrorDialogView>());
    auto top = DialogTestHelper::TopView<ErrorDialogView>();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->_title->GetText(), "error 2");
    // The copy's canvas is one above the presenter's own view, so the later dialog is drawn over
    // the earlier one.
    EXPECT_EQ(top->_canvas->SortingOrder(), _error->_view->DialogCanvas()->SortingOrder() + 1);
    // One Close takes one view off the top of this type's stack, so two openings need two calls.
    // The common dialog beneath must not notice either.
    CommonDialog::Close<ErrorDialogView>();
    CommonDialog::Close<ErrorDialogView>();
    EXPECT_TRUE(Prototype()->IsOpen());
    EXPECT_EQ(DialogTestHelper::OpenViews<ErrorDialogView>().size(), 0u);
}

TEST_F(CommonDialogTest, APooledCopyAnswersWithItsOwnButtons) {
    std::vector<Ref<DialogButton>> pressed;
    // Keeps the button it was handed, so its identity can be compared afterwards, and then closes
    // the topmost common dialog, which is the copy.
    auto onClick = [&](const Ref<DialogButton>& b) {
        pressed.push_back(b);
        CommonDialog::Close<CommonDialogView>();
    };
    SetButtonSprites({"pink", "blue"});
    // Gives the prototype a look of its own before the copy is made, so that a copy taken from its
    // current state would show "blue".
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
    // The copy's fields must point into its own tree. If they still pointed at the prototype's
    // objects, pressing here would answer for the wrong dialog.
    EXPECT_TRUE(IsUnder(copy->_btnA->GetGameObject(), copy->_rctBackground->GetGameObject()));
    ASSERT_TRUE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Decision));
    ASSERT_EQ(pressed.size(), 1u);
    // The button passed to the callback is the copy's, so a caller can tell which of two stacked
    // dialogs was answered.
    EXPECT_EQ(pressed[0], copy->BtnParmA());
    EXPECT_FALSE(copy->IsOpen());
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf()) << "returned to the pool";
    // With the copy back in the pool, the first dialog is on top again and still open.
    EXPECT_EQ(DialogTestHelper::TopView<CommonDialogView>(), Prototype());
    // Press reports false when the button cannot be pressed, which is why the other calls to it
    // are wrapped in ASSERT_TRUE.
    EXPECT_FALSE(DialogTestHelper::Press<CommonDialogView>(DialogButtonType::Cancel)) << "button B is hidden";
}

TEST_F(CommonDialogTest, TheScrollDialogSizesItsContentToTheTextAndOpensAtItsTop) {
    auto view = _scroll->_view.As<ScrollDialogView>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->_scrollRect);
    std::string longText;
    // 80 sentences are far more than the large body can show, whatever the exact line breaks.
    for (int i = 0; i < 80; ++i) longText += "A line of the terms that wraps inside the dialog's body. ";
    struct Case {
        const char* what;
        std::string body;
        bool scrolls;
    };
    // All three cases reuse one view. The short text in the middle shows that the content shrinks
    // again, and the last one that it grows back and starts at the top after the first case left
    // it scrolled down.
    for (const Case& c : {Case{"a long text", longText, true}, Case{"a short text", "Short.", false},
                          Case{"a long text again", longText, true}}) {
        SCOPED_TRACE(c.what);
        auto p = std::make_shared<CommonDialogParameter>("Terms", c.body);
        p->Size = LmrConst::DialogSize::L;
        CommonDialog::Open<ScrollDialogView>(p);
        // The step gives the layout a frame to settle before the heights are read.
        Step();
        EXPECT_TRUE(view->IsOpen());
        EXPECT_EQ(view->_body->GetText(), c.body);
        const float visible = view->_scrollRect->Viewport()->Height();  // of the large size
        EXPECT_GT(visible, 600);
        const float content = view->_scrollRect->Content()->Height();
        if (c.scrolls) {
            EXPECT_GT(content, visible);
            // At least the text's preferred height, so that the last line can be scrolled into
            // view.
            EXPECT_GE(content, view->_body->PreferredHeight());
            // The normalized position runs from 1 at the top to 0 at the bottom.
            EXPECT_FLOAT_EQ(view->_scrollRect->VerticalNormalizedPosition(), 1) << "at the top";
            view->_scrollRect->SetVerticalNormalizedPosition(0);  // the player scrolls down; the next opening resets
        } else {
            // A short text gets content exactly as high as the viewport, so there is nothing to
            // scroll.
            EXPECT_FLOAT_EQ(content, visible);
        }
        ASSERT_TRUE(DialogTestHelper::Press<ScrollDialogView>(DialogButtonType::Decision));
        EXPECT_FALSE(view->IsOpen());
    }
    EXPECT_FALSE(CommonDialog::IsOpen<CommonDialogView>()) << "the scroll dialog has its own presenter";
}

