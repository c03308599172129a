#pragma once
// The terms prompt of a new player's sign-up: a common dialog with buttons A (agree) and B (disagree) and two
// extra buttons that report DialogButtons of kind Other (the terms one tagged "Terms", the policy one
// "Policy"). Its SetParameters applies only the texts: the layout alone decides that both buttons show and that
// a tap outside does not close it. The template "Prefabs/Dialog/AskTermsDialog" builds it.

#include <memory>
#include <string>

#include "app/common/ui/CommonButton.h"
#include "app/common/ui/CommonDialogParameter.h"
#include "app/common/ui/CommonDialogView.h"
#include "platform/rx/Observable.h"

class AskTermsDialogParameter : public CommonDialogParameter {
public:
    std::string LabelTerms;
    std::string LabelPolicy;
};

class AskTermsDialogView : public CommonDialogView {
public:
    static constexpr const char* TemplatePath = "Prefabs/Dialog/AskTermsDialog";
    static constexpr const char* TermsTag = "Terms";
    static constexpr const char* PolicyTag = "Policy";
    // Below the scroll dialog (300), which the two extra buttons open above it.
    static constexpr int SortingOrder = 280;
    static void Build(Engine::GameObject& root);

    void SetTextAll(const std::string& title, const std::string& body, const std::string& labelA,
                    const std::string& labelB, const std::string& labelTerms, const std::string& labelPolicy);
    Rx::Observable<Rx::Unit> OnTermsClick() { return _btnTerms->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnPolicyClick() { return _btnPolicy->OnClickAsObservable(); }

    // Authored by the template builder.
    Engine::Ref<CommonButton> _btnTerms, _btnPolicy;
    Engine::Ref<Orvane::DialogButton> _dialogBtnTerms, _dialogBtnPolicy;
    Engine::Ref<Engine::UI::Text> _txtBtnTerms, _txtBtnPolicy;

protected:
    // Once: a click on either extra button reports its DialogButton; then the common dialog's own start-up.
    void Awake() override;
    // The texts only (the record as an AskTermsDialogParameter; another record changes nothing).
    void SetParameters(std::shared_ptr<CommonDialogParameter> param) override;
};
