/*
 * Lays out the home account dialog in code and reveals its Google button at run time. Build
 * creates the frame, label and buttons and leaves the Google button inactive; Initialize activates
 * it, so a view that skips that call lacks the button. The record passed to SetParameters is not
 * used.
 */
#include "app/account/TakeOverSignInDialogView.h"

#include "app/account/AccountLayout.h"

namespace UI = Engine::UI;

void TakeOverSignInDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<TakeOverSignInDialogView>();
    auto frame = AccountLayout::MakeFrame(root, AccountLayout::ChooserOrder, LmrConst::DialogSizeM, "アカウント");
    view->_canvas = frame.canvas;
    view->_btnClose = AccountLayout::MakeCloseButton(frame.panel);
    AccountLayout::MakeLabel(frame.panel, "Info", UI::Place::Center(640, 90, 0, 230),
                             "機種変更の前に引き継ぎIDを発行するか、アカウントを連携してください。", 28);
    // The three buttons share one size and sit 130 apart (90, -40, -170), which at a height of 100
    // leaves 30 between neighbours.
    view->_btnGetTakeOverCode = AccountLayout::MakeButton(frame.panel, "BtnGetTakeOverCode",
                                                          UI::Place::Center(520, 100, 0, 90), "引き継ぎIDを発行");
    view->_btnGoogleSignIn = AccountLayout::MakeButton(frame.panel, "BtnGoogleSignIn", UI::Place::Center(520, 100, 0, -40),
                                                       "Google連携");
    view->_btnGoogleSignIn->GetGameObject().SetActive(false);
    view->_btnAppleSignIn = AccountLayout::MakeButton(frame.panel, "BtnAppleSignIn", UI::Place::Center(520, 100, 0, -170),
                                                      "Apple連携");
}

// The presenter calls this for the scene's view and for an opened copy not yet bound, since a copy
// starts with the button hidden as Build left it.
void TakeOverSignInDialogView::Initialize() {
    if (_btnGoogleSignIn) _btnGoogleSignIn->GetGameObject().SetActive(true);
}

void TakeOverSignInDialogView::SetParameters(std::shared_ptr<TakeOverSignInDialogParameter>) {}
