/*
 * Connects the home account dialog's buttons to its model and shows the outcome of link and unlink
 * requests. Clicks bound in Bind start a model call, and the answer returns later through one of
 * three events subscribed in Initialize. What the Google button does is decided at the click, from
 * the model's current linked state, so the presenter keeps no copy of it. Its own state is the
 * three event tokens, which OnDestroy gives back.
 */
#include "app/account/TakeOverSignInDialogPresenter.h"

#include <memory>

#include "app/account/AccountAuthType.h"
#include "app/account/AccountTexts.h"
#include "app/account/RequestTakeOverCodeDialogPresenter.h"
#include "app/common/ext/TaskExtension.h"
#include "app/common/ui/CommonDialog.h"
#include "framework/Events.h"

namespace {

// The Apple sign-in is not offered on this platform.
Tasks::Task<void> AppleSignIn() { co_return; }

// The id is awaited first, so the password dialog opens only once one has been issued. On a failed
// request the coroutine ends here and no dialog is opened by it.
Tasks::Task<void> OpenPasswordDialog(Tasks::Task<bool> getCode) {
    const bool issued = co_await getCode;
    if (!issued) co_return;
    if (auto password = Orvane::Events::GetReference<RequestTakeOverCodeDialogPresenter>()) password->OpenDialog();
}

}  // namespace

void TakeOverSignInDialogPresenter::Initialize() {
    // Filled before the base initialisation, which therefore runs with _view present when only
    // _dialogView was set.
    if (!_view) _view = _dialogView;
    DialogPresenter::Initialize();
    Engine::Ref<TakeOverSignInDialogPresenter> self(this);
    if (_dialogModel) {
        // The three listeners are in place before the model is initialised and the list is
        // requested at the end, so no answer can come before its listener. They test the reference
        // because an answer may arrive after the presenter is gone.
        _listToken = _dialogModel->onGetConnectExtAccountListCallback.Add([self](bool result) {
            if (self) self->GetConnectExtAccountListCallback(result);
        });
        _connectToken = _dialogModel->onConnectExtAccountCallback.Add([self](bool result, std::int32_t authType) {
            if (self) self->ConnectExtAccountCallback(result, authType);
        });
        _disconnectToken = _dialogModel->onDisconnectExtAccountCallback.Add([self](bool result, std::int32_t authType) {
            if (self) self->DisconnectExtAccountCallback(result, authType);
        });
    }
    Bind(_dialogView);
    if (_dialogModel) _dialogModel->Initialize();
    if (_dialogView) _dialogView->Initialize();
    // Asked for last; until the answer has filled the shared list, IsSignedInGoogle gives false
    // unless an earlier request already filled it.
    if (_dialogModel) _dialogModel->CallGetConnectExtAccountList();
}

void TakeOverSignInDialogPresenter::OnDestroy() {
    if (_dialogModel) {
        _dialogModel->onGetConnectExtAccountListCallback.Remove(_listToken);
        _dialogModel->onConnectExtAccountCallback.Remove(_connectToken);
        _dialogModel->onDisconnectExtAccountCallback.Remove(_disconnectToken);
    }
    _listToken = _connectToken = _disconnectToken = 0;
    DialogPresenter::OnDestroy();
}

void TakeOverSignInDialogPresenter::OpenDialog() {
    Open<TakeOverSignInDialogView>(std::make_shared<TakeOverSignInDialogParameter>(), {});
}

void TakeOverSignInDialogPresenter::OnViewOpened(const Engine::Ref<Orvane::DialogViewBase>& opened) {
    auto view = opened.As<TakeOverSignInDialogView>();
    // The scene's own view was bound in Initialize and is skipped here; a fresh copy has the flag
    // unset and needs both steps.
    if (view && !view->BoundByPresenter) {
        view->Initialize();  // a copy of the prototype shows its Google button too
        Bind(view);
    }
}

void TakeOverSignInDialogPresenter::Bind(const Engine::Ref<TakeOverSignInDialogView>& view) {
    if (!view || view->BoundByPresenter) return;
    // Bind may be reached twice for one view. The flag keeps the click handlers single, as two
    // subscriptions would send two requests for one click.
    view->BoundByPresenter = true;
    Engine::Ref<TakeOverSignInDialogPresenter> self(this);
    if (view->_btnGetTakeOverCode) {
        view->_btnGetTakeOverCode->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->OpenRequestTakeOverCodeDialog();
            })
            .AddTo(*view);
    }
    if (view->_btnGoogleSignIn) {
        view->_btnGoogleSignIn->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->OnGoogleButton();
            })
            .AddTo(*view);
    }
    if (view->_btnAppleSignIn) {
        view->_btnAppleSignIn->OnClickAsObservable().Subscribe([] { TaskExtension::Forget(AppleSignIn()); }).AddTo(*view);
    }
    if (view->_btnClose) {
        view->_btnClose->OnClickAsObservable()
            .Subscribe([self] {
                if (self) self->Close<TakeOverSignInDialogView>();
            })
            .AddTo(*view);
    }
}

void TakeOverSignInDialogPresenter::OpenRequestTakeOverCodeDialog() {
    if (!_dialogModel) return;
    // The task is created here and passed on by value, so the helper coroutine needs neither the
    // presenter nor its members while it waits.
    TaskExtension::Forget(OpenPasswordDialog(_dialogModel->GetTakeOverCode()));
}

void TakeOverSignInDialogPresenter::OnGoogleButton() {
    if (!_dialogModel) return;
    // Evaluated at each click, so a list that has changed since the dialog opened is taken into
    // account.
    if (_dialogModel->IsSignedInGoogle()) {
        OpenDisconnectConfirmation();
    } else {
        _dialogModel->OnGoogleSignIn();
    }
}

void TakeOverSignInDialogPresenter::OpenDisconnectConfirmation() {
    const std::string name = AccountTexts::AccountName(AccountAuthType::Google);
    auto param = std::make_shared<CommonDialogParameter>(AccountTexts::Text(AccountTexts::DisconnectConfirmTitle),
                                                         AccountTexts::Format(AccountTexts::DisconnectConfirmBody, name));
    param->IsUseBtnB = true;
    param->BtnLabelA = AccountTexts::Text(AccountTexts::ButtonYes);
    param->BtnLabelB = AccountTexts::Text(AccountTexts::ButtonNo);
    // The callback holds the model rather than the presenter, since unlinking needs nothing else
    // from here. Its result comes back through the disconnect event.
    Engine::Ref<TakeOverSignInDialogModel> model = _dialogModel;
    CommonDialog::Open<CommonDialogView>(param, [model](const Engine::Ref<Orvane::DialogButton>& button) {
        // Only a Decision button starts the sign-out. Any other button, or an empty reference,
        // falls through to the close below.
        if (button && button->ButtonType() == Orvane::DialogButtonType::Decision && model) model->OnGoogleSignOut();
        CommonDialog::Close<CommonDialogView>();
    });
}

// The account name comes from the auth type the event carries, so type 3 puts the Google account's
// name into either text. A cancelled sign-in arrives here as a failure too.
void TakeOverSignInDialogPresenter::ConnectExtAccountCallback(bool result, std::int32_t authType) {
    const std::string name = AccountTexts::AccountName(authType);
    if (result) {
        OpenCommonDialog(AccountTexts::Text(AccountTexts::ConnectSuccessTitle),
                         AccountTexts::Format(AccountTexts::ConnectSuccessBody, name));
    } else {
        OpenCommonDialog(AccountTexts::Text(AccountTexts::ConnectFailedTitle),
                         AccountTexts::Format(AccountTexts::ConnectFailedBody, name));
    }
}

void TakeOverSignInDialogPresenter::DisconnectExtAccountCallback(bool result, std::int32_t authType) {
    const std::string name = AccountTexts::AccountName(authType);
    if (result) {
        OpenCommonDialog(AccountTexts::Text(AccountTexts::DisconnectSuccessTitle),
                         AccountTexts::Format(AccountTexts::DisconnectSuccessBody, name));
    } else {
        OpenCommonDialog(AccountTexts::Text(AccountTexts::DisconnectFailedTitle),
                         AccountTexts::Format(AccountTexts::DisconnectFailedBody, name));
    }
}

// Nothing has to be redrawn when the list arrives, because the Google button looks the state up
// when it is clicked.
void TakeOverSignInDialogPresenter::GetConnectExtAccountListCallback(bool) {}

void TakeOverSignInDialogPresenter::OpenCommonDialog(const std::string& title, const std::string& body) {
    AccountTexts::OpenCommonDialog(title, body);
}
