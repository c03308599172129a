/*
 * Holds the banner table and looks entries up by id. The table is built at the first call and
 * never changes afterwards, so the pointers Find returns stay valid for the run.
 */
#include "app/home/clicker/PowerUpConst.h"

#include "app/home/clicker/SkillConst.h"

const std::map<std::int32_t, PowerUpInfo>& PowerUpConst::PowerUpMaster() {
    static const std::map<std::int32_t, PowerUpInfo> table = [] {
        std::map<std::int32_t, PowerUpInfo> t;
        // Takes each entry by value: the elements of an initializer list are const, and the copy
        // is what can be moved into the map.
        for (PowerUpInfo info : {
                 PowerUpInfo{PowerUpFever, "すべての♥獲得量x2", 0},
                 PowerUpInfo{SkillConst::SkillA_TapBuf, "タップの♥獲得量UP", 1},
                 PowerUpInfo{SkillConst::SkillB_BonusBuf, "HurroHurroの♥獲得量UP", 1},
                 PowerUpInfo{SkillConst::SkillC_AutoBuf, "オートの♥獲得量UP", 1},
                 PowerUpInfo{PowerUpAutoBuff, "オートの♥獲得量x{0}", 2},
                 PowerUpInfo{PowerUpPindleBuff, "Pindleポイントx{0}", 2},
                 PowerUpInfo{PowerUpBonusBuff, "HurroHurro短縮{0}秒", 2},
                 PowerUpInfo{PowerUpFullBuff, "すべての♥獲得量x{0}", 2},
                 PowerUpInfo{PowerUpRepeatTap, "長押し連射{0}回/秒", 2},
             }) {
            // emplace keeps the first entry if an id occurs twice.
            t.emplace(info.Id, std::move(info));
        }
        return t;
    }();
    return table;
}

const PowerUpInfo* PowerUpConst::Find(std::int32_t id) {
    const auto& table = PowerUpMaster();
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}
