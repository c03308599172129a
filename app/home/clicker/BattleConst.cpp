/*
 * Scales the points needed for a win linearly with the battle level, using master data.
 */
#include "app/home/clicker/BattleConst.h"

#include "app/master/MasterManager.h"
#include "platform/core/Parse.h"

double BattleConst::CalcBattleGage(std::int32_t battleLv) {
    const std::int32_t power = MasterManager::Instance().GameConstant().GetInt("DORSEN_POWER");
    return static_cast<double>(Sys::WrapMul(battleLv, power));
}
