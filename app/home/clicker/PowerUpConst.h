#pragma once
// The power-up banners: one per skill, the fever and each classmate power-up type, with their texts ("{0}"
// takes the classmates' summed power) and colour types.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/Math.h"

struct PowerUpInfo {
    std::int32_t Id = 0;
    std::string Description;
    std::int32_t ColorType = 0;
};

class PowerUpConst {
public:
    static constexpr std::int32_t PowerUpFever = 22001;
    // Multiplies the automatic income.
    static constexpr std::int32_t PowerUpAutoBuff = 80001;
    static constexpr std::int32_t PowerUpPindleBuff = 80004;
    static constexpr std::int32_t PowerUpBonusBuff = 80006;
    // Multiplies the tap and bonus power and adds to the automatic income's factor.
    static constexpr std::int32_t PowerUpFullBuff = 80009;
    static constexpr std::int32_t PowerUpRepeatTap = 80011;

    static const std::map<std::int32_t, PowerUpInfo>& PowerUpMaster();
    // The entry of an id, or null when the table has none.
    static const PowerUpInfo* Find(std::int32_t id);

    // Opaque colours by colour type: 0 fever, 1 skills, 2 classmates.
    static constexpr std::array<Engine::Color, 3> PowerUpColors{Engine::Color::FromBytes(247, 114, 149),
                                                                Engine::Color::FromBytes(255, 159, 32),
                                                                Engine::Color::FromBytes(95, 204, 53)};
};
