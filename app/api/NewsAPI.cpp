/*
 * Loads the news list available before login and opens single articles, for which ReadNews picks
 * the route by scene. Home and title use different endpoints, but both put the article into the
 * one News store, so a newly read article takes the place of the last. Only the home route also
 * marks the entry in the list.
 */
#include "app/api/NewsAPI.h"

#include "Server/Endpoints/NewsEndpoints.h"
#include "app/common/state/RuntimeData.h"
#include "platform/core/Exception.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

Tasks::Task<bool> NewsAPI::GetNewsLogout() {
    std::function<Tasks::Task<ApiResponse<GetNewsLogoutResponse>>()> stub = Server::News::NewsGetNewsLogoutPost;
    auto response = co_await Post<GetNewsLogoutResponse>(std::move(stub), "NewsGetNewsLogoutPost");
    if (response.Error) co_return false;
    // An answer without a payload still reaches the store, as null, and the call still gives true.
    RuntimeData::Instance().NewsObjects.SetData(response.Data ? response.Data->NewsList : nullptr);
    co_return true;
}

Tasks::Task<bool> NewsAPI::ReadNews(SceneConst::Scene scene, std::int32_t newId) {
    if (scene == SceneConst::Scene::Home) co_return co_await ReadNewsHome(newId);
    if (scene == SceneConst::Scene::Title) co_return co_await ReadNewsTitle(newId);
    // Raised before any request is built, so nothing has been sent or stored; the message carries
    // the scene's name.
    throw Sys::InvalidOperationException(
        "想定外のシーン (タイトル、ホーム以外のシーン) で呼び出されました\n scene: " + SceneConst::Name(scene));
}

Tasks::Task<bool> NewsAPI::ReadNewsHome(std::int32_t newId) {
    ReadNewsRequest request;
    request.NewsId = newId;
    auto response = co_await Post<ReadNewsRequest, ReadNewsResponse>(Server::News::NewsReadNewsPost, request,
                                                                     "NewsReadNewsPost");
    if (response.Error) co_return false;
    auto& store = RuntimeData::Instance();
    // An answer without the article stores none and keeps the rest.
    if (response.Data && response.Data->News) store.News.SetData(response.Data->News);
    // Marks the entry by the requested id, not by the answer's article, so it is marked read even
    // when no article came back. A failed call has returned before this.
    store.NewsObjects.ReadNews(newId);
    co_return true;
}

Tasks::Task<bool> NewsAPI::ReadNewsTitle(std::int32_t newId) {
    ReadNewsLogoutRequest request;
    request.NewsId = newId;
    auto response = co_await Post<ReadNewsLogoutRequest, ReadNewsResponse>(Server::News::NewsReadNewsLogoutPost,
                                                                           request, "NewsReadNewsLogoutPost");
    if (response.Error) co_return false;
    if (response.Data && response.Data->News) RuntimeData::Instance().News.SetData(response.Data->News);
    co_return true;
}
