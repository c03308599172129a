#pragma once
// Sign-up of a new device and login of a known one.

#include <cstdint>
#include <utility>

#include "framework/network/NetworkModelBase.h"

class LoginAPI : public Orvane::Network::NetworkModelBase {
public:
    // Both give (success, result code): (true, 0) or (false, the answer's code; 0 for a dropped call).
    // The login fills the user record, the due login bonuses and the news list.
    Tasks::Task<std::pair<bool, std::int32_t>> TitleLogin();
    // Saves the new account into the local user record; nothing goes into the runtime store.
    Tasks::Task<std::pair<bool, std::int32_t>> TitleSignIn();
};
