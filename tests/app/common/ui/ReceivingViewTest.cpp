// The reward-received dialog as the standard dialogs of a scene place it: what each record shows, a pooled copy
// reopened in the other layout, and a second copy stacked above the first.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogTemplates.h"
#include "app/common/ui/ReceivingView.h"
#include "framework/DialogPresenter.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/UiBuild.h"
#include "tests/support/DialogTestHelper.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Ref;
using Orvane::DialogButtonType;
using TestSupport::DialogTestHelper;

// What a reward dialog shows: its layout, title, texts and whether the change line and the supplement show.
struct Shown {
    // True when the layout for several rewards shows, false for the one with a single reward.
    bool bulk = false;
    std::optional<std::string> title;  // none: hidden
    std::string content;
    std::optional<std::string> supplement;  // none: not shown
    std::optional<std::string> change;      // none: hidden
    bool operator==(const Shown&) const = default;
};

// The quotes tell a text that shows but is empty from one that is hidden. This has to stand before
// the operator for Shown, which finds it by ordinary lookup: argument-dependent lookup would
// search only std for an optional string.
std::ostream& operator<<(std::ostream& os, const std::optional<std::string>& text) {
    return text ? (os << '"' << *text << '"') : (os << "(hidden)");
}
// GoogleTest prints a Shown through this operator when a comparison fails, so the message gives
// the fields in words instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << (s.bulk ? "bulk" : "single") << " title " << s.title << " content \"" << s.content << "\" supplement "
              << s.supplement << " change " << s.change;
}

// The whole parent chain counts, not just the text's own flag: a text that is active under a
// hidden layout root is reported as hidden. A missing text is treated the same way.
std::optional<std::string> IfShown(const Ref<Engine::UI::Text>& text) {
    if (!text || !text->GetGameObject().ActiveInHierarchy()) return std::nullopt;
    return text->GetText();
}

// Content and change line are read from the texts of the layout that is active, since each layout
// has its own pair. Title and supplement have one text each for both layouts. The content is read
// without asking whether it shows.
Shown ShownBy(const ReceivingView& view) {
    Shown shown;
    shown.bulk = view._multiplRootObj->ActiveSelf();
    EXPECT_NE(view._singleRootObj->ActiveSelf(), shown.bulk) << "exactly one layout shows";
    shown.title = IfShown(view._title);
    shown.content = shown.bulk ? view._multiplRereceivingContentText->GetText() : view._singleReceivingContentText->GetText();
    shown.supplement = IfShown(view._supplementText);
    shown.change = IfShown(shown.bulk ? view._txtReceiveOverM : view._txtReceiveOverO);
    return shown;
}

// The dialogs are built once per test, and _receiving is the presenter whose _view serves as the
// prototype for the first opening. Open adds each button press to _pressed, so a test can count
// the presses and also see that none came from elsewhere.
class ReceivingViewTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(1080, 1920);
        // A scene's standard dialogs, as its builder places them.
        _receiving = CommonDialogTemplates::Build(*Engine::UI::MakeCanvas("SceneRoot")->GameObjectRef()).Receiving;
        Step();
    }

    // Opens a reward dialog as the flows do: their own handler closes it.
    void Open(std::shared_ptr<ReceivingViewParameter> param) {
        CommonDialog::Open<ReceivingView>(std::move(param), [this](const Ref<Orvane::DialogButton>& button) {
            // The handler may be called without a button, and that is recorded as Other, so it
            // would stand out in the list of pressed buttons.
            _pressed.push_back(button ? button->ButtonType() : DialogButtonType::Other);
            // The dialog closes only through this call, so a check that it has closed also proves
            // that the press reached the opener's handler.
            CommonDialog::Close<ReceivingView>();
        });
        Step();
    }
    // An empty pair of braces for supplement or change gives a null string, which is a different
    // input from "". The icon is left unset, so a test that wants one sets it on the returned
    // object before opening.
    static std::shared_ptr<ReceivingViewParameter> Param(bool bulk, std::string content, Sys::NullableString supplement,
                                                         Sys::NullableString change, std::string title = "Rewards") {
        auto param = std::make_shared<ReceivingViewParameter>();
        param->Title = std::move(title);
        param->BtnLabelA = "OK";
        param->IsUseBtnB = false;
        param->UseBackAreaClose = false;
        param->IsBulkReceiving = bulk;
        param->ReceivingContentText = std::move(content);
        param->SupplementText = std::move(supplement);
        param->ChangePointText = std::move(change);
        return param;
    }

    Ref<Orvane::DialogPresenter> _receiving;
    std::vector<DialogButtonType> _pressed;
};

TEST_F(ReceivingViewTest, EachRecordShowsOneLayoutWithItsTextsAndTheChangeLineOnlyWhenItHasOne) {
    struct Case {
        const char* name;
        std::shared_ptr<ReceivingViewParameter> param;
        Shown shown;
    };
    // A null change line and an empty one both hide the line, and an empty title hides the title.
    // The supplement differs: in the bulk layout a null one still shows, as an empty text, so the
    // last case expects "" and not the hidden state.
    const Case cases[] = {
        {"single, no change line", Param(false, "You got 10 x Gem", {}, {}),
         {false, "Rewards", "You got 10 x Gem", std::nullopt, std::nullopt}},
        {"single, an empty change line and title", Param(false, "You got 1 x Song", {}, "", ""),
         {false, std::nullopt, "You got 1 x Song", std::nullopt, std::nullopt}},
        {"single, a change line; its supplement never shows", Param(false, "You got 1 x Song", "Sent to your box.", "1 changed"),
         {false, "Rewards", "You got 1 x Song", std::nullopt, "1 changed"}},
        {"bulk, no change line", Param(true, "Heart x1.5k\nGem x10", "Sent to your box.", {}),
         {true, "Rewards", "Heart x1.5k\nGem x10", "Sent to your box.", std::nullopt}},
        {"bulk, an empty change line", Param(true, "Gem x10", "Sent to your box.", ""),
         {true, "Rewards", "Gem x10", "Sent to your box.", std::nullopt}},
        {"bulk, a change line, no supplement", Param(true, "Gem x10", {}, "2 changed"),
         {true, "Rewards", "Gem x10", "", "2 changed"}},
    };
    // The cases share one view, so each opening must overwrite what the previous one left. The
    // title hidden by the second case, for instance, has to show again in the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.param);
        auto view = DialogTestHelper::TopView<ReceivingView>();
        ASSERT_TRUE(view);
        EXPECT_EQ(view, _receiving->_view) << "one dialog at a time: the prototype";
        EXPECT_EQ(ShownBy(*view), c.shown);
        EXPECT_FALSE(view->_btnB->GetGameObject().ActiveSelf());
        // Either condition is enough: the common body may be hidden, or it may be active with no
        // text.
        EXPECT_FALSE(view->_body->GetGameObject().ActiveInHierarchy() && !view->_body->GetText().empty())
            << "the common body stays empty";
        ASSERT_TRUE(DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
        EXPECT_FALSE(view->IsOpen()) << "the opener's handler closes it";
    }
    // One Decision for each of the six cases: no press was lost, and closing did not call the
    // handler a second time.
    EXPECT_EQ(_pressed, std::vector<DialogButtonType>(6, DialogButtonType::Decision));
}

TEST_F(ReceivingViewTest, TheIconGoesToTheIconImageAndAnAbsentOneLeavesItWithoutAPicture) {
    auto heart = std::make_shared<Engine::Sprite>("Item/icon_heart", 8, 8);
    auto param = Param(false, "You got 12.35k x Heart", {}, {});
    param->IconSprite = heart;
    Open(param);
    auto view = DialogTestHelper::TopView<ReceivingView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->_iconImage->GetSprite(), heart);
    EXPECT_TRUE(view->_iconImage->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(view->_imgBody->GetGameObject().ActiveSelf()) << "the common picture stays hidden";
    ASSERT_TRUE(DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    // The same view is opened again, so the heart from the first opening must be cleared, not just
    // left unset. The view reference from before stays valid because only one dialog is open at a
    // time.
    Open(Param(false, "You got 1 x Song", {}, {}));
    EXPECT_EQ(view->_iconImage->GetSprite(), nullptr);
    // A press on the back area leaves it open: the flows switch the back-area close off.
    Engine::Input::InjectPress(0, {20, 20});
    // Press and release fall in separate frames, as with a real touch. The point lies near a
    // corner of the 1080 x 1920 screen.
    Step();
    Engine::Input::InjectRelease(0, {20, 20});
    Step();
    EXPECT_TRUE(view->IsOpen());
    EXPECT_EQ(_pressed.size(), 1u) << "only the first opening's button";
}

// OpenViews lists the topmost view first and Press goes to the topmost one. Opening the second
// dialog while the first is still up forces a copy, because the prototype is in use.
TEST_F(ReceivingViewTest, ASecondCopyStacksAboveAndAPooledCopyReopensInTheOtherLayoutWithWorkingButtons) {
    Open(Param(false, "first", {}, {}));
    Open(Param(true, "second\nlines", "Sent.", "2 changed"));
    auto views = DialogTestHelper::OpenViews<ReceivingView>();
    ASSERT_EQ(views.size(), 2u);
    // The reference is kept by value because views is filled anew below, and the copy is compared
    // with the new list to prove that the pool handed back the same object.
    const Ref<ReceivingView> copy = views[0];
    EXPECT_NE(copy, _receiving->_view);
    EXPECT_EQ(copy->_canvas->SortingOrder(), views[1]->_canvas->SortingOrder() + 1) << "above the first";
    EXPECT_EQ(ShownBy(*copy).content, "second\nlines");
    EXPECT_EQ(ShownBy(*views[1]).content, "first");
    ASSERT_TRUE(DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf()) << "back in the pool";

    // The pooled copy that showed the bulk layout now shows the single one.
    Open(Param(false, "third", {}, {}));
    views = DialogTestHelper::OpenViews<ReceivingView>();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], copy);
    EXPECT_EQ(ShownBy(*copy), (Shown{false, "Rewards", "third", std::nullopt, std::nullopt}));
    EXPECT_FALSE(copy->_multiplRootObj->ActiveSelf());
    // The first press closes the copy on top and the second one the prototype below it. With the
    // earlier press of the bulk dialog that makes three in all.
    ASSERT_TRUE(DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    ASSERT_TRUE(DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    EXPECT_TRUE(DialogTestHelper::OpenViews<ReceivingView>().empty());
    EXPECT_EQ(_pressed.size(), 3u);
}

TEST_F(ReceivingViewTest, ManyBulkLinesScrollFromTheFirstLine) {
    std::string lines;
    // A line break goes before every line but the first, so the text has exactly 30 lines and no
    // empty one at either end to distort the height.
    for (int i = 1; i <= 30; ++i) lines += (i > 1 ? "\n" : "") + std::string("Gem x") + std::to_string(i);
    Open(Param(true, lines, "Sent.", {}));
    auto view = DialogTestHelper::TopView<ReceivingView>();
    ASSERT_TRUE(view);
    const auto content = view->_multiplScrollRect->Content();
    const float visible = view->_multiplScrollRect->Viewport()->Height();
    EXPECT_GT(content->SizeDelta().y, visible) << "the lines are taller than the area: they scroll";
    EXPECT_FLOAT_EQ(content->SizeDelta().y, view->_multiplRereceivingContentText->PreferredHeight());
    // A normalized position of 1 is the top of the scroll area and 0 the bottom.
    EXPECT_FLOAT_EQ(view->_multiplScrollRect->VerticalNormalizedPosition(), 1) << "from the first line";
    ASSERT_TRUE(DialogTestHelper::Press<ReceivingView>(DialogButtonType::Decision));
    // A short list fills the visible area, where it sits in the middle.
    Open(Param(true, "Gem x1", "Sent.", {}));
    // The content height is the larger of the text's preferred height and the visible height. This
    // opening also shows that the tall size from the 30 lines does not stay behind on the reused
    // view.
    EXPECT_FLOAT_EQ(content->SizeDelta().y, visible);
}

// Item 10001 takes the short form from the thousands on, rounded to two decimals: 12345 becomes
// 12.35k, while 999 stays as it is. The other ids print plain digits without grouping, up to the
// largest 32-bit signed value.
TEST(ReceivingViewParameterTest, CountsShowHeartsInTheReadableFormAndOtherItemsInPlainDigits) {
    EXPECT_EQ(ReceivingViewParameter::CountText(10001, 12345), "12.35k");
    EXPECT_EQ(ReceivingViewParameter::CountText(10001, 999), "999");
    EXPECT_EQ(ReceivingViewParameter::CountText(11002, 12345), "12345");
    EXPECT_EQ(ReceivingViewParameter::CountText(60002, 1), "1");
    EXPECT_EQ(ReceivingViewParameter::CountText(11002, 2147483647), "2147483647");
    const ReceivingViewParameter fresh;
    // A new parameter starts with an empty change line but with null content and supplement, so
    // code that tests for null treats these fields differently.
    EXPECT_TRUE(fresh.ChangePointText == "") << "the empty string at creation";
    EXPECT_TRUE(fresh.ReceivingContentText.IsNull());
    EXPECT_TRUE(fresh.SupplementText.IsNull());
    EXPECT_FALSE(fresh.IsBulkReceiving);
    EXPECT_EQ(fresh.IconSprite, nullptr);
}

}  // namespace
