/*
 * Builds the chooser's widgets in code and switches the Google button on at run time. Build leaves
 * that button inactive, so a view shows it only after Initialize, which the presenter calls for
 * the scene's view and for an opened copy not yet bound. SetParameters logs and drops its record,
 * as nothing in the dialog depends on it.
 */
#include "app/account/TakeOverExtDialogView.h"

#include "app/account/AccountLayout.h"
#include "platform/core/Debug.h"

namespace UI = Engine::UI;

void TakeOverExtDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<TakeOverExtDialogView>();
    auto frame = AccountLayout::MakeFrame(root, AccountLayout::ChooserOrder, LmrConst::DialogSizeM, "データ引き継ぎ");
    view->_canvas = frame.canvas;
    view->_btnClose = AccountLayout::MakeCloseButton(frame.panel);
    AccountLayout::MakeLabel(frame.panel, "Info", UI::Place::Center(640, 90, 0, 230),
                             "引き継ぎ方法を選んでください。", 30);
    // The three buttons share one size and step down by 130 (90, -40, -170), so at a height of 100
    // a gap of 30 stays between them.
    view->_btnTakeOverCode = AccountLayout::MakeButton(frame.panel, "BtnTakeOverCode", UI::Place::Center(520, 100, 0, 90),
                                                       "引き継ぎIDで引き継ぐ");
    view->_btnGoogleSignIn = AccountLayout::MakeButton(frame.panel, "BtnGoogleSignIn", UI::Place::Center(520, 100, 0, -40),
                                                       "Googleで引き継ぐ");
    view->_btnGoogleSignIn->GetGameObject().SetActive(false);
    view->_btnAppleSignIn = AccountLayout::MakeButton(frame.panel, "BtnAppleSignIn", UI::Place::Center(520, 100, 0, -170),
                                                      "Appleで引き継ぐ");
}

void TakeOverExtDialogView::Initialize() {
    Sys::Debug::Log("TakeOverExtDialogView.Initialize");
    if (_btnGoogleSignIn) _btnGoogleSignIn->GetGameObject().SetActive(true);
}

void TakeOverExtDialogView::SetParameters(std::shared_ptr<TakeOverExtDialogParameter>) {
    Sys::Debug::Log("TakeOverExtDialogView.SetParameters");
}
