#pragma once
// The endpoint stubs of the "item" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Item {

using Orvane::Network::ApiResponse;

// "/item/get_delivery_item_logs"
Tasks::Task<ApiResponse<Models::GetDeliveryItemsResponse>> ItemGetDeliveryItemLogsPost(const Models::GetDeliveryItemLogsRequest& request);
// "/item/get_delivery_items"
Tasks::Task<ApiResponse<Models::GetDeliveryItemsResponse>> ItemGetDeliveryItemsPost(const Models::GetDeliveryItemsRequest& request);
// "/item/receive_delivery_items"
Tasks::Task<ApiResponse<Models::ReceiveDeliveryItemsResponse>> ItemReceiveDeliveryItemsPost(const Models::ReceiveDeliveryItemsRequest& request);

}  // namespace Server::Item
