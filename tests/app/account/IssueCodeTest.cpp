// Issuing a take-over code at home, for a signed-in player: the account dialog's get-code button, the password
// dialog, the code dialog with the copy and re-generate buttons, and what a failing call leaves open.

#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Hash.h"
#include "tests/app/account/AccountFixture.h"

namespace AccountTest {
namespace {

// Follows the chain that issues a take-over code: the get-code button fetches an id, the password
// dialog registers a password, and the code dialog shows the id. SetUp signs a player up and
// leaves the account dialog open at home in _account, where each test starts. IssueWithPassword
// runs the chain up to the code dialog. The id is already in Store().TakeOverId when the password
// dialog opens, so the tests can compare the stored id with the server's user and with the text
// shown later.
class IssueCodeTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        SignUp();
        GoTo(SceneConst::Scene::Home);
        Presenter<TakeOverSignInDialogPresenter>()->OpenDialog();
        Step();
        _account = Top<TakeOverSignInDialogView>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use
        // _account without checking it again.
        ASSERT_TRUE(_account);
    }
    // Get code, then a password registered in the password dialog.
    void IssueWithPassword(const std::string& password) {
        ASSERT_TRUE(Tap(_account->_btnGetTakeOverCode));
        auto view = Top<RequestTakeOverCodeDialogView>();
        ASSERT_TRUE(view) << "the password dialog opens after the id came";
        Enter(view->_password1, password);
        Enter(view->_password2, password);
        ASSERT_TRUE(Tap(view->_btnRegister));
    }
    Engine::Ref<TakeOverSignInDialogView> _account;
};

TEST_F(IssueCodeTest, GetCodeAndPasswordShowTheIdWhichCopyPutsOnTheClipboard) {
    // The one request was made during SetUp, before any button of the dialog was tapped.
    EXPECT_EQ(Received("/account/get_connect_ext_account_list").size(), 1u) << "the list is asked for at start";
    IssueWithPassword("pass1234");
    auto code = Top<GetTakeOverCodeDialogView>();
    ASSERT_TRUE(code);
    EXPECT_EQ(OpenCount<RequestTakeOverCodeDialogView>(), 0u);
    EXPECT_TRUE(_account->GetGameObject().ActiveInHierarchy()) << "the account dialog stays open underneath";
    const std::string id = Store().TakeOverId.Value();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(id, ServerUser()->TakeOverId);
    // The server's user holds a hex SHA-256 of the password and not its text, so the expected
    // value is hashed here too.
    EXPECT_EQ(ServerUser()->TakeOverPassHash, Crypto::Sha256Hex(std::string_view("pass1234")));
    EXPECT_EQ(code->_txtTakeOverId->GetText(), id) << "shown in the clear";
    EXPECT_EQ(code->TakeOverId(), id);

    ASSERT_TRUE(Tap(code->_btnCopy));
    EXPECT_EQ(Engine::Clipboard::Text(), id);
    EXPECT_EQ(OpenCount<GetTakeOverCodeDialogView>(), 1u) << "copy leaves the dialog open";
    ASSERT_TRUE(Tap(code->_btnClose));
    EXPECT_EQ(OpenCount<GetTakeOverCodeDialogView>(), 0u);
    EXPECT_EQ(OpenCount<TakeOverSignInDialogView>(), 1u);
}

TEST_F(IssueCodeTest, ReGenerateClosesTheCodeDialogAndReopensAnEmptyPasswordDialogWhoseCodeIsTheNewId) {
    IssueWithPassword("first111");
    // Copied now, because re-generating replaces the id in the store.
    const std::string first = Store().TakeOverId.Value();
    auto code = Top<GetTakeOverCodeDialogView>();
    ASSERT_TRUE(code);
    ASSERT_TRUE(Tap(code->_btnReGenerate));
    EXPECT_EQ(OpenCount<GetTakeOverCodeDialogView>(), 0u);
    auto password = Top<RequestTakeOverCodeDialogView>();
    ASSERT_TRUE(password);
    EXPECT_EQ(password->_password1->GetText(), "");
    EXPECT_EQ(password->_password2->GetText(), "");
    EXPECT_FALSE(password->_objErrorLength->ActiveSelf());
    EXPECT_FALSE(password->_btnRegister->IsInteractable());
    // The new id is in the store before a new password is typed. The code dialog opened after
    // registering must show this same id.
    const std::string second = Store().TakeOverId.Value();
    EXPECT_NE(second, first);
    Enter(password->_password1, "second22");
    Enter(password->_password2, "second22");
    ASSERT_TRUE(Tap(password->_btnRegister));
    code = Top<GetTakeOverCodeDialogView>();
    ASSERT_TRUE(code);
    EXPECT_EQ(code->_txtTakeOverId->GetText(), second);
    EXPECT_EQ(OpenCount<GetTakeOverCodeDialogView>(), 1u);
    // One request from the first get-code and one from re-generate; registering a password asks
    // for no further id.
    EXPECT_EQ(Received("/account/get_take_over_code").size(), 2u);
}

// A failing call shows the call queue's dialog (the sample table's text) and leaves only the account dialog open.
TEST_F(IssueCodeTest, AFailingCallLeavesOnlyTheAccountDialog) {
    // At most one of the two flags is set in a case. With both false the first get-code call is
    // the one that fails.
    struct Case {
        const char* what;
        int code;
        const char* body;
        bool regenerate;  // fails on re-generate instead of the first get-code
        bool password;    // fails on the password instead
    };
    // The cases share one account dialog. Each must end with only that dialog open, as the checks
    // at the end of the loop demand, or the next could not start from its get-code button.
    const Case cases[] = {
        {"the first get-code", 208, "引き継ぎIDを発行できませんでした。時間をおいてもう一度お試しください。", false, false},
        {"re-generate", 208, "引き継ぎIDを発行できませんでした。時間をおいてもう一度お試しください。", true, false},
        {"the password", 209, "このパスワードは設定できません。", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.regenerate) {
            IssueWithPassword("pass1234");
            auto code = Top<GetTakeOverCodeDialogView>();
            ASSERT_TRUE(code);
            // Set up only now, because IssueWithPassword makes calls of its own and an earlier
            // failure would hit the first get-code.
            FailNext(c.code);
            ASSERT_TRUE(Tap(code->_btnReGenerate));
        } else if (c.password) {
            ASSERT_TRUE(Tap(_account->_btnGetTakeOverCode));
            auto view = Top<RequestTakeOverCodeDialogView>();
            ASSERT_TRUE(view);
            Enter(view->_password1, "pass1234");
            Enter(view->_password2, "pass1234");
            // The id call has already succeeded here, so the failure falls on the password call
            // sent by the register button.
            FailNext(c.code);
            ASSERT_TRUE(Tap(view->_btnRegister));
        } else {
            FailNext(c.code);
            ASSERT_TRUE(Tap(_account->_btnGetTakeOverCode));
        }
        // The title is built from the code, so 208 gives "エラー:208", while the body differs by
        // code.
        EXPECT_EQ(ErrorTexts(), std::make_pair("エラー:" + std::to_string(c.code), std::string(c.body)));
        EXPECT_EQ(Top<ErrorDialogView>()->_btnA->BaseTxt()->GetText(), "閉じる");
        ASSERT_TRUE(PressError());
        EXPECT_EQ(OpenCount<ErrorDialogView>(), 0u);
        EXPECT_EQ(OpenCount<RequestTakeOverCodeDialogView>(), 0u);
        EXPECT_EQ(OpenCount<GetTakeOverCodeDialogView>(), 0u);
        EXPECT_EQ(OpenCount<TakeOverSignInDialogView>(), 1u);
        EXPECT_EQ(OpenCount<CommonDialogView>(), 0u);
    }
}

}  // namespace
}  // namespace AccountTest
