/*
 * Posts the app calls through `Api` and returns their tasks unawaited; three of them yield a
 * response model, while the master data call yields a stream.
 */
#include "Server/Endpoints/AppEndpoints.h"

#include "framework/network/Api.h"

namespace Server::App {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetServerInfoResponse>> AppGetServerInfoPost(const GetServerInfoRequest& request) {
    return Api::Post<GetServerInfoRequest, GetServerInfoResponse>("/app/get_server_info", request);
}

Tasks::Task<ApiResponse<MakeSessionResponse>> AppMakeSessionPost() {
    return Api::Post<MakeSessionResponse>("/app/make_session");
}

Tasks::Task<ApiResponse<CheckMaintenanceStateResponse>> AppCheckMaintenanceStatePost() {
    return Api::Post<CheckMaintenanceStateResponse>("/app/check_maintenance_state");
}

Tasks::Task<ApiResponse<Sys::Stream>> AppGetMasterDataPost(std::string savePath) {
    // `savePath` is this function's own copy, so it can be moved on without copying the string
    // again.
    return Api::PostBinaryRequest("/app/get_master_data", std::move(savePath));
}

}  // namespace Server::App
