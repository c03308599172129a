/*
 * Carries the present box between JSON and plain structs. Contents and history are asked for by
 * page and category through two requests with the same fields, and both come back as pages of
 * UserDeliveryItem. Receiving sends a list of delivery ids and returns the deliveries together
 * with the user, item and music records.
 */
#pragma once
// Present box deliveries, requests and answers.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// One delivery of an item to the user.
struct UserDeliveryItem : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t ReasonId = 0;
    std::int32_t ReasonValue = 0;
    // A plain int32, unlike the DateTime members below, so it cannot be compared with them
    // directly.
    std::int32_t Expire = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemCount = 0;
    std::int32_t State = 0;
    // Empty is possible here, while CreatedDate always holds a value.
    std::optional<Sys::DateTime> StateChangedAt;
    Sys::DateTime CreatedDate;
};
JSON_FORMATTER(UserDeliveryItem,
    ("id", Id),
    ("user_id", UserId),
    ("reason_id", ReasonId),
    ("reason_value", ReasonValue),
    ("expire", Expire),
    ("item_id", ItemId),
    ("item_count", ItemCount),
    ("state", State),
    ("state_changed_at", StateChangedAt),
    ("created_date", CreatedDate))

// The body of "/item/get_delivery_items" (the present box's contents).
struct GetDeliveryItemsRequest : Orvane::Network::ApiModel {
    std::int32_t Page = 0;
    // Null by default, which is not the same as an empty list. A sender that wants to filter must
    // create the vector first.
    std::shared_ptr<std::vector<std::int32_t>> Categories;
};
JSON_FORMATTER(GetDeliveryItemsRequest,
    ("page", Page),
    ("categories", Categories))

// The body of "/item/get_delivery_item_logs" (the present box's history).
struct GetDeliveryItemLogsRequest : Orvane::Network::ApiModel {
    std::int32_t Page = 0;
    std::shared_ptr<std::vector<std::int32_t>> Categories;
};
JSON_FORMATTER(GetDeliveryItemLogsRequest,
    ("page", Page),
    ("categories", Categories))

// The answer of both "/item/get_delivery_items" and "/item/get_delivery_item_logs".
struct GetDeliveryItemsResponse : Orvane::Network::ApiModel {
    // Separate from the size of the list below: nothing here ties the two, so do not use one in
    // place of the other.
    std::int32_t MaxCount = 0;
    std::int32_t MaxPage = 0;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserDeliveryItem>>> UserDeliveryItems;
};
JSON_FORMATTER(GetDeliveryItemsResponse,
    ("max_count", MaxCount),
    ("max_page", MaxPage),
    ("user_delivery_items", UserDeliveryItems))

// The body of "/item/receive_delivery_items".
struct ReceiveDeliveryItemsRequest : Orvane::Network::ApiModel {
    // Holds UserDeliveryItem ids, not item ids; two deliveries of the same item are separate
    // records with their own Id.
    std::shared_ptr<std::vector<std::int32_t>> Ids;
};
JSON_FORMATTER(ReceiveDeliveryItemsRequest,
    ("ids", Ids))

// The answer of "/item/receive_delivery_items".
struct ReceiveDeliveryItemsResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::User> User;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserItem>>> UserItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserLevelItem>>> UserLevelItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMusic>>> UserMusics;
    // Takes the place that UserMissions has in ReceiveMissionRewardsResponse; the other members
    // and keys are the same in both answers.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserDeliveryItem>>> UserDeliveryItems;
    std::int32_t ChangeCount = 0;
};
JSON_FORMATTER(ReceiveDeliveryItemsResponse,
    ("user", User),
    ("user_items", UserItems),
    ("user_level_items", UserLevelItems),
    ("user_musics", UserMusics),
    ("user_delivery_items", UserDeliveryItems),
    ("change_count", ChangeCount))

}  // namespace Server::Models
