#pragma once
// The code-entry dialog of the title: the take-over id (in the clear) and the password, the game-start and close
// buttons. Its texts are its layout's; it keeps what was typed between openings. The template
// "Prefabs/Dialog/TakeOverDialog" builds it.

#include <memory>
#include <string>

#include "app/account/AccountDialogParameters.h"
#include "app/common/ui/CommonButton.h"
#include "framework/DialogViewBase.h"
#include "platform/rx/Observable.h"

class TakeOverDialogView : public Orvane::DialogViewBaseOf<TakeOverDialogParameter> {
public:
    static constexpr const char* TemplatePath = "Prefabs/Dialog/TakeOverDialog";
    static void Build(Engine::GameObject& root);

    // The base opening, then the close button hides the dialog (bound at the first opening).
    void Open(std::shared_ptr<TakeOverDialogParameter> param, Orvane::DialogClick onClick) override;
    using Orvane::DialogViewBaseOf<TakeOverDialogParameter>::Open;

    std::string GetTakeOverId() const;
    std::string GetTakeOverPass() const;
    Rx::Observable<Rx::Unit> OnGameStartButtonClickAsObservable() { return _btnGameStart->OnClickAsObservable(); }

    // Authored by the template builder.
    Engine::Ref<Engine::UI::InputField> _inputTextTakeOverId, _inputTextTakeOverPass;
    Engine::Ref<CommonButton> _btnClose, _btnGameStart;

protected:
    // Nothing: the typed texts stay.
    void SetParameters(std::shared_ptr<TakeOverDialogParameter> param) override;

private:
    bool _closeBound = false;
};
