#pragma once
// The shop's exchange, where points are traded for items: the listings, and one exchange with the holdings that
// come back. Each gives true when the answer came back without error, after storing it.

#include <cstdint>

#include "framework/network/NetworkModelBase.h"

class ShopAPI : public Orvane::Network::NetworkModelBase {
public:
    // Replaces the held listings with the answer's.
    Tasks::Task<bool> GetTradeItemList();
    // Replaces the items, levelled items and songs with the answer's; the listings stay until the next fetch.
    Tasks::Task<bool> BuyTradeItem(int shopId, int shopItemSetId, int buyNum);
};
