/*
 * Connects the password dialog to its model and to the code dialog that follows. A view reaches
 * Bind by two routes, the scene's own view in Initialize and an opened one through OnViewOpened,
 * and a flag on the view keeps it from being bound twice. The server's answer comes back to
 * OnEndApiConnection.
 */
#include "app/account/RequestTakeOverCodeDialogPresenter.h"

#include <memory>

#include "app/account/GetTakeOverCodeDialogView.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/ui/CommonDialog.h"

void RequestTakeOverCodeDialogPresenter::Initialize() {
    // The scene's dialog view is the fallback, put in place before the base initialization runs.
    if (!_view) _view = _dialogView;
    DialogPresenter::Initialize();
    Bind(_dialogView);
}

void RequestTakeOverCodeDialogPresenter::OpenDialog() {
    Open<RequestTakeOverCodeDialogView>(std::make_shared<RequestTakeOverCodeDialogParameter>(), {});
}

void RequestTakeOverCodeDialogPresenter::OnViewOpened(const Engine::Ref<Orvane::DialogViewBase>& view) {
    Bind(view.As<RequestTakeOverCodeDialogView>());
}

void RequestTakeOverCodeDialogPresenter::Bind(const Engine::Ref<RequestTakeOverCodeDialogView>& view) {
    // A second binding would make one click run OnRegister twice and send the password twice.
    if (!view || view->BoundByPresenter) return;
    view->BoundByPresenter = true;
    Engine::Ref<RequestTakeOverCodeDialogPresenter> self(this);
    if (view->_btnRegister) {
        // The subscription belongs to the view, which may outlive the presenter, so the presenter
        // is checked at each click.
        view->_btnRegister->OnClickAsObservable()
            .Subscribe([self, view] {
                if (self) self->OnRegister(view);
            })
            .AddTo(*view);
    }
    if (view->_btnClose) {
        view->_btnClose->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->Close<RequestTakeOverCodeDialogView>();
            })
            .AddTo(*view);
    }
}

void RequestTakeOverCodeDialogPresenter::OnRegister(const Engine::Ref<RequestTakeOverCodeDialogView>& view) {
    if (!view) return;
    // The password is copied before the dialog closes, so the request does not depend on the
    // closed view's fields.
    const std::string password = view->GetPassword();
    Close<RequestTakeOverCodeDialogView>();
    if (!_dialogModel) return;
    Engine::Ref<RequestTakeOverCodeDialogPresenter> self(this);
    _dialogModel->SetTakeOverPassword(password, [self](bool result) {
        if (self) self->OnEndApiConnection(result);
    });
}

void RequestTakeOverCodeDialogPresenter::OnEndApiConnection(bool result) {
    if (!result) return;
    auto param = std::make_shared<GetTakeOverCodeDialogParameter>();
    // The callback carries only a success flag, so the id is read from the shared state at this
    // point.
    param->TakeOverId = RuntimeData::Instance().TakeOverId.Value();
    CommonDialog::Open<GetTakeOverCodeDialogView>(param, {});
}
