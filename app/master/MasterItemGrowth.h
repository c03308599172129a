#pragma once
// The effect text of an item at a level, the one rule of every screen that describes an item by its growth (the
// level-up rows of the tapping game and the collection tabs, the rewards of the gacha and the event): the item's
// level-up row gives the growth type and how the growth is counted; the text with id growth type + 2000 is the
// format, with the growth in its readable form in place of {0} and every '^' a line break.
//
// What the rule reads of the player's state comes in as arguments, so that the master wrappers stay below the
// runtime store: whether her item of that id is a classmate, and the growth of a level (LmrUtils::CalcGrowthNum,
// which counts her owned costumes, accessories and spots at the moment of the call).

#include <cstdint>
#include <functional>

#include "platform/core/NullableString.h"

class MasterItemGrowth {
public:
    // The growth of a level for a level-up row's calculation type and ratio.
    using GrowthRule = std::function<double(std::int32_t lv, std::int32_t calcType, std::int32_t ratio)>;

    // Null for a classmate the player owns; the empty text, with the log line
    // "アイテム効果が設定されていないアイテムです itemId:{id}", for an item without a level-up row.
    static Sys::NullableString GetItemGrowthDesc(std::int32_t itemId, std::int32_t itemLv, bool isOwnedClassmate,
                                                 const GrowthRule& growth);
};
