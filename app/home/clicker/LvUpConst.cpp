#include "app/clicker/LvUpConst.h"

#include <string>

#include "app/common/ext/NumberExtensions.h"
#include "app/common/state/LmrConst.h"
#include "app/common/state/LmrUtils.h"
#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"

double LvUpConst::CalcGrowthNum(std::int32_t lv, std::int32_t calcType, std::int32_t ratio) {
    return LmrUtils::CalcGrowthNum(lv, calcType, ratio);
}

Sys::NullableString LvUpConst::GetItemGrowthDesc(std::int32_t itemId, std::int32_t itemLv) {
    if (RuntimeData::Instance().GetCategoryNum(itemId) == LmrConst::CategoryClassMate) return nullptr;
    MasterManager& masters = MasterManager::Instance();
    const auto row = masters.LvUp().GetItemById(itemId);
    if (!row) {
        Sys::Debug::Log("アイテム効果が設定されていないアイテムです itemId:" + std::to_string(itemId));
        return "";
    }
    const double growth = CalcGrowthNum(itemLv, row->CalcType(), row->Ratio());
    std::string text = Sys::Format(masters.Text().GetGrowthDesc(row->GrowthType()).View(),
                                   DoubleExtensions::ToReadableString(growth));
    for (char& c : text)
        if (c == '^') c = '\n';
    return text;
}

double LvUpConst::NextCost(std::int32_t nowLv, std::int32_t maxLv, std::int32_t costTable) {
    if (nowLv == 0 || nowLv >= maxLv) return -1;
    const MasterData::Cost row = MasterManager::Instance().Cost().GetById(nowLv);
    switch (costTable) {
        case CostTableSkillLv: return static_cast<double>(row.NextcostSkill());
        case CostTableItemLv: return static_cast<double>(row.NextcostItem());
        case CostTableBaseLv: return static_cast<double>(row.NextcostLmr());
        default: return 0;
    }
}
