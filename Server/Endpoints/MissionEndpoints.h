#pragma once
// The endpoint stubs of the "mission" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Mission {

using Orvane::Network::ApiResponse;

// "/mission/get_user_missions"
Tasks::Task<ApiResponse<Models::GetUserMissionsResponse>> MissionGetUserMissionsPost();
// "/mission/achieve_mission"
Tasks::Task<ApiResponse<Models::GetUserMissionsResponse>> MissionAchieveMissionPost(const Models::AchieveMissionRequest& request);
// "/mission/receive_mission_rewards"
Tasks::Task<ApiResponse<Models::ReceiveMissionRewardsResponse>> MissionReceiveMissionRewardsPost(const Models::ReceiveMissionRewardsRequest& request);

}  // namespace Server::Mission
