/*
 * Opens the settings dialogs with their texts filled in and routes the menu's button presses to
 * further dialogs. OpenSettingDialog registers OnClickSettingDialog as its callback, and that
 * handler picks the next dialog by the button's tag. Presenters are looked up at the moment of
 * use, and a missing one makes the request do nothing.
 */
#include "app/home/settings/SettingsStandIns.h"

#include <memory>
#include <string>

#include "app/common/account/TakeOverSignInDialogPresenter.h"
#include "app/common/news/NoticeDialogPresenter.h"
#include "app/common/ui/CommonDialog.h"
#include "app/home/settings/ConfigDialogView.h"
#include "app/home/settings/CreditDialogPresenter.h"
#include "app/home/settings/SettingDialogView.h"
#include "app/master/MasterManager.h"
#include "framework/Events.h"

namespace {

// Text and LocalText read two different tables of the master data, so a key must be asked for in
// the table that holds it.
std::string Text(const char* key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }
std::string LocalText(const char* key) { return MasterManager::Instance().LocalText().GetTextByKey(key).Value(); }

}  // namespace

namespace SettingsStandIns {

void OpenSettingDialog() {
    auto param = std::make_shared<SettingDialogParameter>();
    param->Title = Text("SETTING_TITLE");
    param->BtnLabelA = LocalText("DIALOG_CLOSE");
    param->IsUseBtnB = false;
    CommonDialog::Open<SettingDialogView>(param, OnClickSettingDialog);
}

void OpenConfigDialog() {
    auto param = std::make_shared<ConfigDialogParameter>();
    param->Title = Text("CONFIG_TITLE");
    param->BtnLabelA = LocalText("DIALOG_CLOSE");
    param->SoundConfig = Text("SOUND_CONFIG");
    param->SoundDesc = Text("SOUND_DESC");
    param->PushConfig = Text("PUSH_CONFIG");
    param->PushDesc = Text("PUSH_DESC");
    param->PushLabel = Text("PUSH_LABEL");
    CommonDialog::Open<ConfigDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>& button) {
        // Buttons of another type, and a null button, leave the dialog open.
        if (button && button->ButtonType() == Orvane::DialogButtonType::Decision) CommonDialog::Close<ConfigDialogView>();
    });
}

void OpenCreditDialog() {
    if (auto credit = Orvane::Events::GetReference<CreditDialogPresenter>()) credit->OpenCreditDialog();
}

void OnClickSettingDialog(const Engine::Ref<Orvane::DialogButton>& button) {
    if (!button) return;
    // The type is tested before the tag, because the close button is told by its type alone.
    if (button->ButtonType() == Orvane::DialogButtonType::Decision) {
        CommonDialog::Close<SettingDialogView>();
        return;
    }
    // None of these branches closes the menu, so it stays open under the dialog it leads to. Tags
    // are compared in full, with two digits: "Btn2" would match nothing.
    const std::string& tag = button->OtherButtonTag();
    if (tag == "Btn02") {
        if (auto notice = Orvane::Events::GetReference<NoticeDialogPresenter>()) notice->OpenDialog();
    } else if (tag == "Btn03") {
        OpenConfigDialog();
    } else if (tag == "Btn06") {
        if (auto account = Orvane::Events::GetReference<TakeOverSignInDialogPresenter>()) account->OpenDialog();
    } else if (tag == "Btn12") {
        OpenCreditDialog();
    }
    // "Btn01" opens the help list once it is in the scene; the other menu entries belong to the home presenter.
}

}  // namespace SettingsStandIns
