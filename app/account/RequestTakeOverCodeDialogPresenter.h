#pragma once
// The password dialog of the home scene. Register closes the dialog first and then sends the password; its
// success opens the code dialog with RuntimeData::TakeOverId, a failure nothing more (the call queue has shown
// its error). Other code finds the presenter on the event bus.

#include <typeinfo>

#include "app/account/RequestTakeOverCodeDialogModel.h"
#include "app/account/RequestTakeOverCodeDialogView.h"
#include "framework/DialogPresenter.h"

class RequestTakeOverCodeDialogPresenter : public Orvane::DialogPresenter {
public:
    // Opens the password dialog with a new record and no button callback.
    void OpenDialog();
    void OnEndApiConnection(bool result);

    // Set in the scene.
    Engine::Ref<RequestTakeOverCodeDialogModel> _dialogModel;
    Engine::Ref<RequestTakeOverCodeDialogView> _dialogView;

protected:
    // A view opened for the first time gets its buttons bound.
    void OnViewOpened(const Engine::Ref<Orvane::DialogViewBase>& view) override;
    void Initialize() override;

private:
    void Bind(const Engine::Ref<RequestTakeOverCodeDialogView>& view);
    void OnRegister(const Engine::Ref<RequestTakeOverCodeDialogView>& view);
};
