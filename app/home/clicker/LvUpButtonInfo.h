#pragma once
// The state of one level-up button. The tapping model keeps one live record per level-up row and hands out that
// same record with every publication, so a subscriber always reads its latest values.

#include <cstdint>

struct LvUpButtonInfo {
    std::int32_t BtnId = 0;     // the item levelled up
    std::int32_t Category = 0;  // BtnId / 10000
    std::int32_t CostType = 0;  // how a level is paid; 1 hearts
    std::int32_t NowLv = 0;
    std::int32_t MaxLv = 0;
    double NextCost = 0;  // hearts for the next level; -1 at level 0 and at the highest level
    bool CanLvUp = false;
};
