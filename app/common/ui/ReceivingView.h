#pragma once
// The reward-received dialog of every flow that grants items (the present box, the missions tab, the rewarded
// video's reward, and the season pass, login bonus and event screens): a common dialog whose own widgets show
// one received item (its icon and one line) or several (their lines, which scroll when they are many, and a
// supplement), and under either an extra line about the rewards the server changed on receipt.
//
// Every opener passes its own click handler, which closes the dialog with CommonDialog::Close<ReceivingView>;
// the openers switch the back-area close off. CommonDialogTemplates::Build places the prototype, made from the
// template "Prefabs/Dialog/ReceivingDialog", with its dialog presenter beside the standard dialogs of a scene:
//
//   auto param = std::make_shared<ReceivingViewParameter>();
//   param->ReceivingContentText = "...";
//   CommonDialog::Open<ReceivingView>(param, [](const auto&) { CommonDialog::Close<ReceivingView>(); });

#include <memory>

#include "app/common/ui/CommonDialogView.h"
#include "app/common/ui/ReceivingViewParameter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"

class ReceivingView : public CommonDialogView {
public:
    using CommonDialogView::Open;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/ReceivingDialog";
    // The template's builder: the common dialog's layout with the two layouts in its body area.
    static void Build(Engine::GameObject& root);

    // Authored by the template builder.
    Engine::Ref<Engine::GameObject> _singleRootObj;
    Engine::Ref<Engine::UI::Image> _iconImage;
    Engine::Ref<Engine::UI::Text> _singleReceivingContentText;
    Engine::Ref<Engine::GameObject> _multiplRootObj;
    Engine::Ref<Engine::UI::Text> _multiplRereceivingContentText;
    Engine::Ref<Engine::UI::Text> _supplementText;
    Engine::Ref<Engine::UI::Text> _txtReceiveOverO;  // the change line of the single layout
    Engine::Ref<Engine::UI::Text> _txtReceiveOverM;  // the change line of the bulk layout
    Engine::Ref<Engine::UI::ScrollRect> _multiplScrollRect;  // holds the bulk lines

protected:
    // The common step, the title again, the icon, exactly one of the two layouts with its texts, and the chosen
    // layout's change line shown only for a non-empty ChangePointText. A common record that is no
    // ReceivingViewParameter shows as one at its creation values.
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;

private:
    void SizeBulkLines();
};
