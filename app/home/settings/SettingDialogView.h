#pragma once
// The home screen's settings menu: thirteen menu buttons and the close button (button A, the Decision button).
// The dialog only reports which button was pressed: each menu button's DialogButton is of type Other with the tag
// "Btn01" to "Btn13"; the opener's callback acts on it. Labels come from the master texts "SETTING_BTN_01" to
// "SETTING_BTN_13", set once when the view first wakes up, in the language of that moment. A tap outside closes
// the menu (it shows no button B). When a notice presenter is in the scene, the news button (2) carries the
// unread-news badge. The template "Prefabs/Dialog/SettingDialog" builds it.

#include <map>
#include <string>

#include "app/common/ui/CommonDialogView.h"

class SettingDialogParameter : public CommonDialogParameter {
public:
    // Declared for the opener's convenience; the view takes its labels from the master texts.
    std::string BtnLabel01, BtnLabel02, BtnLabel03, BtnLabel04, BtnLabel05, BtnLabel06, BtnLabel07, BtnLabel08,
        BtnLabel09, BtnLabel10, BtnLabel11;
};

class SettingDialogView : public CommonDialogView {
public:
    using CommonDialogView::Open;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/SettingDialog";
    static constexpr int MenuCount = 13;
    // The news badge on button 2.
    static constexpr float NewsBadgeX = 220, NewsBadgeY = 22;
    static void Build(Engine::GameObject& root);

    // "Btn" and the number in two digits; the label key "SETTING_BTN_" and the number in two digits.
    static std::string TagOf(int number);
    static std::string LabelKeyOf(int number);

    void SetTextAll(const std::string& title, const std::string& labelA);
    // The button of a menu number (1 to 13), or null.
    Engine::Ref<CommonButton> MenuButton(int number) const;

    // Authored by the template builder.
    Engine::Ref<CommonButton> _btn01, _btn02, _btn03, _btn04, _btn05, _btn06, _btn07, _btn08, _btn09, _btn10, _btn11,
        _btn12, _btn13;

protected:
    void Awake() override;
    void SetParameters(std::shared_ptr<CommonDialogParameter> commonParam) override;

private:
    std::map<int, Engine::Ref<CommonButton>> _menuBtns;
};
