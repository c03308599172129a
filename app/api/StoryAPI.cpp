/*
 * Loads the story list, asks whether a story may be opened and reports one as read. Only the list
 * is stored; the other two hand their result straight to the caller, so the held list does not
 * change after a report until it is fetched again.
 */
#include "app/api/StoryAPI.h"

#include "Server/Endpoints/StoryEndpoints.h"
#include "app/common/state/RuntimeData.h"

using namespace Server::Models;
using Orvane::Network::ApiResponse;

Tasks::Task<bool> StoryAPI::GetStoryList() {
    std::function<Tasks::Task<ApiResponse<GetStoryListResponse>>()> stub = Server::Story::StoryGetStoryListPost;
    auto response = co_await Post<GetStoryListResponse>(std::move(stub), "StoryGetStoryListPost");
    if (response.Error) co_return false;
    RuntimeData::Instance().Storys.SetData(response.Data ? response.Data->StoryList : nullptr);
    co_return true;
}

Tasks::Task<std::pair<bool, bool>> StoryAPI::ReadStoryApproval(std::int32_t storyId) {
    ReadStoryApprovalRequest request;
    request.StoryId = storyId;
    auto response = co_await Post<ReadStoryApprovalRequest, ReadStoryApprovalResponse>(
        Server::Story::StoryReadStoryApprovalPost, request, "StoryReadStoryApprovalPost");
    if (response.Error) co_return std::pair<bool, bool>{false, false};
    // The first value tells that the server answered, the second what it decided: a refusal is
    // (true, false), and so is an answer without a payload.
    co_return std::pair<bool, bool>{true, response.Data && response.Data->IsApproval};
}

Tasks::Task<bool> StoryAPI::BrowsedStory(std::int32_t storyId) {
    BrowsedStoryRequest request;
    request.StoryId = storyId;
    auto response = co_await Post<BrowsedStoryRequest, SetTakeOverPasswordResponse>(
        Server::Story::StoryBrowsedStoryPost, request, "StoryBrowsedStoryPost");
    // The payload is not looked at, so success means no more than an answer without an error.
    co_return !response.Error;
}
