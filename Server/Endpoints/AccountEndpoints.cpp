/*
 * Forwards the account calls to `Api::Post`, whose template arguments fix the request model and
 * the model of the reply. The task it returns is handed straight back, without being awaited or
 * its outcome examined, so handling a failed response falls to the caller. No state is kept here
 * between calls.
 */
#include "Server/Endpoints/AccountEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Account {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<SignUpResponse>> AccountSignUpPost(const SignUpRequest& request) {
    return Api::Post<SignUpRequest, SignUpResponse>("/account/sign_up", request);
}

Tasks::Task<ApiResponse<LoginResponse>> AccountLoginPost(const LoginRequest& request) {
    return Api::Post<LoginRequest, LoginResponse>("/account/login", request);
}

Tasks::Task<ApiResponse<TakeOverDataResponse>> AccountTakeOverDataPost(const TakeOverDataRequest& request) {
    return Api::Post<TakeOverDataRequest, TakeOverDataResponse>("/account/take_over_data", request);
}

Tasks::Task<ApiResponse<GetTakeOverCodeResponse>> AccountGetTakeOverCodePost() {
    // With no request to send, the single template argument is the response type, not the request
    // type.
    return Api::Post<GetTakeOverCodeResponse>("/account/get_take_over_code");
}

Tasks::Task<ApiResponse<SetTakeOverPasswordResponse>> AccountSetTakeOverPasswordPost(const SetTakeOverPasswordRequest& request) {
    return Api::Post<SetTakeOverPasswordRequest, SetTakeOverPasswordResponse>("/account/set_take_over_password", request);
}

Tasks::Task<ApiResponse<ConnectExtAccountResponse>> AccountConnectExtAccountPost(const ConnectExtAccountRequest& request) {
    return Api::Post<ConnectExtAccountRequest, ConnectExtAccountResponse>("/account/connect_ext_account", request);
}

Tasks::Task<ApiResponse<ConnectExtAccountResponse>> AccountDisconnectExtAccountPost(const DisconnectExtAccountRequest& request) {
    // The reply type is `ConnectExtAccountResponse`, as for connecting and listing, so one handler
    // can take the result of all three calls.
    return Api::Post<DisconnectExtAccountRequest, ConnectExtAccountResponse>("/account/disconnect_ext_account", request);
}

Tasks::Task<ApiResponse<ConnectExtAccountResponse>> AccountGetConnectExtAccountListPost() {
    return Api::Post<ConnectExtAccountResponse>("/account/get_connect_ext_account_list");
}

}  // namespace Server::Account
