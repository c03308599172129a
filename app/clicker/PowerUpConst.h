#pragma once
// The power-up types of the classmates.

#include <cstdint>

class PowerUpConst {
public:
    // Multiplies the automatic income.
    static constexpr std::int32_t PowerUpAutoBuff = 80001;
    // Multiplies the tap and bonus power and adds to the automatic income's factor.
    static constexpr std::int32_t PowerUpFullBuff = 80009;
};
