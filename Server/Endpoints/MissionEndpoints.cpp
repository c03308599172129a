/*
 * Routes the mission calls through the shared Api client and returns its tasks unawaited; listing
 * and achieving missions share one answer type.
 */
#include "Server/Endpoints/MissionEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Mission {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetUserMissionsResponse>> MissionGetUserMissionsPost() {
    return Api::Post<GetUserMissionsResponse>("/mission/get_user_missions");
}

Tasks::Task<ApiResponse<GetUserMissionsResponse>> MissionAchieveMissionPost(const AchieveMissionRequest& request) {
    // Answers with GetUserMissionsResponse, as the listing call does, so a caller can handle both
    // answers with the same code.
    return Api::Post<AchieveMissionRequest, GetUserMissionsResponse>("/mission/achieve_mission", request);
}

Tasks::Task<ApiResponse<ReceiveMissionRewardsResponse>> MissionReceiveMissionRewardsPost(const ReceiveMissionRewardsRequest& request) {
    return Api::Post<ReceiveMissionRewardsRequest, ReceiveMissionRewardsResponse>("/mission/receive_mission_rewards", request);
}

}  // namespace Server::Mission
