/*
 * Fetches the exchange's listings and carries out one exchange at a time. The listings are
 * replaced on every answer without an error, whereas an exchange replaces just those holdings its
 * answer contains.
 */
#include "app/api/ShopAPI.h"

#include "Server/Endpoints/ShopEndpoints.h"
#include "app/common/state/RuntimeData.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

Tasks::Task<bool> ShopAPI::GetTradeItemList() {
    std::function<Tasks::Task<ApiResponse<GetChangeItemListResponse>>()> stub = Server::Shop::ShopGetChangeItemListPost;
    auto response = co_await Post<GetChangeItemListResponse>(std::move(stub), "ShopGetChangeItemListPost");
    if (response.Error) co_return false;
    // No guard here, unlike in BuyTradeItem: an answer without a payload passes null to the
    // listings store.
    RuntimeData::Instance().ShopItems.SetData(response.Data ? response.Data->ShopItemList : nullptr);
    co_return true;
}

Tasks::Task<bool> ShopAPI::BuyTradeItem(int shopId, int shopItemSetId, int buyNum) {
    BuyChangeItemRequest request;
    request.ShopId = shopId;
    request.ShopItemSetId = shopItemSetId;
    request.BuyNum = buyNum;
    auto response = co_await Post<BuyChangeItemRequest, BuyChangeItemResponse>(Server::Shop::ShopBuyChangeItemPost,
                                                                               request, "ShopBuyChangeItemPost");
    if (response.Error) co_return false;
    // The exchange counts as done even without a payload; the holdings then keep their values from
    // before it.
    if (!response.Data) co_return true;
    auto& store = RuntimeData::Instance();
    // Each list is the user's whole list of its kind; a list the answer lacks keeps the held one.
    const auto& data = *response.Data;
    // Each list is tested alone: an answer with items only replaces the items and leaves levelled
    // items and songs as held.
    if (data.UserItems) store.UserItems.SetData(data.UserItems);
    if (data.UserLevelItems) store.UserLevelItems.SetData(data.UserLevelItems);
    if (data.UserMusics) store.UserMusics.SetData(data.UserMusics);
    co_return true;
}
