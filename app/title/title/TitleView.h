#pragma once
// The title screen's view: the app's name over the background, the version and ID labels, the notice, tap prompt
// and copyright labels, a full-screen button that takes the start tap, the tap prompt's object (shown only while
// the tap guard is off), the menu button and the three language buttons.

#include <map>
#include <string>

#include "app/common/ui/CommonButton.h"
#include "framework/ViewBase.h"
#include "platform/core/NullableString.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiGraphics.h"
#include "platform/rx/Observable.h"

class TitleView final : public Orvane::ViewBase<> {
public:
    // Builds the screen's canvas under root; the view sits on the canvas.
    static Engine::Ref<TitleView> Build(Engine::GameObject& root);

    // Hides the notice, tap-prompt and copyright labels, makes the screen button silent (the presenter plays its
    // own sound) and sets up the language buttons: 1 Japanese, 2 English, 3 Traditional Chinese, the current
    // language's base image tinted ColorEnableBtn and the others ColorDisableBtn. A click, passed only while the
    // tap guard is off, saves the chosen language in the option record and restarts at the logo with fade (the
    // current language's button too).
    void Initialize();
    // The ID label: nothing for an empty or absent key, else "ID: " and the key. The version label: "Ver. " and
    // the version.
    void SetSpec(const Sys::NullableString& identificationKey, const std::string& appVersion);
    // Shows the three labels with these texts.
    void SetLocalizeText(const std::string& notice, const std::string& tapToStart, const std::string& copyright);
    // Keeps the guard; the tap prompt's object shows exactly while the guard is off.
    void SetActiveTapGuard(bool isGuard);
    bool IsTapGuard() const { return _isTapGuard; }

    // The clicks of the screen button and of the menu button, each passed only while the tap guard is off.
    Rx::Observable<Rx::Unit> OnScreenTouch();
    Rx::Observable<Rx::Unit> OnMenuClick();

    // Authored by the builder.
    Engine::Ref<Engine::UI::Text> _txtVersion;
    Engine::Ref<Engine::UI::Text> _txtIdentificationKey;
    Engine::Ref<Engine::UI::Text> _txtNotice;
    Engine::Ref<Engine::UI::Text> _txtTapToStart;
    Engine::Ref<Engine::UI::Text> _txtCopyright;
    Engine::Ref<CommonButton> _btnScreen;
    Engine::Ref<Engine::GameObject> _objTapScreen;
    Engine::Ref<CommonButton> _btnMenu;
    Engine::Ref<CommonButton> _btnJa;
    Engine::Ref<CommonButton> _btnEn;
    Engine::Ref<CommonButton> _btnZhTW;

    // The language buttons by language number (filled by Initialize).
    const std::map<int, Engine::Ref<CommonButton>>& LanguageButtons() const { return _btnLangs; }

private:
    Rx::Observable<Rx::Unit> Guarded(Engine::Ref<CommonButton> button);
    void SetUpLanguageButtons();
    static void ChangeLanguage(int language);

    std::map<int, Engine::Ref<CommonButton>> _btnLangs;  // language number -> button; filled by Initialize
    bool _isTapGuard = false;
};
