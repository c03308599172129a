#pragma once
// The level-up rules of the tapping game: ids, cost kinds and tables, growth and calculation types, the growth of
// a level, the effect text of an item and the cost of the next level.

#include <cstdint>

#include "platform/core/NullableString.h"

class LvUpConst {
public:
    // The heroine's base level.
    static constexpr std::int32_t BaseLvId = 20001;

    // How a level is paid: hearts from the stock (the only kind in use).
    static constexpr std::int32_t CostTypeHeartStock = 1;
    // The cost columns: base level, item, skill.
    static constexpr std::int32_t CostTableBaseLv = 1;
    static constexpr std::int32_t CostTableItemLv = 2;
    static constexpr std::int32_t CostTableSkillLv = 3;

    // What a level-up row's growth feeds.
    static constexpr std::int32_t GrowthBasePower = 101;
    static constexpr std::int32_t GrowthBufSkill1 = 201;
    static constexpr std::int32_t GrowthBufSkill2 = 202;
    static constexpr std::int32_t GrowthBufSkill3 = 203;
    static constexpr std::int32_t GrowthBufTap = 301;
    static constexpr std::int32_t GrowthBufAuto = 302;
    static constexpr std::int32_t GrowthBufBonus = 303;

    // How the growth is counted: by the level, or by the level and the owned costumes, accessories or spots.
    static constexpr std::int32_t CalcTypeItemLv = 1;
    static constexpr std::int32_t CalcTypeBaseLv = 10;
    static constexpr std::int32_t CalcTypeHasCostume = 30;
    static constexpr std::int32_t CalcTypeHasAccessory = 40;
    static constexpr std::int32_t CalcTypeHasSpot = 50;

    // The game's one growth rule (LmrUtils::CalcGrowthNum): (7, 1, 150) gives 10.
    static double CalcGrowthNum(std::int32_t lv, std::int32_t calcType, std::int32_t ratio);
    // The effect text of an item at a level (MasterItemGrowth, with the user's classmates and CalcGrowthNum): its
    // growth in the growth type's text. Null for a classmate the user owns; empty (logged) for an item without a
    // level-up row.
    static Sys::NullableString GetItemGrowthDesc(std::int32_t itemId, std::int32_t itemLv);
    // Hearts for the level after nowLv from the cost table's column; -1 at level 0 and from maxLv on, 0 for an
    // unknown table.
    static double NextCost(std::int32_t nowLv, std::int32_t maxLv, std::int32_t costTable);
};
