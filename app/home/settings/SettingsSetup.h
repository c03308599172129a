#pragma once
// The Home scene's notice badges and its settings dialogs: the settings menu, the config dialog and the credits.
//   Register()                     the templates and the developer opener "Home:Credit" (scripts/run.sh --scenes
//                                  Home --open Home:Credit; the home screen registers "Home:Setting", "Home:Config")
//   PlaceInHome(root)              the notice presenter with the home screen's badges (NoticeSetup), then the three
//                                  dialogs with their presenters on a canvas "SettingDialogs"
// The menu's canvas sorts below the dialogs it leads to (the account dialogs at 60, the news at 150), the config
// and credits dialogs just above it.

#include "app/home/settings/CreditDialogPresenter.h"
#include "framework/DialogPresenter.h"
#include "platform/engine/GameObject.h"

class SettingsSetup {
public:
    static constexpr int SettingSortingOrder = 50;
    static constexpr int SubDialogSortingOrder = 55;

    struct Placed {
        Engine::Ref<Orvane::DialogPresenter> Setting;
        Engine::Ref<Orvane::DialogPresenter> Config;
        Engine::Ref<CreditDialogPresenter> Credit;
    };

    static void Register();
    static void RegisterTemplates();
    static Placed PlaceInHome(Engine::GameObject& root);
};
