/*
 * Defines the JSON for granting an item: an item id and a count go out, and the user's records
 * come back in the same model types that other answers use. The JSON_FORMATTER lists pair the
 * members with their keys.
 */
#pragma once
// Records of the developer item grant.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// Body of "/debug/add_item".
struct AddItemRequest : Orvane::Network::ApiModel {
    // Both fields start at 0, so a caller has to set the id and the count.
    std::int32_t ItemId = 0;
    std::int32_t Count = 0;
};
JSON_FORMATTER(AddItemRequest,
    ("item_id", ItemId),
    ("count", Count))

// Answer of "/debug/add_item", the user's state after the grant.
struct AddItemResponse : Orvane::Network::ApiModel {
    // The answer has separate places for items, level items, musics and skills; a null list was
    // not filled, while an empty one was filled with no entries.
    std::shared_ptr<::Server::Models::User> User;
    std::shared_ptr<::Server::Models::UserHome> UserHome;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserItem>>> UserItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserLevelItem>>> UserLevelItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMusic>>> UserMusics;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserSkill>>> UserSkills;
    std::shared_ptr<::Server::Models::UserEvent> UserEvent;
};
JSON_FORMATTER(AddItemResponse,
    ("user", User),
    ("user_home", UserHome),
    ("user_items", UserItems),
    ("user_level_items", UserLevelItems),
    ("user_musics", UserMusics),
    ("user_skills", UserSkills),
    ("user_event", UserEvent))

}  // namespace Server::Models
