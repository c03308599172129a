/*
 * Adds mission progress to the counters of the local play record and places the missions tab as an
 * empty panel with its presenter.
 */
#include "app/home/TabMissionPresenter.h"

#include <cstdint>
#include <limits>

#include "app/common/state/RuntimeData.h"
#include "app/home/HomeTabs.h"

namespace {

// Counters held at the int range: a record read from the device may hold anything.
void AddHeld(std::int32_t& counter, std::int32_t count) {
    // Summed in 64 bits so the sum itself cannot overflow: 2147483647 plus 1 gives 2147483648,
    // which is then held at 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(counter) + count;
    if (sum > std::numeric_limits<std::int32_t>::max()) counter = std::numeric_limits<std::int32_t>::max();
    else if (sum < std::numeric_limits<std::int32_t>::min()) counter = std::numeric_limits<std::int32_t>::min();
    else counter = static_cast<std::int32_t>(sum);
}

}  // namespace

void TabMissionPresenter::AddCondition(std::int32_t conditionType, std::int32_t count) {
    // Taken by reference, so the counters change in the shared record itself: type 217 with count
    // 1 raises WinCount by 1.
    LocalPlayData& record = RuntimeData::Instance().LocalSaveData.LocalPlayData();
    switch (conditionType) {
        case ConditionTapD: AddHeld(record.TapCountD, count); break;
        case ConditionTapF: AddHeld(record.TapCountF, count); break;
        case ConditionTapE: AddHeld(record.TapCountE, count); break;
        case ConditionWin: AddHeld(record.WinCount, count); break;
        default: break;
    }
}

void HomeTabs::PlaceMission(Engine::GameObject& presenters, Engine::GameObject& tabArea) {
    auto view = MakeEmptyPanel(tabArea, "TabMission")->AddComponent<TabView>();
    view->_canvas = Engine::Ref<Engine::GameObject>(view->GetGameObject());
    presenters.AddComponent<TabMissionPresenter>()->_baseView = view;
}
