#pragma once
// The least form of the home presenter's settings flows, until the home screen's presenter takes them over: the
// settings menu and the config dialog opened with the home presenter's parameters, and the menu's handler.
// The handler closes the menu on Decision and opens, for "Btn02" the news, "Btn03" the config dialog, "Btn06"
// the account dialog and "Btn12" the credits; "Btn01" (the help list) and the other tags do nothing yet.

#include "framework/DialogButton.h"
#include "platform/engine/Object.h"

namespace SettingsStandIns {

// The menu titled "SETTING_TITLE", its close button "DIALOG_CLOSE", no button B, OnClickSettingDialog as callback.
void OpenSettingDialog();
// The config dialog titled "CONFIG_TITLE", button A "DIALOG_CLOSE", the five section texts; closed on Decision.
void OpenConfigDialog();
void OpenCreditDialog();
void OnClickSettingDialog(const Engine::Ref<Orvane::DialogButton>& button);

}  // namespace SettingsStandIns
