#pragma once
// The records with which the account dialogs open.

#include <string>

#include "app/common/ui/CommonDialogParameter.h"

// The password dialog: nothing of its own (it always opens empty).
class RequestTakeOverCodeDialogParameter : public CommonDialogParameter {};

// The code dialog: the take-over id to show.
class GetTakeOverCodeDialogParameter : public CommonDialogParameter {
public:
    std::string TakeOverId;
};

// The code-entry dialog. The labels are neither filled nor read: the dialog's texts are its layout's.
class TakeOverDialogParameter : public CommonDialogParameter {
public:
    std::string LabelTitle;
    std::string LabelInfo1;
    std::string LabelInfo2;
    std::string LabelInputCode;
    std::string LabelInputPassword;
};

// The title's take-over chooser and the home screen's account dialog.
class TakeOverExtDialogParameter : public CommonDialogParameter {};
class TakeOverSignInDialogParameter : public CommonDialogParameter {};
