#pragma once
// The ad balloon of the tapping game: shown or not, its level (6 once placed), position and velocity.

#include <cstdint>

#include "platform/engine/Math.h"

class FluffyAds {
public:
    // The level of a placed balloon, the one after the bonus hearts' levels.
    static constexpr std::int32_t PlacedLv = 6;

    bool IsShow = false;
    std::int32_t Lv = 1;
    Engine::Vector2 Pos;
    Engine::Vector2 Dir;

    // Sets IsShow, Pos and Dir; Lv becomes 6 whatever lv says.
    void Init(bool isShow, std::int32_t lv, Engine::Vector2 pos, Engine::Vector2 dir);
};
