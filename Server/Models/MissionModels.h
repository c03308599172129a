/*
 * Carries mission progress and reward claims between JSON and plain structs. UserMission is the
 * shared record: listing missions, reporting progress and claiming rewards all answer with a list
 * of it. A report names one mission and a value, while a claim takes a list of ids and also brings
 * back the user, item and music records.
 */
#pragma once
// Mission records, requests and answers.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// One mission of the signed-in user.
struct UserMission : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t MissionId = 0;
    std::int32_t State = 0;
    std::int32_t ConditionalCount = 0;
    std::int32_t AchievedTimes = 0;
    std::optional<Sys::DateTime> LastAchievedAt;
    // Empty differs from a total of 0, so test it before using the number.
    std::optional<std::int32_t> TotalCount;
};
JSON_FORMATTER(UserMission,
    ("id", Id),
    ("user_id", UserId),
    ("mission_id", MissionId),
    ("state", State),
    ("conditional_count", ConditionalCount),
    ("achieved_times", AchievedTimes),
    ("last_achieved_at", LastAchievedAt),
    ("total_count", TotalCount))

// Body of "/mission/achieve_mission".
struct AchieveMissionRequest : Orvane::Network::ApiModel {
    std::int32_t MissionId = 0;
    std::int32_t Value = 0;
};
JSON_FORMATTER(AchieveMissionRequest,
    ("mission_id", MissionId),
    ("value", Value))

// Answer of "/mission/get_user_missions" and of "/mission/achieve_mission".
struct GetUserMissionsResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMission>>> UserMissions;
};
JSON_FORMATTER(GetUserMissionsResponse,
    ("user_missions", UserMissions))

// Body of "/mission/receive_mission_rewards".
struct ReceiveMissionRewardsRequest : Orvane::Network::ApiModel {
    // Null until the sender creates the vector; adding an id before that would dereference a null
    // pointer. The ids are held by value, unlike the record lists, which hold pointers.
    std::shared_ptr<std::vector<std::int32_t>> MissionIds;
};
JSON_FORMATTER(ReceiveMissionRewardsRequest,
    ("mission_ids", MissionIds))

// Answer of "/mission/receive_mission_rewards".
struct ReceiveMissionRewardsResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::User> User;
    // The item, level item and music lists use the same types and keys as GetHomeInfoResponse, so
    // the same merging code can serve both answers.
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserItem>>> UserItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserLevelItem>>> UserLevelItems;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMusic>>> UserMusics;
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMission>>> UserMissions;
    std::int32_t ChangeCount = 0;
};
JSON_FORMATTER(ReceiveMissionRewardsResponse,
    ("user", User),
    ("user_items", UserItems),
    ("user_level_items", UserLevelItems),
    ("user_musics", UserMusics),
    ("user_missions", UserMissions),
    ("change_count", ChangeCount))

}  // namespace Server::Models
