/*
 * Maps the story calls to their paths and model types, and returns the tasks of the shared Api
 * client unawaited.
 */
#include "Server/Endpoints/StoryEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Story {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<GetStoryListResponse>> StoryGetStoryListPost() {
    return Api::Post<GetStoryListResponse>("/story/get_story_list");
}

Tasks::Task<ApiResponse<ReadStoryApprovalResponse>> StoryReadStoryApprovalPost(const ReadStoryApprovalRequest& request) {
    return Api::Post<ReadStoryApprovalRequest, ReadStoryApprovalResponse>("/story/read_story_approval", request);
}

Tasks::Task<ApiResponse<SetTakeOverPasswordResponse>> StoryBrowsedStoryPost(const BrowsedStoryRequest& request) {
    // The answer type is the one declared with the take-over models; its single field is a user
    // id, so it brings back no story data.
    return Api::Post<BrowsedStoryRequest, SetTakeOverPasswordResponse>("/story/browsed_story", request);
}

}  // namespace Server::Story
