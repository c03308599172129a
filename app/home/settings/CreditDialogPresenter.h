#pragma once
// The credits dialog's presenter. It prepares no pool of copies: its view starts hidden in the scene, is opened
// when it is free, and an opening while it is shown is ignored with a log line; one credits dialog is open at a
// time.

#include "app/home/settings/CreditDialogView.h"
#include "framework/DialogPresenter.h"

class CreditDialogPresenter : public Orvane::DialogPresenter {
public:
    static constexpr const char* CreditTitle = "クレジット";
    static constexpr const char* CreditKeyPrefix = "CREDIT_";

    // Builds the rows from the master texts (Japanese, whatever the player's language) and opens the dialog; any
    // button closes it.
    void OpenCreditDialog();

    // Authored by the scene builder.
    Engine::Ref<CreditDialogView> _dialogView;

protected:
    void Initialize() override { SetIsInitialized(true); }
    bool OpensWithoutPool() const override { return true; }
};
