/*
 * Swaps the requested item for the one to grant, filters out requests not worth sending, and
 * awaits the server call.
 */
#include "app/home/debug/DebugModel.h"

#include "app/common/state/LmrConst.h"
#include "app/master/MasterManager.h"
#include "platform/tasks/Awaitables.h"

std::int32_t DebugModel::GrantedItemId(std::int32_t itemId) {
    return itemId == LmrConst::ItemGemP ? LmrConst::ItemGemF : itemId;
}

Tasks::Task<void> DebugModel::AddItemNum(std::int32_t itemId, std::int32_t count) {
    const std::int32_t granted = GrantedItemId(itemId);
    // The table is asked for the swapped id, so a request for 11001 depends on row 11002.
    if (count == 0 || !MasterManager::Instance().Item().HasKey(granted)) co_return;
    const Tasks::CancellationToken destroyed = Tasks::GetCancellationTokenOnDestroy(*this);
    // The wrapper lives as long as its call.
    const std::shared_ptr<DebugAPI> api = _debugAPI;
    co_await api->AddItem(granted, count);
    destroyed.ThrowIfCancellationRequested();
}
