#pragma once
// The user's story list, the server's approval before a story opens, and the report of a story read to its end.

#include <cstdint>
#include <utility>

#include "framework/network/NetworkModelBase.h"

class StoryAPI : public Orvane::Network::NetworkModelBase {
public:
    Tasks::Task<bool> GetStoryList();
    // (success, approval): (false, false) on a failure.
    Tasks::Task<std::pair<bool, bool>> ReadStoryApproval(std::int32_t storyId);
    Tasks::Task<bool> BrowsedStory(std::int32_t storyId);
};
