#pragma once
// One downloadable asset location of the plan: the location (a bundle), the bytes it still needed when the plan
// was made, and a download of its own with a progress and a status. The download model plans and downloads
// through Location and AssetSize only; StartDownload is the record's own road.

#include <cstdint>
#include <memory>

#include "platform/assets/Catalog.h"
#include "platform/tasks/Task.h"

enum class StatusType : int { None = 0, Donwload = 1, Success = 2, Failed = 3 };

class DownloadAssetData : public std::enable_shared_from_this<DownloadAssetData> {
public:
    DownloadAssetData(Assets::LocationPtr location, std::int64_t assetSize);

    // By the status: a running download is waited for, a finished one answers at once, none or a failed one
    // downloads (again). True when the location is downloaded.
    Tasks::Task<bool> StartDownload();
    // While the status stays Donwload, checking once per frame; whether it then is Success.
    Tasks::Task<bool> WaitDownload();
    // Downloads the location's bundles, following the progress into ProgressRate; the status ends Success or
    // Failed.
    Tasks::Task<bool> ExecuteDownload();

    Assets::LocationPtr Location;
    std::int64_t AssetSize = 0;
    float ProgressRate = 0;
    ::StatusType StatusType = ::StatusType::None;
};
