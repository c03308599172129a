#pragma once
// What a presenter asks of a dialog view: open with a record and a button callback, close.

#include "framework/DialogParameterBase.h"

namespace Orvane {

class IDialogView {
public:
    virtual ~IDialogView() = default;
    virtual void Open(DialogParameterPtr param, DialogClick onClick) = 0;
    virtual void Close() = 0;
};

}  // namespace Orvane
