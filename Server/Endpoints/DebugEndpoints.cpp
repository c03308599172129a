/*
 * Forwards the item grant to the shared Api client and hands its task straight back, so the caller
 * awaits the answer.
 */
#include "Server/Endpoints/DebugEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Debug {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<AddItemResponse>> DebugAddItemPost(const AddItemRequest& request) {
    return Api::Post<AddItemRequest, AddItemResponse>("/debug/add_item", request);
}

}  // namespace Server::Debug
