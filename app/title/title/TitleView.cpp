/*
 * Builds the title screen's canvas in code and then drives it: texts, the tap guard, the language
 * choice and the click streams the presenter subscribes to. Build creates the objects and stores
 * them in the view's fields, which Initialize and the setters use later. Screen, menu and language
 * clicks all pass through one filter that reads the guard flag, so a single call to
 * SetActiveTapGuard blocks or frees them together. A language click is handled here without the
 * presenter: it saves the choice and restarts at the logo scene.
 */
#include "app/title/title/TitleView.h"

#include "app/common/scenes/SceneManager.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/RuntimeData.h"
#include "app/common/state/VersionConst.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/UiBuild.h"

namespace {

namespace UI = Engine::UI;
using Engine::Color;
using Engine::Vector2;

// The screen's own sizes, on the 1080 x 1920 reference canvas.
constexpr int SortingOrder = 0;
constexpr int NameFontSize = 96, TapFontSize = 64, LabelFontSize = 32, ButtonFontSize = 30;
constexpr float LabelWidth = 480, LabelHeight = 50, Margin = 30;
constexpr float LangWidth = 200, LangHeight = 80, LangGap = 20;
constexpr Color Background = Color::FromBytes(255, 236, 242);
constexpr Color NameColor = LmrConst::ColorEnableBtn;
constexpr Color TextColor = LmrConst::ColorFontNormal;
constexpr Color ButtonColor = Color::White();

Engine::Ref<CommonButton> MakeCommonButton(UI::Parent parent, const std::string& name, const UI::Place& place,
                                           const std::string& label) {
    auto image = UI::MakeImage(parent, name, place, ButtonColor);
    // The label first: the button collects the graphics it tints at its first state change.
    UI::MakeText(image, "Text", UI::Place::Fill(), label, ButtonFontSize, TextColor);
    return image->GetGameObject().AddComponent<CommonButton>();
}

}  // namespace

Engine::Ref<TitleView> TitleView::Build(Engine::GameObject& root) {
    auto canvas = UI::MakeCanvas("TitleCanvas", SortingOrder, &root);
    canvas->GetGameObject().AddComponent<Engine::CanvasScaler>();
    auto view = canvas->GetGameObject().AddComponent<TitleView>();
    UI::MakeImage(canvas, "Background", UI::Place::Fill(), Background);
    UI::MakeText(canvas, "AppName", UI::Place::Center(1000, 160, 0, 380), VersionConst::AppName, NameFontSize, NameColor);

    // The screen button under the other buttons, so that they keep their own clicks.
    auto screen = UI::MakeImage(canvas, "BtnScreen", UI::Place::Fill(), Color(0, 0, 0, 0));
    view->_btnScreen = screen->GetGameObject().AddComponent<CommonButton>();

    // The prompt has two switches: the tap guard toggles this parent, while Initialize and
    // SetLocalizeText toggle the text object inside it. It shows only when both are active.
    auto tap = UI::MakeRect(canvas, "TapScreen", UI::Place::Center(900, 120, 0, -420));
    view->_objTapScreen = tap->GameObjectRef();
    view->_txtTapToStart = UI::MakeText(tap, "TapToStart", UI::Place::Fill(), "", TapFontSize, TextColor);
    // The text lies above the screen button, so as a raycast target it would catch the taps that
    // it invites.
    view->_txtTapToStart->SetRaycastTarget(false);

    view->_txtNotice = UI::MakeText(canvas, "Notice", UI::Place::Center(900, 60, 0, -560), "", LabelFontSize, TextColor);
    view->_txtCopyright = UI::MakeText(canvas, "Copyright", UI::Place::Bottom(LabelHeight, 0).At(0, Margin), "",
                                       LabelFontSize, TextColor);
    view->_txtVersion = UI::MakeText(canvas, "Version", UI::Place::Anchored({0, 0}, LabelWidth, LabelHeight, Margin, 100),
                                     "", LabelFontSize, TextColor, UI::TextAnchor::MiddleLeft);
    // Anchored to the right edge, hence the negative horizontal offset; the version label mirrors
    // it from the left.
    view->_txtIdentificationKey =
        UI::MakeText(canvas, "IdentificationKey", UI::Place::Anchored({1, 0}, LabelWidth, LabelHeight, -Margin, 100), "",
                     LabelFontSize, TextColor, UI::TextAnchor::MiddleRight);
    for (const auto& label : {view->_txtNotice, view->_txtCopyright, view->_txtVersion, view->_txtIdentificationKey})
        label->SetRaycastTarget(false);

    view->_btnMenu = MakeCommonButton(canvas, "BtnMenu", UI::Place::Anchored({1, 1}, 160, 100, -Margin, -Margin), "MENU");
    // Wide enough for three buttons and two gaps: 3 * 200 + 2 * 20 = 640. The buttons start at 0,
    // 220 and 440, so the last one ends exactly at 640. A fourth language needs a wider rectangle
    // here.
    auto langs = UI::MakeRect(canvas, "Languages", UI::Place::Anchored({0, 1}, 3 * LangWidth + 2 * LangGap, LangHeight,
                                                                       Margin, -Margin));
    view->_btnJa = MakeCommonButton(langs, "BtnJa", UI::Place::Anchored({0, 0.5f}, LangWidth, LangHeight, 0, 0), "日本語");
    view->_btnEn = MakeCommonButton(langs, "BtnEn",
                                    UI::Place::Anchored({0, 0.5f}, LangWidth, LangHeight, LangWidth + LangGap, 0), "English");
    view->_btnZhTW = MakeCommonButton(langs, "BtnZhTW",
                                      UI::Place::Anchored({0, 0.5f}, LangWidth, LangHeight, 2 * (LangWidth + LangGap), 0),
                                      "繁體中文");
    return view;
}

// Hides the three local-text labels until SetLocalizeText fills them, and clears the screen
// button's own click sound because the tap handler plays one itself.
void TitleView::Initialize() {
    for (const auto& label : {_txtNotice, _txtTapToStart, _txtCopyright})
        if (label) label->GetGameObject().SetActive(false);
    if (_btnScreen) _btnScreen->ClickSe.clear();
    SetUpLanguageButtons();
}

// Needs the buttons stored by Build. Each call adds another subscription per button, so a second
// call would make one click run ChangeLanguage twice.
void TitleView::SetUpLanguageButtons() {
    _btnLangs = {{LmrConst::LangJa, _btnJa}, {LmrConst::LangEn, _btnEn}, {LmrConst::LangZhTW, _btnZhTW}};
    const int current = RuntimeData::Instance().LocalSaveData.OptionSettings().LanguageType.Value();
    for (const auto& [language, button] : _btnLangs) {
        if (!button) continue;
        if (auto image = button->BaseImg())
            image->SetColor(language == current ? LmrConst::ColorEnableBtn : LmrConst::ColorDisableBtn);
        // A plain copy, since a structured binding cannot be captured by a lambda before C++20.
        const int number = language;
        Guarded(button).Subscribe([number] { ChangeLanguage(number); }).AddTo(this);
    }
}

// The choice is saved before the scene change is requested. Without a scene manager it is still
// saved, but the screen stays as it is, button colours included. Choosing the current language
// restarts as well.
void TitleView::ChangeLanguage(int language) {
    LocalSaveData& save = RuntimeData::Instance().LocalSaveData;
    save.OptionSettings().LanguageType.SetValue(language);
    save.SaveOptionSettings();
    if (auto manager = SceneManager::Instance()) manager->ChangeScene(SceneConst::Scene::Logo, true);
}

// A null or empty key gives an empty label rather than a bare "ID: "; the key "A1" gives "ID: A1".
// The null test must precede the read of the value.
void TitleView::SetSpec(const Sys::NullableString& identificationKey, const std::string& appVersion) {
    if (_txtIdentificationKey)
        _txtIdentificationKey->SetText(identificationKey.IsNullOrEmpty() ? std::string() : "ID: " + identificationKey.Value());
    if (_txtVersion) _txtVersion->SetText("Ver. " + appVersion);
}

// Activates each label even when its text is empty. The table holds pointers to the arguments,
// which is enough because it does not outlive the call.
void TitleView::SetLocalizeText(const std::string& notice, const std::string& tapToStart, const std::string& copyright) {
    const std::pair<Engine::Ref<Engine::UI::Text>, const std::string*> labels[] = {
        {_txtNotice, &notice}, {_txtTapToStart, &tapToStart}, {_txtCopyright, &copyright}};
    for (const auto& [label, text] : labels) {
        if (!label) continue;
        label->GetGameObject().SetActive(true);
        label->SetText(*text);
    }
}

// Takes effect on existing subscriptions at once, because the filter in Guarded reads the flag at
// each click and not when subscribing.
void TitleView::SetActiveTapGuard(bool isGuard) {
    _isTapGuard = isGuard;
    if (_objTapScreen) _objTapScreen->SetActive(!isGuard);
}

// The button must be set, as it is used unchecked; SetUpLanguageButtons skips missing ones first.
// The reference to the view is tested before the flag is read through it.
Rx::Observable<Rx::Unit> TitleView::Guarded(Engine::Ref<CommonButton> button) {
    Engine::Ref<TitleView> self(this);
    return button->OnClickAsObservable().Where([self](const Rx::Unit&) { return self && !self->_isTapGuard; });
}

// Applies the tap guard only; the wait for the start-up's end and the 4-second window are not part
// of this stream.
Rx::Observable<Rx::Unit> TitleView::OnScreenTouch() { return Guarded(_btnScreen); }

Rx::Observable<Rx::Unit> TitleView::OnMenuClick() { return Guarded(_btnMenu); }
