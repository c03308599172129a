#pragma once
// Story list, read approval and read reports.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// One story of the signed-in user.
struct Story : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    Sys::NullableString TitleKey;
    Sys::NullableString StoryImage;
    Sys::NullableString ConditionKey;
    std::optional<Sys::DateTime> StartAt;
    std::optional<Sys::DateTime> ViewAt;
    std::optional<Sys::DateTime> EndAt;
    bool IsBrowsed = false;
    bool IsNew = false;
};
JSON_FORMATTER(Story,
    ("id", Id),
    ("title_key", TitleKey),
    ("story_image", StoryImage),
    ("condition_key", ConditionKey),
    ("start_at", StartAt),
    ("view_at", ViewAt),
    ("end_at", EndAt),
    ("is_browsed", IsBrowsed),
    ("is_new", IsNew))

// Answer of "/story/get_story_list".
struct GetStoryListResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::Story>>> StoryList;
};
JSON_FORMATTER(GetStoryListResponse,
    ("story_list", StoryList))

// Body of "/story/read_story_approval", asked before a story is opened from the story list.
struct ReadStoryApprovalRequest : Orvane::Network::ApiModel {
    std::optional<std::int32_t> StoryId;
};
JSON_FORMATTER(ReadStoryApprovalRequest,
    ("story_id", StoryId))

// Answer of "/story/read_story_approval".
struct ReadStoryApprovalResponse : Orvane::Network::ApiModel {
    bool IsApproval = false;
};
JSON_FORMATTER(ReadStoryApprovalResponse,
    ("isApproval", IsApproval))

// Body of "/story/browsed_story", sent when a story opened from the story list has been played to its end (a replay sends nothing).
struct BrowsedStoryRequest : Orvane::Network::ApiModel {
    std::optional<std::int32_t> StoryId;
};
JSON_FORMATTER(BrowsedStoryRequest,
    ("story_id", StoryId))

// A model with a codec and no endpoint: "/story/browsed_story" answers with the take-over password model, whose content the client ignores.
struct BrowsedStoryResponse : Orvane::Network::ApiModel {
    // No formatter serves std::any: writing this model fails, and so does reading it with the key present.
    std::any ReleaseMusic;
};
JSON_FORMATTER(BrowsedStoryResponse,
    ("release_music", ReleaseMusic))

}  // namespace Server::Models
