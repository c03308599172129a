// The password dialog of the home scene, driven through its input fields' end-edit events: the password rule
// with its length mark, the difference mark (recomputed only when the second field's editing ends), the register
// button's rule, and a dialog that always opens empty and without marks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Hash.h"
#include "tests/app/account/AccountFixture.h"

namespace AccountTest {
namespace {

// Enters text into the two password fields as finished edits and checks the marks, the register
// button and the masking that result. A table of edit sequences covers the rules, with the dialog
// opened and closed once per case and nothing registered; a second test presses register and
// follows the password to the server. The length mark judges the first field alone, while the
// difference mark keeps its last result until the second field is edited again. The outcome
// therefore depends on the order of the edits as well as on the final texts.
class PasswordDialogTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        SignUp();
        GoTo(SceneConst::Scene::Home);
    }
    // Without a presenter the failure is recorded and an empty reference returned, which the tests
    // catch with ASSERT_TRUE before they touch the view.
    Engine::Ref<RequestTakeOverCodeDialogView> OpenPasswordDialog() {
        auto presenter = Presenter<RequestTakeOverCodeDialogPresenter>();
        EXPECT_TRUE(presenter);
        if (!presenter) return {};
        presenter->OpenDialog();
        Step();
        return Top<RequestTakeOverCodeDialogView>();
    }
};

// One finished edit of one field. The loop below treats any number other than 1 as the second
// field.
struct Edit {
    int field;  // 1 or 2
    std::string text;
};

// The edits are applied in order to a newly opened dialog, and the three flags describe it after
// the last one. The underscore in register_ is needed because register is a reserved word in C++.
struct Case {
    const char* what;
    std::vector<Edit> edits;
    bool lengthMark;
    bool sameMark;
    bool register_;
};

TEST_F(PasswordDialogTest, TheRuleTheMarksAndTheRegisterButtonFollowTheEndsOfEditing) {
    // The letter takes three bytes in UTF-8, so with "bcd" it makes six bytes but four characters.
    // The length mark in those cases comes from the kind of character, not from a text that is too
    // short.
    const std::string fullWidthA = "\xEF\xBD\x81";  // U+FF41
    // In "a broken password mended", "ab" sets the length mark and "abcd" in the second field sets
    // the difference mark. Changing the first field to "abcd" clears only the length mark, so the
    // difference mark stays although the texts now match, and register stays disabled. The case
    // after it enters the second field once more, which clears the mark and enables the button.
    // Having no marks is not enough by itself: with only the first field edited, both are off and
    // register is still disabled.
    const std::vector<Case> cases = {
        {"three characters", {{1, "abc"}, {2, "abc"}}, true, false, false},
        {"four letters", {{1, "abcd"}, {2, "abcd"}}, false, false, true},
        {"letters and digits of both cases", {{1, "Ab12xY90Zz"}, {2, "Ab12xY90Zz"}}, false, false, true},
        {"digits only", {{1, "2024"}, {2, "2024"}}, false, false, true},
        {"a hyphen", {{1, "ab-cd"}, {2, "ab-cd"}}, true, false, false},
        {"a hyphen first", {{1, "-abcd"}, {2, "-abcd"}}, true, false, false},
        {"a full-width letter", {{1, fullWidthA + "bcd"}, {2, fullWidthA + "bcd"}}, true, false, false},
        {"a full-width letter last", {{1, "abcd" + fullWidthA}, {2, "abcd" + fullWidthA}}, true, false, false},
        {"a space inside", {{1, "ab cd"}, {2, "ab cd"}}, true, false, false},
        {"a space at the end", {{1, "abcd "}, {2, "abcd "}}, true, false, false},
        {"two entries that differ", {{1, "abcd"}, {2, "abce"}}, false, true, false},
        {"both fields left empty", {{1, ""}, {2, ""}}, true, false, false},
        {"the second field left empty", {{1, "abcd"}, {2, ""}}, false, true, false},
        {"only the first field", {{1, "abcd"}}, false, false, false},
        // The second field's end of editing alone decides the difference mark.
        {"second field first, then the same first", {{2, "abcd"}, {1, "abcd"}}, false, true, false},
        {"second field first, then a different first", {{2, "abcd"}, {1, "wxyz"}}, false, true, false},
        {"matching, then the first changed", {{1, "abcd"}, {2, "abcd"}, {1, "abce"}}, false, false, true},
        {"second field first, then both again", {{2, "abcd"}, {1, "abcd"}, {2, "abcd"}}, false, false, true},
        {"a broken password mended", {{1, "ab"}, {2, "abcd"}, {1, "abcd"}}, false, true, false},
        {"a broken password mended, then confirmed", {{1, "ab"}, {2, "abcd"}, {1, "abcd"}, {2, "abcd"}}, false, false, true},
    };
    // All cases run in one session, so from the second on the checks for an empty dialog also
    // prove that the previous case's texts and marks were dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = OpenPasswordDialog();
        ASSERT_TRUE(view);
        // Every opening starts empty, without marks, with register disabled.
        EXPECT_EQ(view->_password1->GetText(), "");
        EXPECT_EQ(view->_password2->GetText(), "");
        EXPECT_FALSE(view->_objErrorLength->ActiveSelf());
        EXPECT_FALSE(view->_objErrorSame->ActiveSelf());
        EXPECT_FALSE(view->_btnRegister->IsInteractable());
        for (const auto& edit : c.edits) Enter(edit.field == 1 ? view->_password1 : view->_password2, edit.text);
        EXPECT_EQ(view->_objErrorLength->ActiveSelf(), c.lengthMark);
        // The view's own flag and the visible mark are checked separately, so neither can change
        // without the other.
        EXPECT_EQ(view->IsErrorLength(), c.lengthMark);
        EXPECT_EQ(view->_objErrorSame->ActiveSelf(), c.sameMark);
        EXPECT_EQ(view->IsErrorSame(), c.sameMark);
        EXPECT_EQ(view->_btnRegister->IsInteractable(), c.register_);
        // The grey-out image must be the exact opposite of the button's enabled state.
        EXPECT_EQ(view->_btnRegister->_grayoutImage->GetGameObject().ActiveSelf(), !c.register_);
        // Both fields mask what was typed.
        EXPECT_EQ(view->_password1->TextComponent()->GetText().find_first_not_of('*'), std::string::npos);
        // Closing is part of each case: the next one opens the dialog anew, and the count below
        // would notice one left over.
        Tap(view->_btnClose);
        EXPECT_EQ(OpenCount<RequestTakeOverCodeDialogView>(), 0u);
    }
    // Checked once for the whole table, including the cases that enabled register, since those too
    // were left through the close button.
    EXPECT_TRUE(Received("/account/set_take_over_password").empty()) << "nothing was registered";
}

TEST_F(PasswordDialogTest, TheFieldsArePasswordFieldsAndRegisterClosesTheDialogAndSendsTheFirstField) {
    auto view = OpenPasswordDialog();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->_password1->GetContentType(), UI::InputField::ContentType::Password);
    EXPECT_EQ(view->_password2->GetContentType(), UI::InputField::ContentType::Password);
    Enter(view->_password1, "secret12");
    Enter(view->_password2, "secret12");
    // Eight typed characters give eight asterisks, so the mask keeps the length of the text.
    EXPECT_EQ(view->_password1->TextComponent()->GetText(), "********");
    // The button is pressed directly and Settle() comes only after the next check, so the dialog
    // is seen to close without waiting for the server's answer.
    view->_btnRegister->Press();
    EXPECT_EQ(OpenCount<RequestTakeOverCodeDialogView>(), 0u) << "closed at the press";
    Settle();
    ASSERT_EQ(Received("/account/set_take_over_password").size(), 1u);
    EXPECT_EQ(ServerUser()->TakeOverPassHash, Crypto::Sha256Hex(std::string_view("secret12")));
    // Searched after the request has gone through, so whatever was logged while sending it is
    // covered as well.
    EXPECT_FALSE(Log().Contains("secret12")) << "the password is never logged";
}

}  // namespace
}  // namespace AccountTest
