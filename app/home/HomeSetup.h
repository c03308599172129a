#pragma once
// The Home area's registration (called by the program's start-up through AppSetup::Install, and by tests): the
// templates of its rooms and the "Home" scene's builder, in place of the empty Home screen.
//
// The Home scene: its root is an EffectScene with the three effect texts (power, bonus, auto) that the number
// particles show, the home camera, the tapping view with its tap area, the tapping model and presenter, the
// least forms of the home screen's other presenters (HomeStandIns.h; the home presenter reports the scene), the
// present box (PresentBoxSetup), the fever cut-in dialog, the news dialog, the account dialogs
// (AccountDialogs::BuildHome), the standard dialogs of CommonDialogTemplates (the call queue's error dialog and the
// reward-received dialog among them) and the ad confirm dialog, each with its dialog presenter, the help dialogs
// (HelpSetup), the notice badges and the settings dialogs (SettingsSetup). Developer openers: "Home:Notice",
// "Home:TakeOverSignIn", the tabs', the home screen's "Home:Setting", "Home:Config", "Home:PresentBox" and
// "Home:Tutorial", HelpSetup's "Home:HelpList" and SettingsSetup's "Home:Credit".

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

class HomeSetup {
public:
    static void Register();
    // The Home scene's content under its root (an EffectScene).
    static void BuildHome(Engine::GameObject& root);
    // The home camera: orthographic, the world x from about -3.26 to 3.26 on a 9:16 screen.
    static constexpr float HomeCameraSize = 5.8f;
    static Engine::Ref<Engine::Camera> MakeHomeCamera(Engine::GameObject& root);
};
