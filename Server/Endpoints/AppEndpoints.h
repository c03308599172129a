#pragma once
// The endpoint stubs of the "app" area: each posts its model (or no body) to its fixed path.

#include <string>
#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::App {

using Orvane::Network::ApiResponse;

// "/app/get_server_info"
Tasks::Task<ApiResponse<Models::GetServerInfoResponse>> AppGetServerInfoPost(const Models::GetServerInfoRequest& request);
// "/app/make_session"
Tasks::Task<ApiResponse<Models::MakeSessionResponse>> AppMakeSessionPost();
// "/app/check_maintenance_state"
Tasks::Task<ApiResponse<Models::CheckMaintenanceStateResponse>> AppCheckMaintenanceStatePost();
// "/app/get_master_data": the binary archive, kept in memory and written to savePath.
Tasks::Task<ApiResponse<Sys::Stream>> AppGetMasterDataPost(std::string savePath);

}  // namespace Server::App
