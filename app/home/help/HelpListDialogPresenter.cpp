/*
 * Connects the help list to the help page: on initialisation it has the view build its buttons and
 * passes each emitted help id to the page's presenter, and a separate call opens the list.
 */
#include "app/home/help/HelpListDialogPresenter.h"

#include <memory>

#include "app/common/ext/TaskExtension.h"
#include "app/common/ui/CommonDialog.h"
#include "app/home/help/HelpDialogPresenter.h"
#include "framework/Events.h"

void HelpListDialogPresenter::Initialize() {
    // Falls back to the list view when no view was set, before the base initialisation runs.
    if (!_view) _view = _dialogView;
    DialogPresenter::Initialize();
    if (!_dialogView) return;
    _dialogView->Initialize();
    _dialogView->OnOpenHelp()
        .Subscribe([](const std::int32_t& helpId) {
            if (auto page = Orvane::Events::GetReference<HelpDialogPresenter>())
                TaskExtension::Forget(page->OpenHelpDialog(helpId, 0));
        })
        .AddTo(this);
}

void HelpListDialogPresenter::OpenHelpListDialog() {
    if (_dialogView && _dialogView->IsOpen()) return;
    auto param = std::make_shared<CommonDialogParameter>(Title, "");
    CommonDialog::Open<HelpListDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<HelpListDialogView>();
    });
}
