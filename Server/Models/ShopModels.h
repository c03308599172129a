#pragma once
// Shop exchange listings, requests and answers.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// One listing of the exchange.
struct ShopListObject : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t ShopId = 0;
    Sys::NullableString TextKey;
    Sys::NullableString DescKey;
    std::int32_t GroupId = 0;
    std::int32_t ItemId = 0;
    std::int32_t CostType = 0;
    std::int32_t CostItem = 0;
    std::int32_t CostValue = 0;
    std::int32_t SortId = 0;
    std::int32_t MaxStock = 0;
    std::int32_t ResetType = 0;
    Sys::NullableString IconName;
    std::optional<std::int32_t> BuyCount;
};
JSON_FORMATTER(ShopListObject,
    ("id", Id),
    ("shop_id", ShopId),
    ("text_key", TextKey),
    ("desc_key", DescKey),
    ("group_id", GroupId),
    ("item_id", ItemId),
    ("cost_type", CostType),
    ("cost_item", CostItem),
    ("cost_value", CostValue),
    ("sort_id", SortId),
    ("max_stock", MaxStock),
    ("reset_type", ResetType),
    ("icon_name", IconName),
    ("buy_count", BuyCount))

// The body of "/shop/buy_change_item".
struct BuyChangeItemRequest : Orvane::Network::ApiModel {
    std::optional<std::int32_t> ShopId;
    std::optional<std::int32_t> ShopItemSetId;
    std::optional<std::int32_t> BuyNum;
};
JSON_FORMATTER(BuyChangeItemRequest,
    ("shop_id", ShopId),
    ("shop_item_set_id", ShopItemSetId),
    ("buy_num", BuyNum))

// The answer of "/shop/buy_change_item": the user's holdings after the exchange.
struct BuyChangeItemResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserItem>>> UserItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserLevelItem>>> UserLevelItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMusic>>> UserMusics;
};
JSON_FORMATTER(BuyChangeItemResponse,
    ("user_items", UserItems),
    ("user_level_items", UserLevelItems),
    ("user_musics", UserMusics))

// The answer of "/shop/get_change_item_list".
struct GetChangeItemListResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::ShopListObject>>> ShopItemList;
};
JSON_FORMATTER(GetChangeItemListResponse,
    ("shop_item_list", ShopItemList))

// A listing list that no endpoint carries; its key is the exchange list's.
struct GetShopItemListResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::ShopListObject>>> ShopItemList;
};
JSON_FORMATTER(GetShopItemListResponse,
    ("shop_item_list", ShopItemList))

// A shop item record that no endpoint carries.
struct ShopItem : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t GroupId = 0;
    std::int32_t ItemId = 0;
    std::int32_t Val = 0;
};
JSON_FORMATTER(ShopItem,
    ("id", Id),
    ("group_id", GroupId),
    ("item_id", ItemId),
    ("val", Val))

}  // namespace Server::Models
