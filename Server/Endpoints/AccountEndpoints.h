#pragma once
// The endpoint stubs of the "account" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Account {

using Orvane::Network::ApiResponse;

// "/account/sign_up"
Tasks::Task<ApiResponse<Models::SignUpResponse>> AccountSignUpPost(const Models::SignUpRequest& request);
// "/account/login"
Tasks::Task<ApiResponse<Models::LoginResponse>> AccountLoginPost(const Models::LoginRequest& request);
// "/account/take_over_data"
Tasks::Task<ApiResponse<Models::TakeOverDataResponse>> AccountTakeOverDataPost(const Models::TakeOverDataRequest& request);
// "/account/get_take_over_code"
Tasks::Task<ApiResponse<Models::GetTakeOverCodeResponse>> AccountGetTakeOverCodePost();
// "/account/set_take_over_password"
Tasks::Task<ApiResponse<Models::SetTakeOverPasswordResponse>> AccountSetTakeOverPasswordPost(const Models::SetTakeOverPasswordRequest& request);
// "/account/connect_ext_account"
Tasks::Task<ApiResponse<Models::ConnectExtAccountResponse>> AccountConnectExtAccountPost(const Models::ConnectExtAccountRequest& request);
// "/account/disconnect_ext_account"
Tasks::Task<ApiResponse<Models::ConnectExtAccountResponse>> AccountDisconnectExtAccountPost(const Models::DisconnectExtAccountRequest& request);
// "/account/get_connect_ext_account_list"
Tasks::Task<ApiResponse<Models::ConnectExtAccountResponse>> AccountGetConnectExtAccountListPost();

}  // namespace Server::Account
