#pragma once
// Owned songs and the song download reports.

#include "Server/Models/ModelTypes.h"

namespace Server::Models {

// One song the signed-in user owns.
struct UserMusic : Orvane::Network::ApiModel {
    std::int32_t Id = 0;
    std::int32_t UserId = 0;
    std::int32_t MusicId = 0;
    std::int32_t IsRepeat = 0;
};
JSON_FORMATTER(UserMusic,
    ("id", Id),
    ("user_id", UserId),
    ("music_id", MusicId),
    ("is_repeat", IsRepeat))

// Body of "/music/start_download", sent before the client downloads a song's sound files.
struct StartDownloadRequest : Orvane::Network::ApiModel {
    std::int32_t MusicId = 0;
};
JSON_FORMATTER(StartDownloadRequest,
    ("music_id", MusicId))

// Body of "/music/end_download", sent after the download.
struct EndDownloadRequest : Orvane::Network::ApiModel {
    std::int32_t MusicId = 0;
};
JSON_FORMATTER(EndDownloadRequest,
    ("music_id", MusicId))

// Answer of both "/music/start_download" and "/music/end_download".
struct StartDownloadResponse : Orvane::Network::ApiModel {
    std::shared_ptr<::Server::Models::UserMusic> UserMusic;
};
JSON_FORMATTER(StartDownloadResponse,
    ("user_music", UserMusic))

// Answer of "/music/get_user_musics", an endpoint that the client defines and never calls.
struct GetUserMusicsResponse : Orvane::Network::ApiModel {
    std::shared_ptr<std::vector<std::shared_ptr<::Server::Models::UserMusic>>> UserMusics;
};
JSON_FORMATTER(GetUserMusicsResponse,
    ("user_musics", UserMusics))

}  // namespace Server::Models
