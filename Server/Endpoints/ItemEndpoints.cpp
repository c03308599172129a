/*
 * Passes delivery item requests to the shared Api client and returns its tasks; the two listing
 * calls differ in request type and path but share one answer type.
 */
#include "Server/Endpoints/ItemEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Item {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetDeliveryItemsResponse>> ItemGetDeliveryItemLogsPost(const GetDeliveryItemLogsRequest& request) {
    // The answer has the same type as that of ItemGetDeliveryItemsPost, so the type alone does not
    // tell a caller which list it holds.
    return Api::Post<GetDeliveryItemLogsRequest, GetDeliveryItemsResponse>("/item/get_delivery_item_logs", request);
}

Tasks::Task<ApiResponse<GetDeliveryItemsResponse>> ItemGetDeliveryItemsPost(const GetDeliveryItemsRequest& request) {
    return Api::Post<GetDeliveryItemsRequest, GetDeliveryItemsResponse>("/item/get_delivery_items", request);
}

Tasks::Task<ApiResponse<ReceiveDeliveryItemsResponse>> ItemReceiveDeliveryItemsPost(const ReceiveDeliveryItemsRequest& request) {
    return Api::Post<ReceiveDeliveryItemsRequest, ReceiveDeliveryItemsResponse>("/item/receive_delivery_items", request);
}

}  // namespace Server::Item
