/*
 * Looks up the account dialogs' wording in the text master by key and opens the plain result
 * dialog.
 */
#include "app/account/AccountTexts.h"

#include "app/account/AccountAuthType.h"
#include "app/common/ui/CommonDialog.h"
#include "app/master/MasterManager.h"
#include "platform/core/Format.h"

namespace AccountTexts {

std::string Text(std::string_view key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }

std::string Format(std::string_view key, const std::string& argument) { return Sys::Format(Text(key), argument); }

// TakeOverCode (0) would also give the Apple name, so pass only Google (3) or Apple (4).
std::string AccountName(std::int32_t authType) { return Text(authType == AccountAuthType::Google ? GoogleName : AppleName); }

void OpenCommonDialog(const std::string& title, const std::string& body) {
    CommonDialog::Open<CommonDialogView>(title, body, [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<CommonDialogView>();
    });
}

}  // namespace AccountTexts
