/*
 * Posts the music calls through the shared Api client and leaves awaiting the returned tasks to
 * the caller.
 */
#include "Server/Endpoints/MusicEndpoints.h"

#include "framework/network/Api.h"

namespace Server::Music {

using Orvane::Network::Api;
using Orvane::Network::ApiResponse;
using namespace Server::Models;

Tasks::Task<ApiResponse<StartDownloadResponse>> MusicStartDownloadPost(const StartDownloadRequest& request) {
    return Api::Post<StartDownloadRequest, StartDownloadResponse>("/music/start_download", request);
}

Tasks::Task<ApiResponse<StartDownloadResponse>> MusicEndDownloadPost(const EndDownloadRequest& request) {
    // The end call has its own request type but reuses StartDownloadResponse, so a change to that
    // model affects both download calls.
    return Api::Post<EndDownloadRequest, StartDownloadResponse>("/music/end_download", request);
}

Tasks::Task<ApiResponse<GetUserMusicsResponse>> MusicGetUserMusicsPost() {
    return Api::Post<GetUserMusicsResponse>("/music/get_user_musics");
}

}  // namespace Server::Music
