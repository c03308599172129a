#pragma once
// One bonus-heart slot of the tapping game: a value record, stored by value in the model's 64 slots.

#include <cstdint>

#include "platform/engine/Math.h"

class Bonus {
public:
    bool IsShow = false;    // the slot holds a heart on screen
    std::int32_t Lv = 0;    // size level 1 to 5 (5 the biggest); 0 in an empty slot
    Engine::Vector2 Pos;    // world units of the home scene's camera
    Engine::Vector2 Dir;    // world units per second
    float UpdateCnt = 0;    // age in seconds

    // Sets the four values and the age to 0.
    void Init(bool isShow, std::int32_t lv, Engine::Vector2 pos, Engine::Vector2 dir);
};
