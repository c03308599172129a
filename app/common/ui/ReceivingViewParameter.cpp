/*
 * Picks the number format by item id; the count itself is handed on unchanged in either case.
 */
#include "app/common/ui/ReceivingViewParameter.h"

#include "app/common/ext/NumberExtensions.h"
#include "app/common/state/LmrConst.h"
#include "platform/core/NumberFormat.h"

std::string ReceivingViewParameter::CountText(std::int32_t itemId, double count) {
    if (itemId == LmrConst::ItemHurro) return DoubleExtensions::ToReadableString(count);
    return Sys::ToString(count);
}
