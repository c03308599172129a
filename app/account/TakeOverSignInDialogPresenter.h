#pragma once
// The home screen's account dialog. At initialisation it asks for the linked-account list. The get-code button
// asks for a take-over id and, on success, opens the password dialog over it (when that presenter is there). The
// Google button links the Google account, or, while the list holds it, asks whether to unlink it (button A
// unlinks; any button closes the question). Link and unlink results open a dialog naming the account. The Apple
// button does nothing; close closes the dialog.

#include <cstdint>
#include <string>
#include <typeinfo>

#include "app/account/TakeOverSignInDialogModel.h"
#include "app/account/TakeOverSignInDialogView.h"
#include "framework/DialogPresenter.h"
#include "platform/core/Event.h"

class TakeOverSignInDialogPresenter : public Orvane::DialogPresenter {
public:
    // Opens the account dialog with a new record and no button callback.
    void OpenDialog();
    // Fire and forget: the get-code call, then the password dialog.
    void OpenRequestTakeOverCodeDialog();
    void ConnectExtAccountCallback(bool result, std::int32_t authType);
    void DisconnectExtAccountCallback(bool result, std::int32_t authType);
    // Does nothing: the list only updates RuntimeData::ConnectAuthTypeList.
    void GetConnectExtAccountListCallback(bool result);
    // The common dialog with the default single button, which only closes it.
    void OpenCommonDialog(const std::string& title, const std::string& body);

    // Set in the scene.
    Engine::Ref<TakeOverSignInDialogModel> _dialogModel;
    Engine::Ref<TakeOverSignInDialogView> _dialogView;

protected:
    // A view opened for the first time gets its buttons bound.
    void OnViewOpened(const Engine::Ref<Orvane::DialogViewBase>& view) override;
    void Initialize() override;
    void OnDestroy() override;

private:
    void Bind(const Engine::Ref<TakeOverSignInDialogView>& view);
    void OnGoogleButton();
    void OpenDisconnectConfirmation();

    Sys::EventToken _listToken = 0, _connectToken = 0, _disconnectToken = 0;
};
