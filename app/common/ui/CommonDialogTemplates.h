#pragma once
// The templates of the app's standard dialogs (the common dialog, the scroll dialog for long texts, the API error
// dialog and the reward-received dialog, ReceivingView) and the one builder that places them, with a dialog
// presenter each, under a scene's root. Every scene that shows dialogs calls it once from its builder:
//
//   CommonDialogTemplates::Build(root);                       // in a scene builder
//   CommonDialog::Open<ErrorDialogView>(param, onClick);       // answered by the presenter placed there
//
// Each view is made from its template (Engine::Instantiate), so the presenters' pooled copies carry the authored
// layout and working buttons.

#include "app/common/ui/CommonDialogView.h"
#include "framework/DialogPresenter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiBuild.h"

class CommonDialogTemplates {
public:
    static constexpr const char* CommonDialogPath = "Prefabs/Dialog/CommonDialog";
    static constexpr const char* ScrollDialogPath = "Prefabs/Dialog/ScrollDialog";
    static constexpr const char* ErrorDialogPath = "Prefabs/Dialog/ErrorDialog";
    // The canvases' sorting orders: the common and scroll dialogs above a scene's own dialogs (the news dialog
    // at 150, the ad confirm dialog at 200); the error dialog above everything, the scene fade (10000) included,
    // as the call queue's own order (30000) puts it once the master data are loaded.
    static constexpr int CommonSortingOrder = 300;
    static constexpr int ErrorSortingOrder = 30000;

    struct Presenters {
        Engine::Ref<Orvane::DialogPresenter> Common;
        Engine::Ref<Orvane::DialogPresenter> Scroll;
        Engine::Ref<Orvane::DialogPresenter> Error;
        Engine::Ref<Orvane::DialogPresenter> Receiving;
    };

    // Registers the four templates (a template already registered under its path stays as it is).
    static void RegisterTemplates();
    // An object "CommonDialogs" under sceneRoot holding the four prototype views and their presenters; registers
    // the templates first when needed.
    static Presenters Build(Engine::GameObject& sceneRoot);

    // The templates' builders.
    static void BuildCommonDialog(Engine::GameObject& root);
    // The common dialog's layout around a view already on root (a subclass of CommonDialogView that shows
    // its own record in that layout, such as the reward-received dialog).
    static void BuildCommonLayout(Engine::GameObject& root, CommonDialogView& view);
    // Where the body sits on the common layout's background: between the title strip and the button row.
    static Engine::UI::Place BodyPlace();
    static void BuildScrollDialog(Engine::GameObject& root);
    static void BuildErrorDialog(Engine::GameObject& root);
};
