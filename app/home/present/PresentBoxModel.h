#pragma once
// The present box's model: the waiting and the received entries, rebuilt from the runtime store (each list the
// store's entries of its state, latest time first, untimed ones last, at most 100), the tab shown (which stays
// for the life of the home scene), and the server steps through its own endpoint wrapper. A step whose answer
// comes after the model has gone changes nothing here.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/api/PresentBoxAPI.h"
#include "app/home/present/PresentBoxType.h"
#include "app/home/present/PresentData.h"
#include "framework/ModelBase.h"
#include "platform/tasks/Task.h"

class PresentBoxModel final : public Orvane::ModelBase {
public:
    using PresentList = std::vector<std::shared_ptr<PresentData>>;

    PresentBoxModel();

    PresentList PresentDataList;          // waiting
    PresentList ReceivedPresentDataList;  // received
    ::PresentBoxType PresentBoxType = ::PresentBoxType::Unreceived;

    // Both lists from the server (each success rebuilds the lists, each failure is logged and the start goes
    // on), then the waiting tab.
    Tasks::Task<void> InitializeTask();
    // Page 0 of the waiting entries, all categories; merged into the store by the wrapper, then the rebuild.
    Tasks::Task<bool> GetDeliveryItems();
    // Page 0 of the received entries, all categories; merged into the store by the wrapper, then the rebuild.
    Tasks::Task<bool> GetDeliveryItemLogs();
    // The receipt of these entries; on success the event's buff rate again while an event runs, and the rebuild.
    Tasks::Task<bool> ReceiveDeliveryItems(std::vector<std::int32_t> ids);
    void UpdatePresentData();
    // The waiting entry with that id, or none.
    std::shared_ptr<PresentData> GetPresentData(std::int32_t presentId) const;

private:
    std::shared_ptr<PresentBoxAPI> _presentBoxAPI;
};
