#pragma once
// Stand-in for the shared reward-received dialog, which the reward screens own. It keeps the names and the record
// the openers fill; until the real layout lands, the view is the common dialog with the icon as its picture and
// the content text as its body. Replace both with the real ones as they arrive.

#include <string>

#include "app/common/ui/CommonDialogView.h"
#include "platform/core/NullableString.h"

// The record of one opening of the reward-received dialog.
class ReceivingViewParameter : public CommonDialogParameter {
public:
    Engine::SpritePtr IconSprite;
    std::string ReceivingContentText;
    Sys::NullableString SupplementText;  // shown only in the bulk layout
    bool IsBulkReceiving = false;        // false: single-line layout
    std::string ChangePointText;         // an extra line, shown only when not empty
};

class ReceivingView : public CommonDialogView {
protected:
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override {
        auto receiving = std::dynamic_pointer_cast<ReceivingViewParameter>(param);
        if (!receiving) {
            CommonDialogView::SetParameters(std::move(param));
            return;
        }
        auto shown = std::make_shared<CommonDialogParameter>(static_cast<const CommonDialogParameter&>(*receiving));
        shown->Body = receiving->ReceivingContentText;
        if (receiving->IsBulkReceiving && !receiving->SupplementText.IsNullOrEmpty())
            shown->Body += "\n" + receiving->SupplementText.Value();
        if (!receiving->ChangePointText.empty()) shown->Body += "\n" + receiving->ChangePointText;
        shown->SprBody = receiving->IconSprite;
        CommonDialogView::SetParameters(std::move(shown));
    }
};
