#pragma once
// The developer tools' item grant: the server grants the signed-in user a number of one item.

#include <cstdint>

#include "framework/network/NetworkModelBase.h"

class DebugAPI : public Orvane::Network::NetworkModelBase {
public:
    // Stores the user record and the four holdings lists; the home and event records are not stored.
    Tasks::Task<bool> AddItem(std::int32_t itemId, std::int32_t count);
};
