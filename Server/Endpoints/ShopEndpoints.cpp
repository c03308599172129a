/*
 * Hands the shop calls to the shared Api client and returns its tasks unawaited; the list needs no
 * body, while a purchase sends its request model.
 */
#include "Server/Endpoints/ShopEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Shop {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetChangeItemListResponse>> ShopGetChangeItemListPost() {
    return Api::Post<GetChangeItemListResponse>("/shop/get_change_item_list");
}

Tasks::Task<ApiResponse<BuyChangeItemResponse>> ShopBuyChangeItemPost(const BuyChangeItemRequest& request) {
    return Api::Post<BuyChangeItemRequest, BuyChangeItemResponse>("/shop/buy_change_item", request);
}

}  // namespace Server::Shop
