#pragma once
// The title's take-over chooser: take over by code, by the linked Google account, or by an Apple account (a
// button that does nothing on this platform), and close. The Google button is hidden in the layout and shown by
// Initialize. The template "Prefabs/Dialog/TakeOverExtDialog" builds it.

#include <memory>

#include "app/account/AccountDialogParameters.h"
#include "app/common/ui/CommonButton.h"
#include "framework/DialogViewBase.h"
#include "platform/rx/Observable.h"

class TakeOverExtDialogView : public Orvane::DialogViewBaseOf<TakeOverExtDialogParameter> {
public:
    using Orvane::DialogViewBaseOf<TakeOverExtDialogParameter>::Open;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/TakeOverExtDialog";
    static void Build(Engine::GameObject& root);

    // Logs "TakeOverExtDialogView.Initialize" and shows the Google button.
    void Initialize();

    Rx::Observable<Rx::Unit> OnTakeOverCodeButtonClickAsObservable() { return _btnTakeOverCode->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnGoogleSignInButtonClickAsObservable() { return _btnGoogleSignIn->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnAppleSignInButtonClickAsObservable() { return _btnAppleSignIn->OnClickAsObservable(); }
    Rx::Observable<Rx::Unit> OnCloseButtonClickAsObservable() { return _btnClose->OnClickAsObservable(); }

    // Authored by the template builder.
    Engine::Ref<CommonButton> _btnTakeOverCode, _btnGoogleSignIn, _btnAppleSignIn, _btnClose;
    bool BoundByPresenter = false;

protected:
    // Logs "TakeOverExtDialogView.SetParameters".
    void SetParameters(std::shared_ptr<TakeOverExtDialogParameter> param) override;
};
