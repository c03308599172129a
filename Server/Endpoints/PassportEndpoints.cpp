/*
 * Issues the passport calls through the shared Api client and returns its tasks; only the reward
 * claim sends a model, the others are told apart by path alone.
 */
#include "Server/Endpoints/PassportEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Passport {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetPassportDataResponse>> PassportGetPassportDataPost() {
    return Api::Post<GetPassportDataResponse>("/passport/get_passport_data");
}

Tasks::Task<ApiResponse<ReceivePassportRewardResponse>> PassportReceivePassportRewardPost(const ReceivePassportRewardRequest& request) {
    return Api::Post<ReceivePassportRewardRequest, ReceivePassportRewardResponse>("/passport/receive_passport_reward", request);
}

Tasks::Task<ApiResponse<UsePassportTiketResponse>> PassportUsePassportTiketPost() {
    // The path is spelled "tiket", and so are the function and its answer type. The string is part
    // of the address, so another spelling would request a different path.
    return Api::Post<UsePassportTiketResponse>("/passport/use_passport_tiket");
}

Tasks::Task<ApiResponse<ChargePassportPointResponse>> PassportChargePassportPointPost() {
    return Api::Post<ChargePassportPointResponse>("/passport/charge_passport_point");
}

}  // namespace Server::Passport
