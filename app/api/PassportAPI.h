#pragma once
// The season pass: its data, the receiving of one reward step, the premium ticket and the point charge. Every
// answer that carries the user's pass state also sets the tapping game's pass point counter to its points.

#include <cstdint>

#include "framework/network/NetworkModelBase.h"

class PassportAPI : public Orvane::Network::NetworkModelBase {
public:
    Tasks::Task<bool> GetPassportData();
    // The present box's collection then holds only the granted item.
    Tasks::Task<bool> ReceivePassportReward(std::int32_t passportRewardId);
    Tasks::Task<bool> UsePassportTiket();
    Tasks::Task<bool> ChargePassportPoint();
};
