#pragma once
// The title's take-over chooser: the code button opens the code-entry dialog over it, the Google button runs the
// take-over by Google account, the Apple button does nothing, close closes it. A Google take-over's result
// opens a dialog: on success the completion dialog (its button changes to the logo scene with a fade, as on the
// code road), on failure the link-failed texts naming the account.

#include <cstdint>
#include <string>
#include <typeinfo>

#include "app/account/TakeOverExtDialogModel.h"
#include "app/account/TakeOverExtDialogView.h"
#include "framework/DialogPresenter.h"
#include "platform/core/Event.h"

class TakeOverExtDialogPresenter : public Orvane::DialogPresenter {
public:
    // Opens the chooser with a new record and no button callback.
    void OpenDialog();
    // TakeOverDialogPresenter::OpenDialog (found on the event bus).
    void OpenTakeOverDialog();
    void TakeOverDataCallback(bool result, std::int32_t authType);
    // The common dialog with the default single button, which only closes it.
    void OpenCommonDialog(const std::string& title, const std::string& body);

    // Set in the scene.
    Engine::Ref<TakeOverExtDialogModel> _dialogModel;
    Engine::Ref<TakeOverExtDialogView> _dialogView;

protected:
    // A view opened for the first time gets its buttons bound.
    void OnViewOpened(const Engine::Ref<Orvane::DialogViewBase>& view) override;
    void Initialize() override;
    void OnDestroy() override;

private:
    void Bind(const Engine::Ref<TakeOverExtDialogView>& view);

    Sys::EventToken _takeOverToken = 0;
};
