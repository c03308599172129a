#pragma once
// The help list's presenter: builds the list when the scene's presenters initialise and opens the help page of
// each pressed entry (HelpDialogPresenter, found on the event bus). The settings menu opens the list through
// OpenHelpListDialog.

#include "app/home/help/HelpListDialogView.h"
#include "framework/DialogPresenter.h"

class HelpListDialogPresenter : public Orvane::DialogPresenter {
public:
    static constexpr const char* Title = "ヘルプ";

    // Opens the list titled "ヘルプ" unless it is open; any of its buttons closes it.
    void OpenHelpListDialog();

    // Set in the scene: the list view (also the presenter's prototype).
    Engine::Ref<HelpListDialogView> _dialogView;

protected:
    void Initialize() override;
};
