/*
 * Describes the JSON exchanged around a rewarded ad. A view start posts the placement id and gets
 * a log record back; the claim then posts the placement id with a state and a choice, and its
 * answer returns the user's records. Each struct is followed by a JSON_FORMATTER list that pairs
 * its members with snake_case keys, so a member and its pair have to change together.
 */
#pragma once
// Rewarded-ad claims, view records and view logs.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// The body of "/advertisement/receive_ad_reward".
struct ReceiveAdRewardRequest : Orvane::Network::ApiModel {
    // The claim names the placement, not the Id of the log record that the view start returned.
    std::int32_t AdvertisementId = 0;
    std::int32_t State = 0;
    std::int32_t ChooseIndex = 0;
};
JSON_FORMATTER(ReceiveAdRewardRequest,
    ("advertisement_id", AdvertisementId),
    ("state", State),
    ("choose_index", ChooseIndex))

// The answer of "/advertisement/receive_ad_reward".
struct ReceiveAdRewardResponse : Orvane::Network::ApiModel {
    // The full qualification is needed because the member has the same name as its type; a plain
    // User in this declaration would clash with the member. The pointer is null until filled, so
    // test it before use.
    std::shared_ptr<::Server::Models::User> User;
    std::shared_ptr<::Server::Models::UserHome> UserHome;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserItem>>> UserItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserSkill>>> UserSkills;
    // UserAdvertisement is defined further down; shared_ptr and vector can name it here because a
    // pointer to an incomplete type is allowed.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserAdvertisement>>> UserAdvertisements;
    std::shared_ptr<::Server::Models::UserPassport> UserPassport;
};
JSON_FORMATTER(ReceiveAdRewardResponse,
    ("user", User),
    ("user_home", UserHome),
    ("user_items", UserItems),
    ("user_skills", UserSkills),
    ("user_advertisements", UserAdvertisements),
    ("user_passport", UserPassport))

// The user's view record of one ad placement.
struct UserAdvertisement : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t AdvertisementId = 0;
    std::int32_t ViewCount = 0;
    // An empty optional means that no time is held, which differs from a default DateTime; check
    // it before reading the value.
    std::optional<Sys::DateTime> NextViewableAt;
};
JSON_FORMATTER(UserAdvertisement,
    ("id", Id),
    ("user_id", UserId),
    ("advertisement_id", AdvertisementId),
    ("view_count", ViewCount),
    ("next_viewable_at", NextViewableAt))

// The body of "/advertisement/ad_view_start".
struct AdViewStartRequest : Orvane::Network::ApiModel {
    std::int32_t AdvertisementId = 0;
};
JSON_FORMATTER(AdViewStartRequest,
    ("advertisement_id", AdvertisementId))

// The answer of "/advertisement/ad_view_start".
struct AdViewStartResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserAdvertisementLog> UserAdvertisementLog;
};
JSON_FORMATTER(AdViewStartResponse,
    ("user_advertisement_log", UserAdvertisementLog))

// The server's log record of one ad view.
struct UserAdvertisementLog : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t AdvertisementId = 0;
    // 64-bit, unlike the claim's state.
    std::int64_t State = 0;
    // Start and receipt are separately optional, so a record can hold a start time without a
    // receive time.
    std::optional<Sys::DateTime> ViewStartAt;
    std::optional<Sys::DateTime> ReceiveAt;
};
JSON_FORMATTER(UserAdvertisementLog,
    ("id", Id),
    ("user_id", UserId),
    ("advertisement_id", AdvertisementId),
    ("state", State),
    ("view_start_at", ViewStartAt),
    ("receive_at", ReceiveAt))

}  // namespace Server::Models
