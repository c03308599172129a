/*
 * Passes both advertisement requests on to `Api::Post` and returns its task directly, leaving the
 * `ApiResponse` for the caller to inspect.
 */
#include "Server/Endpoints/AdvertisementEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Advertisement {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<ReceiveAdRewardResponse>> AdvertisementReceiveAdRewardPost(const ReceiveAdRewardRequest& request) {
    return Api::Post<ReceiveAdRewardRequest, ReceiveAdRewardResponse>("/advertisement/receive_ad_reward", request);
}

Tasks::Task<ApiResponse<AdViewStartResponse>> AdvertisementAdViewStartPost(const AdViewStartRequest& request) {
    // The request type comes first; the second argument is the type wrapped in the returned task.
    return Api::Post<AdViewStartRequest, AdViewStartResponse>("/advertisement/ad_view_start", request);
}

}  // namespace Server::Advertisement
