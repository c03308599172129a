/*
 * Binds the event calls to their request and answer types, and gives the task from Api::Post back
 * to the caller unawaited.
 */
#include "Server/Endpoints/EventEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Event {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetEventDataResponse>> EventGetEventDataPost() {
    return Api::Post<GetEventDataResponse>("/event/get_event_data");
}

Tasks::Task<ApiResponse<ReceiveEventRewardResponse>> EventReceiveEventRewardPost(const ReceiveEventRewardRequest& request) {
    // The request type comes first in the template arguments, the answer type second.
    return Api::Post<ReceiveEventRewardRequest, ReceiveEventRewardResponse>("/event/receive_event_reward", request);
}

}  // namespace Server::Event
