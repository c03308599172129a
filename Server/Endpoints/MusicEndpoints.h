#pragma once
// The endpoint stubs of the "music" area: each posts its model (or no body) to its fixed path.

#include "framework/network/ApiResponse.h"
#include "platform/tasks/Task.h"
#include "Server/Models/Models.h"

namespace Server::Music {

using Orvane::Network::ApiResponse;

// "/music/start_download"
Tasks::Task<ApiResponse<Models::StartDownloadResponse>> MusicStartDownloadPost(const Models::StartDownloadRequest& request);
// "/music/end_download"
Tasks::Task<ApiResponse<Models::StartDownloadResponse>> MusicEndDownloadPost(const Models::EndDownloadRequest& request);
// "/music/get_user_musics"
Tasks::Task<ApiResponse<Models::GetUserMusicsResponse>> MusicGetUserMusicsPost();

}  // namespace Server::Music
