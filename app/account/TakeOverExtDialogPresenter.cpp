/*
 * Joins the chooser view's buttons to the model and to the code-entry presenter, and turns the
 * model's result into a dialog. Initialize subscribes to the model's event and binds the scene's
 * view; a view first met in OnViewOpened goes through the same Bind. Clicks then call the model or
 * a presenter, and the Google answer comes back through TakeOverDataCallback. The event token
 * links the two ends: Initialize stores it and OnDestroy hands it back.
 */
#include "app/account/TakeOverExtDialogPresenter.h"

#include <memory>

#include "app/account/AccountTexts.h"
#include "app/account/TakeOverDialogPresenter.h"
#include "app/common/ext/TaskExtension.h"
#include "framework/Events.h"

namespace {

// The Apple sign-in is not offered on this platform.
Tasks::Task<void> AppleSignIn() { co_return; }

}  // namespace

void TakeOverExtDialogPresenter::Initialize() {
    // Filled before the base initialisation, which therefore runs with _view present when only
    // _dialogView was set in the scene.
    if (!_view) _view = _dialogView;
    DialogPresenter::Initialize();
    Engine::Ref<TakeOverExtDialogPresenter> self(this);
    if (_dialogModel) {
        // The listener is added before the model is initialised, so a result raised from then on
        // finds it. The reference is tested at the call, because the presenter may be gone when a
        // request ends.
        _takeOverToken = _dialogModel->onTakeOverDataCallback.Add([self](bool result, std::int32_t authType) {
            if (self) self->TakeOverDataCallback(result, authType);
        });
        _dialogModel->Initialize();
    }
    if (_dialogView) _dialogView->Initialize();
    Bind(_dialogView);
}

void TakeOverExtDialogPresenter::OnDestroy() {
    // A token of 0 stands for no subscription, as when the scene set no model.
    if (_dialogModel && _takeOverToken) _dialogModel->onTakeOverDataCallback.Remove(_takeOverToken);
    _takeOverToken = 0;
    DialogPresenter::OnDestroy();
}

void TakeOverExtDialogPresenter::OpenDialog() {
    Open<TakeOverExtDialogView>(std::make_shared<TakeOverExtDialogParameter>(), {});
}

void TakeOverExtDialogPresenter::OnViewOpened(const Engine::Ref<Orvane::DialogViewBase>& opened) {
    auto view = opened.As<TakeOverExtDialogView>();
    if (view && !view->BoundByPresenter) {
        view->Initialize();  // a copy of the prototype shows its Google button too
        Bind(view);
    }
}

void TakeOverExtDialogPresenter::Bind(const Engine::Ref<TakeOverExtDialogView>& view) {
    if (!view || view->BoundByPresenter) return;
    // Without this flag a second opening of the same view would subscribe again, and one click
    // would act twice.
    view->BoundByPresenter = true;
    Engine::Ref<TakeOverExtDialogPresenter> self(this);
    if (view->_btnTakeOverCode) {
        view->_btnTakeOverCode->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->OpenTakeOverDialog();
            })
            .AddTo(*view);
    }
    if (view->_btnGoogleSignIn) {
        view->_btnGoogleSignIn->OnClickAsObservable()
            .Subscribe([self] {
                if (self && self->_dialogModel) self->_dialogModel->OnGoogleSignIn();
            })
            .AddTo(*view);
    }
    if (view->_btnAppleSignIn) {
        view->_btnAppleSignIn->OnClickAsObservable().Subscribe([] { TaskExtension::Forget(AppleSignIn()); }).AddTo(*view);
    }
    if (view->_btnClose) {
        view->_btnClose->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->Close<TakeOverExtDialogView>();
            })
            .AddTo(*view);
    }
}

void TakeOverExtDialogPresenter::OpenTakeOverDialog() {
    if (auto takeOver = Orvane::Events::GetReference<TakeOverDialogPresenter>()) takeOver->OpenDialog();
}

void TakeOverExtDialogPresenter::TakeOverDataCallback(bool result, std::int32_t authType) {
    if (result) {
        // The account was replaced and its downloads deleted: as on the code road, the completion leads back to
        // the logo, and the title's start-up fetches them again.
        TakeOverDialogPresenter::OpenCompletionDialog();
        return;
    }
    const std::string name = AccountTexts::AccountName(authType);
    OpenCommonDialog(AccountTexts::Text(AccountTexts::ConnectFailedTitle),
                     AccountTexts::Format(AccountTexts::ConnectFailedBody, name));
}

void TakeOverExtDialogPresenter::OpenCommonDialog(const std::string& title, const std::string& body) {
    AccountTexts::OpenCommonDialog(title, body);
}
