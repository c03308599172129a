#pragma once
// The code-entry dialog of the title scene (a presenter, not a dialog presenter: it opens its one view
// directly). Game start sends the id and password as typed, then closes the dialog; a successful take-over
// switches the asset download on and shows the completion dialog, whose button changes to the logo scene with a
// fade, from where the title's start-up runs the download. A failure shows only the call queue's error dialog.

#include <string>

#include "app/account/TakeOverDialogModel.h"
#include "app/account/TakeOverDialogView.h"
#include "framework/PresenterBase.h"

class TakeOverDialogPresenter : public Orvane::PresenterBase {
public:
    static constexpr const char* TEXT_KEY_TAKE_OVER_COMPLETE = "TAKE_OVER_COMPLETE";
    static constexpr const char* TEXT_KEY_TAKE_OVER_COMPLETE_TEXT = "TAKE_OVER_COMPLETE_TEXT";

    // Opens the code-entry dialog with the model's record and no button callback.
    void OpenDialog();
    // Fire and forget: the take-over and, on success, the completion dialog.
    void ButtonGameStart(std::string takeOverId, std::string takeOverPass);

    // The completion dialog of a take-over: its button closes it and changes to the logo scene with a fade.
    static void OpenCompletionDialog();

    // Set in the scene.
    Engine::Ref<TakeOverDialogModel> _model;
    Engine::Ref<TakeOverDialogView> _view;

protected:
    void Initialize() override;
};
