#pragma once
// The endpoint stubs of the "advertisement" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Advertisement {

using Orvane::Network::ApiResponse;

// "/advertisement/receive_ad_reward"
Tasks::Task<ApiResponse<Models::ReceiveAdRewardResponse>> AdvertisementReceiveAdRewardPost(const Models::ReceiveAdRewardRequest& request);
// "/advertisement/ad_view_start"
Tasks::Task<ApiResponse<Models::AdViewStartResponse>> AdvertisementAdViewStartPost(const Models::AdViewStartRequest& request);

}  // namespace Server::Advertisement
