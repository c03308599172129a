#pragma once
// The endpoint stubs of the "shop" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Shop {

using Orvane::Network::ApiResponse;

// "/shop/get_change_item_list"
Tasks::Task<ApiResponse<Models::GetChangeItemListResponse>> ShopGetChangeItemListPost();
// "/shop/buy_change_item"
Tasks::Task<ApiResponse<Models::BuyChangeItemResponse>> ShopBuyChangeItemPost(const Models::BuyChangeItemRequest& request);

}  // namespace Server::Shop
