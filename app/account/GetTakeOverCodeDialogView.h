#pragma once
// The code dialog: the take-over id in the clear (the player copies it to the new device), the copy,
// re-generate and close buttons. The template "Prefabs/Dialog/GetTakeOverCodeDialog" builds it; it is opened
// through CommonDialog::Open with its view type, which reaches GetTakeOverCodeDialogPresenter on the event bus.

#include <memory>
#include <string>

#include "app/account/AccountDialogParameters.h"
#include "app/common/ui/CommonButton.h"
#include "framework/DialogViewBase.h"
#include "platform/rx/Observable.h"

class GetTakeOverCodeDialogView : public Orvane::DialogViewBaseOf<GetTakeOverCodeDialogParameter> {
public:
    using Orvane::DialogViewBaseOf<GetTakeOverCodeDialogParameter>::Open;
    static constexpr const char* TemplatePath = "Prefabs/Dialog/GetTakeOverCodeDialog";
    static void Build(Engine::GameObject& root);

    // The id shown.
    const std::string& TakeOverId() const { return _takeOverId; }
    Rx::Observable<Rx::Unit> OnReGenerateButtonClickAsObservable() { return _btnReGenerate->OnClickAsObservable(); }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::Text> _txtTakeOverId;
    Engine::Ref<CommonButton> _btnCopy, _btnReGenerate, _btnClose;
    bool BoundByPresenter = false;

protected:
    void SetParameters(std::shared_ptr<GetTakeOverCodeDialogParameter> param) override;

private:
    std::string _takeOverId;
};
