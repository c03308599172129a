#pragma once
// The code dialog's server call; a plain scene component without state.

#include "framework/ModelBase.h"
#include "platform/tasks/Task.h"

class GetTakeOverCodeDialogModel : public Orvane::ModelBase {
public:
    // A new take-over id (AccountAPI::GetTakeOverCode, which stores it in RuntimeData::TakeOverId).
    Tasks::Task<bool> GetTakeOverCode();
};
