#pragma once
// The endpoint stubs of the "debug" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Debug {

using Orvane::Network::ApiResponse;

// "/debug/add_item"
Tasks::Task<ApiResponse<Models::AddItemResponse>> DebugAddItemPost(const Models::AddItemRequest& request);

}  // namespace Server::Debug
