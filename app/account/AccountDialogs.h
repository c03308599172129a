#pragma once
// What a scene builder places for the account dialogs, and the dialogs' templates.
//   AccountDialogs::BuildTitle(root);  // the title scene: the take-over chooser and the code-entry dialog
//   AccountDialogs::BuildHome(root);   // the home scene: the account, password and code dialogs
// Each builder puts one canvas "AccountDialogs" under the scene root, the dialog views (made from their templates,
// each on a canvas of its own under the common dialogs) under it and their models and presenters beside them.
// The templates are registered on first use (RegisterTemplates registers them again, for a program that wants
// them at start-up). The common dialog and the call queue's error dialog, which these dialogs open, are the
// scene's own.

#include "app/account/GetTakeOverCodeDialogPresenter.h"
#include "app/account/RequestTakeOverCodeDialogPresenter.h"
#include "app/account/TakeOverDialogPresenter.h"
#include "app/account/TakeOverExtDialogPresenter.h"
#include "app/account/TakeOverSignInDialogPresenter.h"
#include "platform/engine/GameObject.h"

class AccountDialogs {
public:
    struct Title {
        Engine::Ref<TakeOverExtDialogPresenter> chooser;
        Engine::Ref<TakeOverDialogPresenter> codeEntry;
    };
    struct Home {
        Engine::Ref<TakeOverSignInDialogPresenter> account;
        Engine::Ref<RequestTakeOverCodeDialogPresenter> password;
        Engine::Ref<GetTakeOverCodeDialogPresenter> code;
    };

    static void RegisterTemplates();
    static Title BuildTitle(Engine::GameObject& sceneRoot);
    static Home BuildHome(Engine::GameObject& sceneRoot);
};
