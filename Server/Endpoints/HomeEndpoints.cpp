/*
 * Connects the home screen calls to the shared Api client. A call picks its path and model types
 * here, and the task that Api::Post starts from them goes back to the caller unchanged.
 */
#include "Server/Endpoints/HomeEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Home {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetHomeInfoResponse>> HomeGetHomeInfoPost() {
    return Api::Post<GetHomeInfoResponse>("/home/get_home_info");
}

Tasks::Task<ApiResponse<GetOutgameHeartResponse>> HomeGetOutgameHeartPost() {
    return Api::Post<GetOutgameHeartResponse>("/home/get_outgame_heart");
}

Tasks::Task<ApiResponse<LevelUpResponse>> HomeLevelUpPost(const LevelUpRequest& request) {
    // Both types are spelled out because the answer type appears in no argument, so the compiler
    // could not deduce it.
    return Api::Post<LevelUpRequest, LevelUpResponse>("/home/level_up", request);
}

Tasks::Task<ApiResponse<SetLayoutResponse>> HomeSetLayoutPost(const SetLayoutRequest& request) {
    return Api::Post<SetLayoutRequest, SetLayoutResponse>("/home/set_layout", request);
}

Tasks::Task<ApiResponse<UpdateHeartCountResponse>> HomeUpdateHeartCountPost(const UpdateHeartCountRequest& request) {
    return Api::Post<UpdateHeartCountRequest, UpdateHeartCountResponse>("/home/update_heart_count", request);
}

Tasks::Task<ApiResponse<UseConsumableItemResponse>> HomeUseConsumableItemPost(const UseConsumableItemRequest& request) {
    return Api::Post<UseConsumableItemRequest, UseConsumableItemResponse>("/home/use_consumable_item", request);
}

Tasks::Task<ApiResponse<UseClassmateResponse>> HomeUseClassmatePost(const UseClassmateRequest& request) {
    // The path ends in use_classmate_item, while the function and its models say only
    // UseClassmate. Keep the string as it is: a path rebuilt from the function name would reach a
    // different address.
    return Api::Post<UseClassmateRequest, UseClassmateResponse>("/home/use_classmate_item", request);
}

Tasks::Task<ApiResponse<UseSkillResponse>> HomeUseSkillPost(const UseSkillRequest& request) {
    return Api::Post<UseSkillRequest, UseSkillResponse>("/home/use_skill", request);
}

}  // namespace Server::Home
