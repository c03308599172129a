#pragma once
// The code dialog of the home scene, opened on the event bus (CommonDialog::Open<GetTakeOverCodeDialogView>).
// Copy puts the shown id on the clipboard; re-generate closes the dialog first, asks for a new id and, on
// success, opens the password dialog again (when its presenter is there); close closes it.

#include <typeinfo>

#include "app/common/account/GetTakeOverCodeDialogModel.h"
#include "app/common/account/GetTakeOverCodeDialogView.h"
#include "framework/DialogPresenter.h"

class GetTakeOverCodeDialogPresenter : public Orvane::DialogPresenter {
public:
    // Fire and forget: a new id, then the password dialog.
    void ReOpenRequestTakeOverCodeDialog();
    // The base opening; a view opened for the first time gets its buttons bound.
    void Open(const std::type_info& viewType, Orvane::DialogParameterPtr param, Orvane::DialogClick onClick) override;
    using Orvane::DialogPresenter::Open;

    // Set in the scene.
    Engine::Ref<GetTakeOverCodeDialogModel> _dialogModel;
    Engine::Ref<GetTakeOverCodeDialogView> _dialogView;

protected:
    void Initialize() override;

private:
    void Bind(const Engine::Ref<GetTakeOverCodeDialogView>& view);
};
