/*
 * Builds the code dialog's widgets and fills in its id text. Build stores the widgets in the
 * view's public fields and leaves the id label empty; SetParameters later writes the id into that
 * label. No click handler is attached here, so the buttons do nothing until other code subscribes
 * to them.
 */
#include "app/account/GetTakeOverCodeDialogView.h"

#include "app/account/AccountLayout.h"

namespace UI = Engine::UI;

void GetTakeOverCodeDialogView::Build(Engine::GameObject& root) {
    auto view = root.AddComponent<GetTakeOverCodeDialogView>();
    auto frame = AccountLayout::MakeFrame(root, AccountLayout::CodeOrder, LmrConst::DialogSizeM, "引き継ぎID発行");
    view->_canvas = frame.canvas;
    view->_btnClose = AccountLayout::MakeCloseButton(frame.panel);
    AccountLayout::MakeLabel(frame.panel, "Info", UI::Place::Center(640, 150, 0, 210),
                             "新しい端末で引き継ぎIDと設定したパスワードを入力してください。\nIDは他の人に教えないでください。", 28);
    auto box = UI::MakeImage(frame.panel, "IdBox", UI::Place::Center(560, 100, 0, 50), Engine::Color::FromBytes(244, 240, 236));
    view->_txtTakeOverId = AccountLayout::MakeLabel(box, "TakeOverId", UI::Place::Fill(), "", 48);
    view->_btnCopy = AccountLayout::MakeButton(frame.panel, "BtnCopy", UI::Place::Center(300, 90, 0, -80), "コピー");
    view->_btnReGenerate = AccountLayout::MakeButton(frame.panel, "BtnReGenerate", UI::Place::Center(300, 90, 0, -230), "再発行");
}

void GetTakeOverCodeDialogView::SetParameters(std::shared_ptr<GetTakeOverCodeDialogParameter> param) {
    // A null record leaves the previous id and label text in place.
    if (!param) return;
    _takeOverId = param->TakeOverId;
    // The member is set even when the label is missing, so TakeOverId() still answers with the new
    // id.
    if (_txtTakeOverId) _txtTakeOverId->SetText(_takeOverId);
}
