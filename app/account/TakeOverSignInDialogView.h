#pragma once
// The home screen's account dialog: issue a take-over code, link or unlink the Google account (one button that
// acts as a toggle; the dialog shows no linked state), an Apple button that does nothing on this platform, and
// close. The Google button is hidden in the layout and shown by Initialize. The template
// "Prefabs/Dialog/TakeOverSignInDialog" builds it.

#include <memory>

#include "app/account/AccountDialogParameters.h"
#include "app/common/ui/CommonButton.h"
#include "framework/DialogViewBase.h"
#include "platform/rx/Observable.h"

class TakeOverSignInDialogView : public Orvane::DialogViewBaseOf<TakeOverSignInDialogParameter> {
public:
    using Orvane::DialogViewBaseOf<TakeOverSignInDialogParameter>::Open;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/TakeOverSignInDialog";
    static void Build(Engine::GameObject& root);

    // Shows the Google button.
    void Initialize();

    Rx::Observable<Rx::Unit> OnGetTakeOverCodeButtonClickAsObservable() { return _btnGetTakeOverCode->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnGoogleSignInButtonClickAsObservable() { return _btnGoogleSignIn->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnAppleSignInButtonClickAsObservable() { return _btnAppleSignIn->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnCloseButtonClickAsObservable() { return _btnClose->OnClickAsObservable(); }

    // Authored by the template builder.
    Engine::Ref<CommonButton> _btnGetTakeOverCode, _btnGoogleSignIn, _btnAppleSignIn, _btnClose;
    bool BoundByPresenter = false;

protected:
    void SetParameters(std::shared_ptr<TakeOverSignInDialogParameter> param) override;
};
