#pragma once
// The endpoint stubs of the "passport" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Passport {

using Orvane::Network::ApiResponse;

// "/passport/get_passport_data"
Tasks::Task<ApiResponse<Models::GetPassportDataResponse>> PassportGetPassportDataPost();
// "/passport/receive_passport_reward"
Tasks::Task<ApiResponse<Models::ReceivePassportRewardResponse>> PassportReceivePassportRewardPost(const Models::ReceivePassportRewardRequest& request);
// "/passport/use_passport_tiket"
Tasks::Task<ApiResponse<Models::UsePassportTiketResponse>> PassportUsePassportTiketPost();
// "/passport/charge_passport_point"
Tasks::Task<ApiResponse<Models::ChargePassportPointResponse>> PassportChargePassportPointPost();

}  // namespace Server::Passport
