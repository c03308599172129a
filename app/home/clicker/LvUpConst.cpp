/*
 * Answers level-up questions by joining the shared growth rule, the user's runtime data and the
 * master tables; it keeps no state of its own.
 */
#include "app/home/clicker/LvUpConst.h"

#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterItemGrowth.h"
#include "app/master/MasterManager.h"

double LvUpConst::CalcGrowthNum(std::int32_t lv, std::int32_t calcType, std::int32_t ratio) {
    return LmrUtils::CalcGrowthNum(lv, calcType, ratio);
}

Sys::NullableString LvUpConst::GetItemGrowthDesc(std::int32_t itemId, std::int32_t itemLv) {
    const bool isOwnedClassmate = RuntimeData::Instance().GetCategoryNum(itemId) == LmrConst::CategoryClassMate;
    // Passes the growth rule in as a function, so the text shows the same numbers the game counts
    // with.
    return MasterItemGrowth::GetItemGrowthDesc(itemId, itemLv, isOwnedClassmate, CalcGrowthNum);
}

double LvUpConst::NextCost(std::int32_t nowLv, std::int32_t maxLv, std::int32_t costTable) {
    // Returns before the lookup, so no cost row is requested for level 0 or from the highest level
    // on.
    if (nowLv == 0 || nowLv >= maxLv) return -1;
    // Rows are keyed by the current level: going from 3 to 4 reads row 3.
    const MasterData::Cost row = MasterManager::Instance().Cost().GetById(nowLv);
    switch (costTable) {
        case CostTableSkillLv: return static_cast<double>(row.NextcostSkill());
        case CostTableItemLv: return static_cast<double>(row.NextcostItem());
        case CostTableBaseLv: return static_cast<double>(row.NextcostLmr());
        default: return 0;
    }
}
