/*
 * Gathers the title, the close label and the credit rows into one parameter object and hands it to
 * CommonDialog, with a callback that closes the dialog without looking at the button.
 */
#include "app/home/settings/CreditDialogPresenter.h"

#include "app/common/ui/CommonDialog.h"
#include "app/master/MasterManager.h"

void CreditDialogPresenter::OpenCreditDialog() {
    auto param = std::make_shared<CreditDialogViewParameter>();
    param->Title = CreditTitle;
    param->BtnLabelB = MasterManager::Instance().Text().GetTextByKey("BUTTON_CLOSE").Value();
    param->CreditList =
        CreditDialogViewParameter::RowsOf(MasterManager::Instance().Text().GetTextsByKeyStartsWith(CreditKeyPrefix));
    CommonDialog::Open<CreditDialogView>(param, [](const Engine::Ref<Orvane::DialogButton>&) {
        CommonDialog::Close<CreditDialogView>();
    });
}
