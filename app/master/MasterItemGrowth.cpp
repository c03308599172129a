/*
 * Turns an item's level-up row into its effect text: the growth is computed first, then put into
 * the format text, and the line breaks come last.
 */
#include "app/master/MasterItemGrowth.h"

#include <string>

#include "app/common/ext/NumberExtensions.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"

Sys::NullableString MasterItemGrowth::GetItemGrowthDesc(std::int32_t itemId, std::int32_t itemLv, bool isOwnedClassmate,
                                                        const GrowthRule& growth) {
    if (isOwnedClassmate) return nullptr;
    MasterManager& masters = MasterManager::Instance();
    const auto row = masters.LvUp().GetItemById(itemId);
    // GetItemById has already logged an error for the miss, so this adds a second line.
    if (!row) {
        Sys::Debug::Log("アイテム効果が設定されていないアイテムです itemId:" + std::to_string(itemId));
        return "";
    }
    // An empty std::function would throw when called, so a missing rule counts as growth 0.
    const double value = growth ? growth(itemLv, row->CalcType(), row->Ratio()) : 0;
    std::string text = Sys::Format(masters.Text().GetGrowthDesc(row->GrowthType()).View(),
                                   DoubleExtensions::ToReadableString(value));
    for (char& c : text)
        if (c == '^') c = '\n';
    return text;
}
