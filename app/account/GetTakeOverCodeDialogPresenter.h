#pragma once
// The code dialog of the home scene, opened on the event bus (CommonDialog::Open<GetTakeOverCodeDialogView>).
// Copy puts the shown id on the clipboard; re-generate closes the dialog first, asks for a new id and, on
// success, opens the password dialog again (when its presenter is there); close closes it.

#include <typeinfo>

#include "app/account/GetTakeOverCodeDialogModel.h"
#include "app/account/GetTakeOverCodeDialogView.h"
#include "framework/DialogPresenter.h"

class GetTakeOverCodeDialogPresenter : public Orvane::DialogPresenter {
public:
    // Fire and forget: a new id, then the password dialog.
    void ReOpenRequestTakeOverCodeDialog();

    // Set in the scene.
    Engine::Ref<GetTakeOverCodeDialogModel> _dialogModel;
    Engine::Ref<GetTakeOverCodeDialogView> _dialogView;

protected:
    // A view opened for the first time gets its buttons bound.
    void OnViewOpened(const Engine::Ref<Orvane::DialogViewBase>& view) override;
    void Initialize() override;

private:
    void Bind(const Engine::Ref<GetTakeOverCodeDialogView>& view);
};
