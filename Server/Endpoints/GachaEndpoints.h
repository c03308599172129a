#pragma once
// The endpoint stubs of the "gacha" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Gacha {

using Orvane::Network::ApiResponse;

// "/gacha/get_gachas"
Tasks::Task<ApiResponse<Models::GetGachasResponse>> GachaGetGachasPost();
// "/gacha/play_gacha"
Tasks::Task<ApiResponse<Models::PlayGachaResponse>> GachaPlayGachaPost(const Models::PlayGachaRequest& request);
// "/gacha/get_gacha_emission_rate"
Tasks::Task<ApiResponse<Models::GetGachaEmissionRateResponse>> GachaGetGachaEmissionRatePost(const Models::GetGachaEmissionRateRequest& request);
// "/gacha/get_gacha_logs"
Tasks::Task<ApiResponse<Models::GetGachaLogsResponse>> GachaGetGachaLogsPost(const Models::GetGachaLogsRequest& request);

}  // namespace Server::Gacha
