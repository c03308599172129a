#pragma once
// The password dialog's server call; a plain scene component without state.

#include <functional>
#include <string>

#include "framework/ModelBase.h"

class RequestTakeOverCodeDialogModel : public Orvane::ModelBase {
public:
    // Fire and forget: sends the password (AccountAPI::SetTakeOverPassword) and calls `callback` with the success
    // on the main loop. The call queue has shown its error dialog when it answers failure.
    void SetTakeOverPassword(std::string password, std::function<void(bool)> callback);
};
