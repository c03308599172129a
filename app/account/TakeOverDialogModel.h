#pragma once
// The code-entry dialog's model: its one parameter record (made at construction) and the take-over by code.

#include <memory>
#include <string>

#include "app/account/AccountDialogParameters.h"
#include "framework/ModelBase.h"
#include "platform/tasks/Task.h"

class TakeOverDialogModel : public Orvane::ModelBase {
public:
    TakeOverDialogModel() : _param(std::make_shared<TakeOverDialogParameter>()) {}
    const std::shared_ptr<TakeOverDialogParameter>& Param() const { return _param; }

    // AccountAPI::TakeOverData with the app's platform, auth type 0, the id and password as typed and an empty id
    // token.
    Tasks::Task<bool> TakeOverDataByTakeOverCode(std::string takeOverId, std::string takeOverPass);

private:
    std::shared_ptr<TakeOverDialogParameter> _param;
};
