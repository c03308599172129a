#pragma once
// The present box: its contents (deliveries waiting to be received), its history, and the receipt of deliveries
// into the holdings.

#include <cstdint>
#include <vector>

#include "framework/network/NetworkModelBase.h"

class PresentBoxAPI : public Orvane::Network::NetworkModelBase {
public:
    // Merges the page into RuntimeData::UserDeliveryItems.
    Tasks::Task<bool> GetDeliveryItems(std::int32_t page, std::vector<std::int32_t> categories);
    // Merges the page into RuntimeData::UserDeliveryLogs.
    Tasks::Task<bool> GetDeliveryItemLogs(std::int32_t page, std::vector<std::int32_t> categories);
    // Stores the user, merges the holdings, replaces the contents and sets their ChangeCount; the history stays.
    Tasks::Task<bool> ReceiveDeliveryItems(std::vector<std::int32_t> ids);
};
