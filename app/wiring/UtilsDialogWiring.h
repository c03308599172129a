#pragma once
// Installs the shared rules' common dialogs (LmrUtils::OpenTermsDialog, OpenPrivacyPolicyDialog,
// OpenSupportDialog) over the app's dialog facade and the master texts:
// - the terms of use and the privacy policy: scroll dialogs with the master texts "TERMS_TITLE" / "TERMS_BODY"
//   and "POLICY_TITLE" / "POLICY_BODY" and one button, the local text "DIALOG_CLOSE"; any button closes them and
//   a tap outside does not;
// - the support confirmation: the common dialog titled "お問い合わせ" with the master text "SUPPORT_CONFIRM" and
//   the master texts "BUTTON_YES" (A) and "BUTTON_NO" (B); A opens the support form and leaves the dialog open,
//   any other button closes it.

class UtilsDialogWiring {
public:
    static void Install();
};
