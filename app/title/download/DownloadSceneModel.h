#pragma once
// The download screen's model. Setup plans the asset locations still to download for the labels (each bundle
// once, only those the cache lacks); StartDownload runs the asset part (every planned location at once) and the
// sound part (the sound service's file download) side by side on the main loop; GetProgressRate and the counts
// follow them.
//
// Outcome of a run: the asset part succeeds when every planned location downloaded, the sound part when the
// sound service's download answered true. Each run fires exactly one end event once its last started part has
// ended: success when every part that ran succeeded (a run without parts counts as success), failure otherwise.
// The four outcome flags are cleared by Setup and at the start of a run. An error inside a part is logged and
// counts as a failed part; IsDownload is cleared on every way out of the run.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/title/download/DownloadAssetData.h"
#include "framework/ModelBase.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

class DownloadSceneModel final : public Orvane::ModelBase {
public:
    // A fresh plan for the labels.
    Tasks::Task<void> Setup(std::vector<std::string> labels);
    // The run; returns at once while another run is under way. It completes when every started part has ended and
    // reports no outcome to its caller (the end events do).
    Tasks::Task<void> StartDownload();
    // Progress 0 to 1 in single precision (0 for 0 ÷ 0, 1 when both parts succeeded); refreshes NumberDownloaded.
    float GetProgressRate();
    void CancelTask();

    Rx::Observable<Rx::Unit> SuccessEndAsObservable() const { return _successEndSubject.AsObservable(); }
    Rx::Observable<Rx::Unit> FailedEndAsObservable() const { return _failedEndSubject.AsObservable(); }

    bool IsDownload() const { return _isDownload; }
    std::int32_t NumberDownloaded() const { return _numberDownloaded; }
    std::int32_t NumberTotal() const { return _numberTotal; }
    std::int32_t DownloadCount() const { return _downloadCount; }
    const std::vector<std::shared_ptr<DownloadAssetData>>& DownloadDataList() const { return _downloadDataList; }
    // The source that CancelTask and the download screen's network watch cancel (no part takes its token), and
    // how often it was asked to cancel.
    const Tasks::CancellationTokenSource& CancellationSource() const { return _cancellationTokenSource; }
    int CancelRequests() const { return _cancelRequests; }

    // The steps of StartDownload. labelList and isRedownload are accepted and not read.
    Tasks::Task<void> DownloadAssets(std::vector<std::string> labelList);
    Tasks::Task<bool> DownloadAsset(std::shared_ptr<DownloadAssetData> downloadData, bool isRedownload);
    Tasks::Task<void> DownloadSound();

private:
    void ClearOutcome();

    bool _isDownload = false;
    std::int32_t _numberDownloaded = 0;
    std::int32_t _numberTotal = 0;
    std::int32_t _downloadCount = 0;
    Rx::Subject<Rx::Unit> _successEndSubject;
    Rx::Subject<Rx::Unit> _failedEndSubject;
    std::int64_t _assetDownloadSize = 0;
    float _nowAssetDownloadSize = 0;
    bool _isAssetBundleSuccess = false;
    bool _isAssetBundleError = false;
    bool _isSoundError = false;
    bool _isSoundSuccess = false;
    Tasks::CancellationTokenSource _cancellationTokenSource;
    std::vector<std::shared_ptr<DownloadAssetData>> _downloadDataList;
    std::int32_t _assetDownloadFileCount = 0;
    int _cancelRequests = 0;
};
