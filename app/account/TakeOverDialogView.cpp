/*
 * Builds the code-entry dialog, opens it and hands out what was typed. Build stores the widgets,
 * and Open adds the close handler to the base opening. The two getters read the fields directly
 * and keep no copy, so a caller gets the text of that moment.
 */
#include "app/account/TakeOverDialogView.h"

#include "app/account/AccountLayout.h"

namespace UI = Engine::UI;

void TakeOverDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<TakeOverDialogView>();
    auto frame = AccountLayout::MakeFrame(root, AccountLayout::PasswordOrder, LmrConst::DialogSizeM, "データ引き継ぎ");
    view->_canvas = frame.canvas;
    view->_btnClose = AccountLayout::MakeCloseButton(frame.panel);
    AccountLayout::MakeLabel(frame.panel, "Info1", UI::Place::Center(640, 70, 0, 250),
                             "以前の端末で発行した引き継ぎIDとパスワードを入力してください。", 28);
    // Tells the player that the data on this device will be overwritten. This is the only warning,
    // since the game-start click sends the request without asking again.
    AccountLayout::MakeLabel(frame.panel, "Info2", UI::Place::Center(640, 60, 0, 190),
                             "この端末のデータは上書きされます。", 26);
    AccountLayout::MakeLabel(frame.panel, "LabelInputCode", UI::Place::Center(600, 44, 0, 120), "引き継ぎID", 28);
    view->_inputTextTakeOverId = AccountLayout::MakeField(frame.panel, "InputTakeOverId", UI::Place::Center(600, 80, 0, 64),
                                                          "引き継ぎID", UI::InputField::ContentType::Standard, 32);
    AccountLayout::MakeLabel(frame.panel, "LabelInputPassword", UI::Place::Center(600, 44, 0, -20), "パスワード", 28);
    view->_inputTextTakeOverPass = AccountLayout::MakeField(frame.panel, "InputTakeOverPass",
                                                            UI::Place::Center(600, 80, 0, -76), "パスワード",
                                                            UI::InputField::ContentType::Password, 32);
    view->_btnGameStart = AccountLayout::MakeButton(frame.panel, "BtnGameStart", UI::Place::Center(300, 96, 0, -260), "引き継ぐ");
}

void TakeOverDialogView::Open(std::shared_ptr<TakeOverDialogParameter> param, Orvane::DialogClick onClick) {
    DialogViewBaseOf<TakeOverDialogParameter>::Open(std::move(param), std::move(onClick));
    // The subscription lasts as long as the view, so it must be made only once. Without the flag,
    // a third opening would leave three subscriptions and one click would call Close three times.
    // While the button is missing the flag stays false, so a later opening tries again.
    if (_closeBound || !_btnClose) return;
    _closeBound = true;
    Engine::Ref<TakeOverDialogView> self(this);
    _btnClose->OnClickAsObservable()
        .Subscribe([self] {
            if (self) self->Close();
        })
        .AddTo(this);
}

void TakeOverDialogView::SetParameters(std::shared_ptr<TakeOverDialogParameter>) {}

// An unset field gives the empty string. Neither getter trims or checks the text, so a stray space
// is passed on as typed.
std::string TakeOverDialogView::GetTakeOverId() const {
    return _inputTextTakeOverId ? _inputTextTakeOverId->GetText() : std::string();
}

std::string TakeOverDialogView::GetTakeOverPass() const {
    return _inputTextTakeOverPass ? _inputTextTakeOverPass->GetText() : std::string();
}
