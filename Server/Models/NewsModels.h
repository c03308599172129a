#pragma once
// News list entries, articles, requests and answers.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// One entry of the news list.
struct NewsObject : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t Target = 0;
    std::int32_t Priority = 0;
    std::int32_t Category = 0;
    Sys::NullableString Title;
    std::optional<Sys::DateTime> StartAt;
    std::optional<Sys::DateTime> EndAt;
    std::int32_t ReadStatus = 0;
    std::int32_t IsForceDisplay = 0;
};
JSON_FORMATTER(NewsObject,
    ("id", Id),
    ("target", Target),
    ("priority", Priority),
    ("category", Category),
    ("title", Title),
    ("start_at", StartAt),
    ("end_at", EndAt),
    ("read_status", ReadStatus),
    ("is_force_display", IsForceDisplay))

// One full article.
struct News : Orvane::Network::ApiModel {
    // 64-bit, while the list entry's id is 32-bit.
    std::int64_t Id = 0;
    Sys::NullableString KeyStr;
    std::int32_t Target = 0;
    std::int32_t Priority = 0;
    std::int32_t Category = 0;
    Sys::NullableString Title;
    Sys::NullableString Body;
    std::int32_t State = 0;
    Sys::DateTime StateUpdatedAt;
    Sys::NullableString Template;
    std::optional<Sys::DateTime> StartAt;
    std::optional<Sys::DateTime> EndAt;
    std::int32_t IsForceDisplay = 0;
};
JSON_FORMATTER(News,
    ("id", Id),
    ("key_str", KeyStr),
    ("target", Target),
    ("priority", Priority),
    ("category", Category),
    ("title", Title),
    ("body", Body),
    ("state", State),
    ("state_updated_at", StateUpdatedAt),
    ("template", Template),
    ("start_at", StartAt),
    ("end_at", EndAt),
    ("is_force_display", IsForceDisplay))

// The answer of "/news/get_news_logout".
struct GetNewsLogoutResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::NewsObject>>> NewsList;
};
JSON_FORMATTER(GetNewsLogoutResponse,
    ("news_list", NewsList))

// The body of "/news/read_news" (a read by a logged-in user).
struct ReadNewsRequest : Orvane::Network::ApiModel {
    std::optional<std::int32_t> NewsId;
};
JSON_FORMATTER(ReadNewsRequest,
    ("news_id", NewsId))

// The body of "/news/read_news_logout" (a read before a login).
struct ReadNewsLogoutRequest : Orvane::Network::ApiModel {
    std::optional<std::int32_t> NewsId;
};
JSON_FORMATTER(ReadNewsLogoutRequest,
    ("news_id", NewsId))

// The answer of both read endpoints.
struct ReadNewsResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::News> News;
};
JSON_FORMATTER(ReadNewsResponse,
    ("news", News))

}  // namespace Server::Models
