/*
 * Ties the gacha paths to their model types and returns the task from Api::Post as it is, so
 * waiting for the answer and reading it stay with the caller.
 */
#include "Server/Endpoints/GachaEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Gacha {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetGachasResponse>> GachaGetGachasPost() {
    // With no body to send, the single template argument is the answer type and Post takes just
    // the path.
    return Api::Post<GetGachasResponse>("/gacha/get_gachas");
}

Tasks::Task<ApiResponse<PlayGachaResponse>> GachaPlayGachaPost(const PlayGachaRequest& request) {
    return Api::Post<PlayGachaRequest, PlayGachaResponse>("/gacha/play_gacha", request);
}

Tasks::Task<ApiResponse<GetGachaEmissionRateResponse>> GachaGetGachaEmissionRatePost(const GetGachaEmissionRateRequest& request) {
    return Api::Post<GetGachaEmissionRateRequest, GetGachaEmissionRateResponse>("/gacha/get_gacha_emission_rate", request);
}

Tasks::Task<ApiResponse<GetGachaLogsResponse>> GachaGetGachaLogsPost(const GetGachaLogsRequest& request) {
    return Api::Post<GetGachaLogsRequest, GetGachaLogsResponse>("/gacha/get_gacha_logs", request);
}

}  // namespace Server::Gacha
