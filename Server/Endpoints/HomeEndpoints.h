#pragma once
// The endpoint stubs of the "home" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Home {

using Orvane::Network::ApiResponse;

// "/home/get_home_info"
Tasks::Task<ApiResponse<Models::GetHomeInfoResponse>> HomeGetHomeInfoPost();
// "/home/get_outgame_heart"
Tasks::Task<ApiResponse<Models::GetOutgameHeartResponse>> HomeGetOutgameHeartPost();
// "/home/level_up"
Tasks::Task<ApiResponse<Models::LevelUpResponse>> HomeLevelUpPost(const Models::LevelUpRequest& request);
// "/home/set_layout"
Tasks::Task<ApiResponse<Models::SetLayoutResponse>> HomeSetLayoutPost(const Models::SetLayoutRequest& request);
// "/home/update_heart_count"
Tasks::Task<ApiResponse<Models::UpdateHeartCountResponse>> HomeUpdateHeartCountPost(const Models::UpdateHeartCountRequest& request);
// "/home/use_consumable_item"
Tasks::Task<ApiResponse<Models::UseConsumableItemResponse>> HomeUseConsumableItemPost(const Models::UseConsumableItemRequest& request);
// "/home/use_classmate_item"
Tasks::Task<ApiResponse<Models::UseClassmateResponse>> HomeUseClassmatePost(const Models::UseClassmateRequest& request);
// "/home/use_skill"
Tasks::Task<ApiResponse<Models::UseSkillResponse>> HomeUseSkillPost(const Models::UseSkillRequest& request);

}  // namespace Server::Home
