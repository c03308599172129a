#pragma once
// The endpoint stubs of the "event" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Event {

using Orvane::Network::ApiResponse;

// "/event/get_event_data"
Tasks::Task<ApiResponse<Models::GetEventDataResponse>> EventGetEventDataPost();
// "/event/receive_event_reward"
Tasks::Task<ApiResponse<Models::ReceiveEventRewardResponse>> EventReceiveEventRewardPost(const Models::ReceiveEventRewardRequest& request);

}  // namespace Server::Event
