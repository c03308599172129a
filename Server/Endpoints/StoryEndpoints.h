#pragma once
// The endpoint stubs of the "story" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Story {

using Orvane::Network::ApiResponse;

// "/story/get_story_list"
Tasks::Task<ApiResponse<Models::GetStoryListResponse>> StoryGetStoryListPost();
// "/story/read_story_approval"
Tasks::Task<ApiResponse<Models::ReadStoryApprovalResponse>> StoryReadStoryApprovalPost(const Models::ReadStoryApprovalRequest& request);
// "/story/browsed_story"
Tasks::Task<ApiResponse<Models::SetTakeOverPasswordResponse>> StoryBrowsedStoryPost(const Models::BrowsedStoryRequest& request);

}  // namespace Server::Story
