/*
 * Connects the code dialog's three buttons to their actions, once per view. Re-generating runs as
 * a detached task that starts from the model's request and ends by opening the password dialog.
 */
#include "app/account/GetTakeOverCodeDialogPresenter.h"

#include "app/account/RequestTakeOverCodeDialogPresenter.h"
#include "app/common/ext/TaskExtension.h"
#include "framework/Events.h"
#include "platform/engine/Screen.h"

namespace {

// A free function holding only the task, so it does not touch this presenter after the await. A
// failed request ends quietly, with the code dialog already closed.
Tasks::Task<void> ReOpen(Tasks::Task<bool> getCode) {
    const bool issued = co_await getCode;
    if (!issued) co_return;
    if (auto password = Orvane::Events::GetReference<RequestTakeOverCodeDialogPresenter>()) password->OpenDialog();
}

}  // namespace

void GetTakeOverCodeDialogPresenter::Initialize() {
    if (!_view) _view = _dialogView;
    DialogPresenter::Initialize();
    Bind(_dialogView);
}

void GetTakeOverCodeDialogPresenter::OnViewOpened(const Engine::Ref<Orvane::DialogViewBase>& view) {
    Bind(view.As<GetTakeOverCodeDialogView>());
}

void GetTakeOverCodeDialogPresenter::Bind(const Engine::Ref<GetTakeOverCodeDialogView>& view) {
    // Initialize and OnViewOpened can both bring the same view here. The flag lives on the view,
    // so a second pass adds no subscriptions; otherwise one click would request two codes.
    if (!view || view->BoundByPresenter) return;
    view->BoundByPresenter = true;
    Engine::Ref<GetTakeOverCodeDialogPresenter> self(this);
    if (view->_btnCopy) {
        view->_btnCopy->OnClickAsObservable()
            .Subscribe([view] {
                if (view) Engine::Clipboard::SetText(view->TakeOverId());
            })
            .AddTo(*view);
    }
    if (view->_btnReGenerate) {
        view->_btnReGenerate->OnClickAsObservable()
            .Subscribe([self] {
                if (!self) return;
                self->Close<GetTakeOverCodeDialogView>();
                self->ReOpenRequestTakeOverCodeDialog();
            })
            .AddTo(*view);
    }
    if (view->_btnClose) {
        view->_btnClose->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->Close<GetTakeOverCodeDialogView>();
            })
            .AddTo(*view);
    }
}

void GetTakeOverCodeDialogPresenter::ReOpenRequestTakeOverCodeDialog() {
    if (!_dialogModel) return;
    TaskExtension::Forget(ReOpen(_dialogModel->GetTakeOverCode()));
}
