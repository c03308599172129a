/*
 * Runs the download of a single location as a small state machine over StatusType. StartDownload
 * picks the branch, ExecuteDownload drives the operation and writes the status, and WaitDownload
 * lets further callers share a download already running. Progress is polled once per frame, so the
 * coroutines depend on the frame loop to move on.
 */
#include "app/title/download/DownloadAssetData.h"

#include <functional>

#include "platform/assets/Addressables.h"
#include "platform/core/Debug.h"
#include "platform/core/Format.h"
#include "platform/tasks/Awaitables.h"

DownloadAssetData::DownloadAssetData(Assets::LocationPtr location, std::int64_t assetSize)
    : Location(std::move(location)), AssetSize(assetSize) {}

// A record held by a shared pointer stays alive while its own download runs.
Tasks::Task<bool> DownloadAssetData::StartDownload() {
    auto keep = weak_from_this().lock();
    switch (StatusType) {
        // The leading :: is needed because the member StatusType hides the enum of the same name
        // inside the class.
        case ::StatusType::Donwload:
            co_return co_await WaitDownload();
        case ::StatusType::Success:
            co_return true;
        case ::StatusType::None:
        case ::StatusType::Failed:
            co_return co_await ExecuteDownload();
    }
    // Reached only when the status holds a value outside the enum's four; it is then set to
    // Failed, so the next call downloads.
    StatusType = ::StatusType::Failed;
    co_return false;
}

Tasks::Task<bool> DownloadAssetData::WaitDownload() {
    auto keep = weak_from_this().lock();
    std::function<bool()> running = [this] { return StatusType == ::StatusType::Donwload; };
    co_await Tasks::WaitWhile(running);
    co_return StatusType == ::StatusType::Success;
}

Tasks::Task<bool> DownloadAssetData::ExecuteDownload() {
    auto keep = weak_from_this().lock();
    // Set before the download is requested, so a StartDownload call made in the meantime waits
    // instead of requesting the location again.
    StatusType = ::StatusType::Donwload;
    std::shared_ptr<Assets::DownloadOperation> operation = Assets::Addressables::DownloadLocationAsync(Location);
    // The loop follows the percentage alone; the operation's status is read only after the
    // percentage has reached 1.
    while (operation->PercentComplete() < 1.0f) {
        ProgressRate = operation->PercentComplete();
        co_await Tasks::WaitForEndOfFrame();
    }
    // Only success lifts ProgressRate to 1. The other outcomes leave the last polled value, and
    // each becomes Failed so that a later StartDownload tries again.
    switch (operation->Status()) {
        case Assets::OperationStatus::Succeeded:
            ProgressRate = 1.0f;
            StatusType = ::StatusType::Success;
            break;
        case Assets::OperationStatus::Failed:
            StatusType = ::StatusType::Failed;
            break;
        case Assets::OperationStatus::None:
            Sys::Debug::LogError(Sys::Format("来るはずのないcaseです。 case {0}", static_cast<int>(operation->Status())));
            StatusType = ::StatusType::Failed;
            break;
        default:
            Sys::Debug::LogError(Sys::Format("未知のcaseです。 case {0}", static_cast<int>(operation->Status())));
            StatusType = ::StatusType::Failed;
            break;
    }
    operation.reset();  // released
    co_return StatusType == ::StatusType::Success;
}
