/*
 * Sends the news calls through the shared Api client; four paths share two answer types, one for
 * the calls without a body and one for the read calls.
 */
#include "Server/Endpoints/NewsEndpoints.h"

#include "framework/network/Api.h"

namespace Server::News {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetNewsLogoutResponse>> NewsGetNewsLogoutPost() {
    return Api::Post<GetNewsLogoutResponse>("/news/get_news_logout");
}

Tasks::Task<ApiResponse<GetNewsLogoutResponse>> NewsNewsDisplayLogoutPost() {
    return Api::Post<GetNewsLogoutResponse>("/news/news_display_logout");
}

Tasks::Task<ApiResponse<ReadNewsResponse>> NewsReadNewsLogoutPost(const ReadNewsLogoutRequest& request) {
    // Differs from NewsReadNewsPost in path and request type only; a change to ReadNewsResponse
    // reaches both.
    return Api::Post<ReadNewsLogoutRequest, ReadNewsResponse>("/news/read_news_logout", request);
}

Tasks::Task<ApiResponse<ReadNewsResponse>> NewsReadNewsPost(const ReadNewsRequest& request) {
    return Api::Post<ReadNewsRequest, ReadNewsResponse>("/news/read_news", request);
}

}  // namespace Server::News
