/*
 * Gives LmrUtils three handlers that open the terms, privacy policy and support dialogs. Each
 * handler builds a parameter, opens a view through CommonDialog and closes that same view type
 * from its click handler. Texts are looked up when a dialog opens, so Install itself reads no
 * master text.
 */
#include "app/wiring/UtilsDialogWiring.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/ui/CommonDialog.h"
#include "app/common/ui/CommonDialogParameter.h"
#include "app/master/MasterManager.h"

namespace {

std::string MasterTextOf(std::string_view key) { return MasterManager::Instance().Text().GetTextByKey(key).Value(); }
std::string LocalText(std::string_view key) { return MasterManager::Instance().LocalText().GetTextByKey(key).Value(); }

// Both keys are used up before the function returns; the click handler captures nothing, so it
// holds no view of them.
void OpenScrollDialog(std::string_view titleKey, std::string_view bodyKey) {
    auto param = std::make_shared<CommonDialogParameter>(MasterTextOf(titleKey), MasterTextOf(bodyKey));
    param->BtnLabelA = LocalText("DIALOG_CLOSE");
    param->IsUseBtnB = false;
    param->UseBackAreaClose = false;
    CommonDialog::Open<ScrollDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<ScrollDialogView>();
    });
}

void OpenSupportDialog() {
    auto param = std::make_shared<CommonDialogParameter>(std::string(LmrConst::TextTitleSupportHeader),
                                                         MasterTextOf("SUPPORT_CONFIRM"));
    param->BtnLabelA = MasterTextOf("BUTTON_YES");
    param->IsUseBtnB = true;
    param->BtnLabelB = MasterTextOf("BUTTON_NO");
    CommonDialog::Open<CommonDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>& button) {
        // The null test comes first: a click without a button falls to the else branch and closes
        // the dialog.
        if (button && button->ButtonType() == Orvane::DialogButtonType::Decision) {
            LmrUtils::OpenSupportForm();  // the dialog stays open
        } else {
            CommonDialog::Close<CommonDialogView>();
        }
    });
}

}  // namespace

void UtilsDialogWiring::Install() {
    // The handlers are passed by position: terms, privacy policy, support.
    LmrUtils::SetDialogs({[] { OpenScrollDialog("TERMS_TITLE", "TERMS_BODY"); },
                          [] { OpenScrollDialog("POLICY_TITLE", "POLICY_BODY"); }, OpenSupportDialog});
}
