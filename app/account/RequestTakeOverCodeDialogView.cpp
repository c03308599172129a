/*
 * Builds the password dialog and decides when its register button can be pressed. Awake attaches a
 * listener to the end of editing of each field; each listener refreshes one error flag and its
 * mark, then calls UpdateRegisterButton, which combines both flags with the current texts.
 * SetParameters puts fields, flags and marks back to their starting state.
 */
#include "app/account/RequestTakeOverCodeDialogView.h"

#include "app/account/AccountLayout.h"

namespace UI = Engine::UI;

void RequestTakeOverCodeDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<RequestTakeOverCodeDialogView>();
    auto frame = AccountLayout::MakeFrame(root, AccountLayout::PasswordOrder, LmrConst::DialogSizeM, "パスワード設定");
    view->_canvas = frame.canvas;
    view->_btnClose = AccountLayout::MakeCloseButton(frame.panel);
    AccountLayout::MakeLabel(frame.panel, "Info", UI::Place::Center(640, 110, 0, 230),
                             "引き継ぎ用のパスワードを入力してください。\n半角英数字4文字以上", 28);
    AccountLayout::MakeLabel(frame.panel, "LabelPassword1", UI::Place::Center(600, 44, 0, 140), "パスワード", 28);
    view->_password1 = AccountLayout::MakeField(frame.panel, "InputPassword1", UI::Place::Center(600, 80, 0, 84),
                                                "パスワード", UI::InputField::ContentType::Password, 32);
    // Each error mark sits just below the field it judges: this one is at 24 under the field at
    // 84, the second at -152 under the field at -92, a distance of 60 both times.
    view->_objErrorLength = AccountLayout::MakeErrorMark(frame.panel, "ErrorLength", UI::Place::Center(600, 36, 0, 24),
                                                         "半角英数字4文字以上で入力してください");
    AccountLayout::MakeLabel(frame.panel, "LabelPassword2", UI::Place::Center(600, 44, 0, -36), "パスワード(確認)", 28);
    view->_password2 = AccountLayout::MakeField(frame.panel, "InputPassword2", UI::Place::Center(600, 80, 0, -92),
                                                "パスワード(確認)", UI::InputField::ContentType::Password, 32);
    view->_objErrorSame = AccountLayout::MakeErrorMark(frame.panel, "ErrorSame", UI::Place::Center(600, 36, 0, -152),
                                                       "パスワードが一致しません");
    view->_btnRegister = AccountLayout::MakeButton(frame.panel, "BtnRegister", UI::Place::Center(300, 96, 0, -280), "登録");
}

// For example, "abc" fails because its size is 3, "abc1" passes, and "abc-1" is long enough but
// fails at the hyphen.
bool RequestTakeOverCodeDialogView::BreaksPasswordRule(const std::string& password) {
    if (password.size() < PasswordMinLength) return true;  // also the empty text, which the pattern refuses
    for (unsigned char c : password) {
        // The explicit ranges keep the test independent of the locale, which std::isalnum would
        // not be.
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return true;  // every byte of a character outside ASCII lands here too
    }
    return false;
}

void RequestTakeOverCodeDialogView::Awake() {
    DialogViewBaseOf<RequestTakeOverCodeDialogParameter>::Awake();
    Engine::Ref<RequestTakeOverCodeDialogView> self(this);
    if (_password1) {
        // The listener holds a reference and tests it, so an edit that ends after the view is gone
        // does nothing.
        _password1->OnEndEdit().AddListener([self](const std::string& text) {
            if (self) self->OnEndEditPassword1(text);
        });
    }
    if (_password2) {
        _password2->OnEndEdit().AddListener([self](const std::string& text) {
            if (self) self->OnEndEditPassword2(text);
        });
    }
}

// The record is ignored. Flags and texts are cleared before the last call because
// UpdateRegisterButton reads both; with two empty fields it leaves the button disabled.
void RequestTakeOverCodeDialogView::SetParameters(std::shared_ptr<RequestTakeOverCodeDialogParameter>) {
    _isErrorLength = false;
    _isErrorSame = false;
    if (_objErrorLength) _objErrorLength->SetActive(false);
    if (_objErrorSame) _objErrorSame->SetActive(false);
    if (_password1) _password1->SetText("");
    if (_password2) _password2->SetText("");
    UpdateRegisterButton();
}

void RequestTakeOverCodeDialogView::OnEndEditPassword1(const std::string& text) {
    _isErrorLength = BreaksPasswordRule(text);
    if (_objErrorLength) _objErrorLength->SetActive(_isErrorLength);
    UpdateRegisterButton();
}

// Compares the delivered text with what the first field holds now. With "abcd" there and "abce"
// entered here, the flag is set, the mark appears and the button is disabled.
void RequestTakeOverCodeDialogView::OnEndEditPassword2(const std::string& text) {
    _isErrorSame = GetPassword() != text;
    if (_objErrorSame) _objErrorSame->SetActive(_isErrorSame);
    UpdateRegisterButton();
}

// Reads the texts afresh but takes both verdicts from the flags, so a caller must update its flag
// first. "abc" in both fields is not empty, yet the length flag keeps the button disabled; "abcd"
// in both, with both flags clear, enables it.
void RequestTakeOverCodeDialogView::UpdateRegisterButton() {
    if (!_btnRegister) return;
    // A missing field counts as an empty one, so an incomplete layout can't enable the button.
    const bool empty = !_password1 || !_password2 || _password1->GetText().empty() || _password2->GetText().empty();
    bool usable = false;
    if (empty) {
        usable = false;
    } else if (_isErrorLength) {
        usable = false;
    } else {
        usable = !_isErrorSame;
    }
    _btnRegister->SetInteractableGrayout(usable);
}

// A missing field reads as the empty string.
std::string RequestTakeOverCodeDialogView::GetPassword() const { return _password1 ? _password1->GetText() : std::string(); }
