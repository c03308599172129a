#pragma once
// The title's menu: a common dialog with four entry buttons (news, account take-over, the support form and the
// cache clear), each reporting a DialogButton of kind Other tagged "TitleMenu1" to "TitleMenu4" to the dialog's
// click handler. Its parameters always close on a tap outside the dialog. The template
// "Prefabs/Dialog/TitleMenuDialog" builds it in the common dialog's layout.

#include <map>
#include <memory>
#include <string>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/CommonDialogParameter.h"
#include "app/common/ui/CommonDialogView.h"

class TitleMenuDialogParameter : public CommonDialogParameter {
public:
    std::string Label1;
    std::string Label2;
    std::string Label3;
    std::string Label4;
};

class TitleMenuDialogView : public CommonDialogView {
public:
    static constexpr const char* TemplatePath = "Prefabs/Dialog/TitleMenuDialog";
    // Below the news dialog (150), which the news entry opens while the menu stays open.
    static constexpr int SortingOrder = 140;
    static void Build(Engine::GameObject& root);

    // The title, button A's label and the base labels of the four entry buttons.
    void SetTextAll(const std::string& title, const std::string& labelA, const std::string& label1,
                    const std::string& label2, const std::string& label3, const std::string& label4);

    // Authored by the template builder.
    Engine::Ref<CommonButton> _btn1, _btn2, _btn3, _btn4;

protected:
    // Once: each entry button's click reports its DialogButton; then the common dialog's own start-up.
    void Awake() override;
    // Back-area closing on in the given parameter, the common parameter, then the texts.
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;

private:
    std::map<int, Engine::Ref<CommonButton>> _btns;  // entry number 1..4 -> button
};
