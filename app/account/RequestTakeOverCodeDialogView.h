#pragma once
// The password dialog: two password fields, an error mark for a password that breaks the rule and one for two
// entries that differ, the register and close buttons. It always opens empty and without marks. Only the end of
// editing of the second field recomputes the difference mark. The template "Prefabs/Dialog/RequestTakeOverCodeDialog"
// builds it.
//
// Password rule: one or more ASCII digits or letters ("^[0-9a-zA-Z]+$") and at least 4 characters; no upper
// bound (the fields' character limit is layout).

#include <memory>
#include <string>

#include "app/account/AccountDialogParameters.h"
#include "app/common/ui/CommonButton.h"
#include "framework/DialogViewBase.h"
#include "platform/rx/Observable.h"

class RequestTakeOverCodeDialogView : public Orvane::DialogViewBaseOf<RequestTakeOverCodeDialogParameter> {
public:
    using Orvane::DialogViewBaseOf<RequestTakeOverCodeDialogParameter>::Open;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/RequestTakeOverCodeDialog";
    static constexpr const char* PasswordPattern = "^[0-9a-zA-Z]+$";
    static constexpr std::size_t PasswordMinLength = 4;
    static void Build(Engine::GameObject& root);

    // True when the text does not match the pattern or is shorter than the minimum.
    static bool BreaksPasswordRule(const std::string& password);

    // Not interactable while either field is empty, else while the length flag is set, else exactly while the
    // two entries differ.
    void UpdateRegisterButton();
    std::string GetPassword() const;
    bool IsErrorLength() const { return _isErrorLength; }
    bool IsErrorSame() const { return _isErrorSame; }
    Rx::Observable<Rx::Unit> OnRegisterButtonClickAsObservable() { return _btnRegister->OnClickAsObservable(); }

    // Authored by the template builder.
    Engine::Ref<CommonButton> _btnClose, _btnRegister;
    Engine::Ref<Engine::UI::InputField> _password1, _password2;
    Engine::Ref<Engine::GameObject> _objErrorLength, _objErrorSame;
    // Set by the presenter once it has bound this view's buttons.
    bool BoundByPresenter = false;

protected:
    void Awake() override;
    void SetParameters(std::shared_ptr<RequestTakeOverCodeDialogParameter> param) override;

private:
    void OnEndEditPassword1(const std::string& text);
    void OnEndEditPassword2(const std::string& text);

    bool _isErrorLength = false;
    bool _isErrorSame = false;
};
