#pragma once
// The endpoint stubs of the "news" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::News {

using Orvane::Network::ApiResponse;

// "/news/get_news_logout"
Tasks::Task<ApiResponse<Models::GetNewsLogoutResponse>> NewsGetNewsLogoutPost();
// "/news/news_display_logout"
Tasks::Task<ApiResponse<Models::GetNewsLogoutResponse>> NewsNewsDisplayLogoutPost();
// "/news/read_news_logout"
Tasks::Task<ApiResponse<Models::ReadNewsResponse>> NewsReadNewsLogoutPost(const Models::ReadNewsLogoutRequest& request);
// "/news/read_news"
Tasks::Task<ApiResponse<Models::ReadNewsResponse>> NewsReadNewsPost(const Models::ReadNewsRequest& request);

}  // namespace Server::News
