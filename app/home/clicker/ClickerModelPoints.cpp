// The tapping model's event and season-pass points: counters in the in-memory save record, raised here, sent by
// the heart report and replaced by the server's totals. Both stop at 2147483647; the sums are taken in 64 bits.

#include "app/home/clicker/ClickerModel.h"

#include <algorithm>
#include <limits>

#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"

namespace {

// Widening both values before the addition keeps the sum itself from overflowing: 2147483640 plus
// 10 makes 2147483650 in 64 bits and comes back as 2147483647. A negative diff is held at the
// lower int limit in the same way.
std::int32_t HeldSum(std::int64_t count, std::int64_t diff) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count + diff, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void ClickerModel::InitEventPoint() {
    const RuntimeData& store = RuntimeData::Instance();
    // Taken once as a copy. AddEventClickCount tests this copy and not the store, so an event that
    // starts or ends meanwhile has no effect on counting until this method runs again.
    _isEventDuring = store.Event.IsEventDuring();
    _eventPoint.SetValueAndForceNotify(_isEventDuring ? store.LocalSaveData.EventTapCount : 0);
}

void ClickerModel::AddEventClickCount(std::int32_t diff) {
    if (!_isEventDuring) return;
    std::int32_t& count = RuntimeData::Instance().LocalSaveData.EventTapCount;
    count = HeldSum(count, diff);
    _eventPoint.SetValueAndForceNotify(count);
}

void ClickerModel::InitPassportRate() {
    const MasterGameConstant& constants = MasterManager::Instance().GameConstant();
    _passportRateTap = constants.GetInt("PASSPORT_TAP_POITNS");
    _passportRateBonus = constants.GetInt("PASSPORT_HURRO_POITNS");
    _passportRateBattleWin = constants.GetInt("PASSPORT_SUCCESS_POITNS");
    _passportCapNormal = constants.GetInt("PASSPORT_RATE_CAP");
    _passportCapFever = constants.GetInt("PASSPORT_SUCCESS_RATE_CAP");
}

void ClickerModel::AddPassportPoint(std::int32_t rete, std::int32_t lv) {
    std::int32_t& count = RuntimeData::Instance().LocalSaveData.PassportTapCount;
    // The cast comes before the multiplication, since a product such as 100000 * 30000 =
    // 3000000000 would already overflow an int.
    count = HeldSum(count, static_cast<std::int64_t>(rete) * lv);
}

// The battle level is the multiplier, up to the cap: with a rate of 2, a cap of 50 and level 80, a
// tap adds 2 * 50 = 100.
void ClickerModel::AddPassportPointTap() { AddPassportPoint(_passportRateTap, std::min(_passportCapNormal, BattleLv())); }

void ClickerModel::AddPassportPointBonus() {
    AddPassportPoint(_passportRateBonus, std::min(_passportCapNormal, BattleLv()));
}

void ClickerModel::AddPassportPointBattleWin() {
    AddPassportPoint(_passportRateBattleWin, std::min(_passportCapFever, BattleLv()));
}
