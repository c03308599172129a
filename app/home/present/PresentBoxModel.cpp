/*
 * Keeps the present box's two lists as display-ready copies of the runtime store. The server steps
 * share one pattern: call the endpoint wrapper, stop if the model has gone, and on success rebuild
 * both lists from the store through UpdatePresentData. The lists are therefore replaced as a
 * whole, not edited, and a failed call leaves them as they were. The selected tab lives here too,
 * so it outlasts the dialog.
 */
#include "app/home/present/PresentBoxModel.h"

#include <utility>

#include "app/common/state/RuntimeData.h"
#include "app/master/MasterManager.h"
#include "platform/core/Debug.h"

namespace {

constexpr std::int32_t StateUnreceived = 0;
constexpr std::int32_t StateReceived = 1;

PresentBoxModel::PresentList ToPresentData(const UserDeliveryItemCollection& collection, std::int32_t state) {
    const MasterText& texts = MasterManager::Instance().Text();
    PresentBoxModel::PresentList list;
    for (const auto& entry : collection.GetUserDeliveryItemList(state)) {
        auto present = std::make_shared<PresentData>();
        present->PresentType = PresentType::Item;
        present->ItemId = entry->ItemId;
        present->ItemsCount = entry->ItemCount;
        // The id of the delivery entry, not of the item: two presents of the same item differ
        // here, and this is the id a receipt sends.
        present->PresentId = entry->Id;
        present->Reason = texts.GetReasonMsg(entry->ReasonId).Value();
        // The presenter shows this as the deadline of a waiting entry and as the receipt time of a
        // received one.
        present->DateTime = entry->StateChangedAt;
        list.push_back(std::move(present));
    }
    return list;
}

}  // namespace

PresentBoxModel::PresentBoxModel() : _presentBoxAPI(std::make_shared<PresentBoxAPI>()) {}

Tasks::Task<void> PresentBoxModel::InitializeTask() {
    Engine::Ref<PresentBoxModel> self(this);
    const bool items = co_await GetDeliveryItems();
    if (!self) co_return;
    if (!items) Sys::Debug::Log("GetDeliveryItems失敗");
    // Runs even when the first fetch failed, so the history can load without the waiting list.
    const bool logs = co_await GetDeliveryItemLogs();
    if (!self) co_return;
    if (!logs) Sys::Debug::Log("GetDeliveryItemLogs失敗");
    Sys::Debug::Log("初期化完了");
    PresentBoxType = ::PresentBoxType::Unreceived;
}

Tasks::Task<bool> PresentBoxModel::GetDeliveryItems() {
    Engine::Ref<PresentBoxModel> self(this);
    // A copy held by the coroutine keeps the wrapper alive through the await, even if the model
    // and its own pointer are gone by then.
    const std::shared_ptr<PresentBoxAPI> api = _presentBoxAPI;
    std::vector<std::int32_t> allCategories;
    const bool fetched = co_await api->GetDeliveryItems(0, std::move(allCategories));
    // The answer is false here even if the fetch worked, because no list was rebuilt.
    if (!self) co_return false;
    if (fetched) UpdatePresentData();
    co_return fetched;
}

Tasks::Task<bool> PresentBoxModel::GetDeliveryItemLogs() {
    Engine::Ref<PresentBoxModel> self(this);
    const std::shared_ptr<PresentBoxAPI> api = _presentBoxAPI;
    std::vector<std::int32_t> allCategories;
    const bool fetched = co_await api->GetDeliveryItemLogs(0, std::move(allCategories));
    if (!self) co_return false;
    if (fetched) UpdatePresentData();
    co_return fetched;
}

Tasks::Task<bool> PresentBoxModel::ReceiveDeliveryItems(std::vector<std::int32_t> ids) {
    Engine::Ref<PresentBoxModel> self(this);
    const std::shared_ptr<PresentBoxAPI> api = _presentBoxAPI;
    const bool received = co_await api->ReceiveDeliveryItems(std::move(ids));
    if (!self) co_return false;
    if (!received) {
        Sys::Debug::Log("ReceiveDeliveryItems失敗");
        co_return false;
    }
    RuntimeData& store = RuntimeData::Instance();
    // Recalculated before the lists are rebuilt, and skipped outside an event.
    if (store.Event.IsEventDuring()) store.UserEvent.CalcBuffRate(store.EventBuffs.Data());
    UpdatePresentData();
    co_return true;
}

void PresentBoxModel::UpdatePresentData() {
    RuntimeData& store = RuntimeData::Instance();
    // Creates new PresentData objects. Callers that hold pointers from the old lists keep valid
    // entries, but those are no longer the ones in the list.
    PresentDataList = ToPresentData(store.UserDeliveryItems, StateUnreceived);
    ReceivedPresentDataList = ToPresentData(store.UserDeliveryLogs, StateReceived);
}

std::shared_ptr<PresentData> PresentBoxModel::GetPresentData(std::int32_t presentId) const {
    // Searches the waiting list alone, so the id of a present already moved to the history gives
    // null.
    for (const auto& present : PresentDataList)
        if (present && present->PresentId == presentId) return present;
    return nullptr;
}
