/*
 * Reports the start and the end of a song's download to the server and stores the song record that
 * comes back. Both calls run the same way, and both leave the storing to StoreSong. The files
 * themselves are not transferred here.
 */
#include "app/api/MusicAPI.h"

#include "Server/Endpoints/MusicEndpoints.h"
#include "app/common/state/RuntimeData.h"

using namespace Server::Models;

namespace {
// An answer without "user_music" still counts as a success (the server took the report); it stores nothing.
void StoreSong(const std::shared_ptr<StartDownloadResponse>& data) {
    // The payload is tested before its song, as either may be absent.
    if (data && data->UserMusic) RuntimeData::Instance().UserMusics.Update(data->UserMusic);
}
}  // namespace

Tasks::Task<bool> MusicAPI::StartDownload(std::int32_t songId) {
    StartDownloadRequest request;
    request.MusicId = songId;
    auto response = co_await Post<StartDownloadRequest, StartDownloadResponse>(Server::Music::MusicStartDownloadPost,
                                                                               request, "MusicStartDownloadPost");
    if (response.Error) co_return false;
    // Runs only after the error check, so a failed report leaves the held song record unchanged.
    StoreSong(response.Data);
    co_return true;
}

Tasks::Task<bool> MusicAPI::EndDownload(std::int32_t songId) {
    EndDownloadRequest request;
    request.MusicId = songId;
    // The end report has its own request type but is answered with the same record as the start,
    // which lets both share StoreSong.
    auto response = co_await Post<EndDownloadRequest, StartDownloadResponse>(Server::Music::MusicEndDownloadPost,
                                                                             request, "MusicEndDownloadPost");
    if (response.Error) co_return false;
    StoreSong(response.Data);
    co_return true;
}
