/*
 * Plans the missing bundles, downloads them beside the sound files and merges both into one
 * progress value. Setup has to come before StartDownload, because the asset part works from the
 * stored plan and not from the labels it is given. The coroutines hold a reference to the
 * component and test it after waiting, before they touch members again. A part that throws is
 * turned into a plain false, so the other part is still awaited and the run still reaches its end
 * event.
 */
#include "app/title/download/DownloadSceneModel.h"

#include <cmath>
#include <functional>
#include <set>

#include "app/common/sound/SoundManager.h"
#include "app/common/scenes/DownloadSceneParameters.h"
#include "framework-addressables/AddressablesUtility.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Debug.h"
#include "platform/tasks/Awaitables.h"

namespace {

using Orvane::AddressableAssets::AddressablesUtility;
using Orvane::AddressableAssets::MergeMode;

// Null when there is no sound manager; callers then count the sound side as zero, except
// DownloadSound, which throws.
std::shared_ptr<SoundResourceManager> Sounds() {
    auto sound = SoundManager::Instance();
    return sound ? sound->ResourceManager : nullptr;
}

std::string LocationText(const Assets::LocationPtr& location) { return location ? location->PrimaryKey : std::string(); }

// Waits for a step and reads its fault (no co_await inside a try block: g++ 12). True when it ended without one.
Tasks::Task<bool> EndedWithoutError(Tasks::Task<void> step, std::string what) {
    // The lambda keeps its own copy of the task, and waiting on completion alone raises nothing
    // here. GetResult below then rethrows a stored error inside the try block.
    std::function<bool()> ended = [step] { return step.IsCompleted(); };
    if (!step.IsCompleted()) co_await Tasks::WaitUntil(ended);
    try {
        step.GetResult();
    } catch (const std::exception& e) {
        Sys::Debug::LogError(what + ": " + e.what());
        co_return false;
    }
    co_return true;
}

}  // namespace

void DownloadSceneModel::ClearOutcome() {
    _isAssetBundleSuccess = false;
    _isAssetBundleError = false;
    _isSoundError = false;
    _isSoundSuccess = false;
}

// The counters that DownloadAsset adds to are zeroed together with the plan, so progress and plan
// describe the same set of bundles.
Tasks::Task<void> DownloadSceneModel::Setup(std::vector<std::string> labels) {
    _downloadDataList.clear();
    _assetDownloadFileCount = 0;
    _assetDownloadSize = 0;
    _nowAssetDownloadSize = 0;
    ClearOutcome();
    std::vector<Assets::LocationPtr> locations;
    // Finding no locations is not an error: the plan stays empty and the total consists of the
    // sound files alone.
    if (!AddressablesUtility::GetResourceLocations(labels, MergeMode::None, locations)) {
        Sys::Debug::LogWarning("ダウンロード対象のロケーションがありません");
        locations.clear();
    }
    std::set<const Assets::ResourceLocation*> seen;
    for (const Assets::LocationPtr& location : locations) {
        if (!location) continue;
        for (const Assets::LocationPtr& dependency : location->Dependencies) {
            // Locations can share a bundle, so each dependency is taken at its first appearance
            // only. If A needs X and Y, and B needs Y and Z, the plan is X, Y, Z. Identity is the
            // pointer, not the key.
            if (!dependency || !seen.insert(dependency.get()).second) continue;
            if (!dependency->Data) continue;
            const std::int64_t size = dependency->Data->ComputeSize();
            // A size of zero or less means nothing is left to fetch, so the bundle enters neither
            // the plan nor the byte total.
            if (size <= 0) continue;
            _downloadDataList.push_back(std::make_shared<DownloadAssetData>(dependency, size));
            _assetDownloadSize += size;
        }
    }
    auto sounds = Sounds();
    _numberTotal = static_cast<std::int32_t>(_downloadDataList.size()) + (sounds ? sounds->NumDownloadFile : 0);
    co_return;
}

Tasks::Task<void> DownloadSceneModel::StartDownload() {
    // The flag is tested and set before the first wait, so a second call on the main loop cannot
    // slip in between.
    if (_isDownload) co_return;
    _isDownload = true;
    ClearOutcome();
    Engine::Ref<DownloadSceneModel> self(this);
    auto parameters = DownloadSceneParameters::Instance();
    const bool sound = parameters && parameters->IsNeedSound;
    const bool assets = parameters && parameters->IsNeedAssetBundle;
    const std::vector<std::string> labels = parameters ? parameters->LabelList : std::vector<std::string>();
    // Both parts are started before either is awaited; each ends without escaping.
    std::vector<Tasks::Task<bool>> parts;
    // Sound is pushed before assets. The reads of clean.front() for sound and clean.back() for
    // assets below rely on this order; with a single part both name the same entry.
    if (sound) parts.push_back(EndedWithoutError(DownloadSound(), "サウンドダウンロード失敗"));
    if (assets) parts.push_back(EndedWithoutError(DownloadAssets(labels), "アセットダウンロード失敗"));
    std::vector<bool> clean;
    for (auto& part : parts) clean.push_back(co_await part);
    if (!self) co_return;
    if (sound && !clean.front()) {
        // The sound part ended by an error: a failed part, counted as ended.
        _isSoundError = true;
        // DownloadSound raises the count as its last step, which an error skips, so the part is
        // not counted twice.
        ++_downloadCount;
    }
    if (assets && !clean.back()) _isAssetBundleError = true;
    // Cleared before the end event fires, so a subscriber may start a new run from its handler.
    _isDownload = false;
    // A part that was not requested cannot fail the run: with assets only, _isSoundSuccess stays
    // false and the result depends on _isAssetBundleSuccess alone.
    const bool success = (!sound || _isSoundSuccess) && (!assets || _isAssetBundleSuccess);
    if (success) {
        _successEndSubject.OnNext(Rx::Unit{});
    } else {
        _failedEndSubject.OnNext(Rx::Unit{});
    }
}

Tasks::Task<void> DownloadSceneModel::DownloadAssets(std::vector<std::string>) {
    Engine::Ref<DownloadSceneModel> self(this);
    // A copy of the list, so a Setup that clears the member meanwhile does not disturb this loop;
    // the shared pointers keep the records alive.
    const std::vector<std::shared_ptr<DownloadAssetData>> plan = _downloadDataList;
    std::vector<Tasks::Task<bool>> downloads;
    downloads.reserve(plan.size());
    for (const auto& data : plan) downloads.push_back(DownloadAsset(data, false));
    bool all = true;
    // The await stands left of && on purpose: with results true, false, true the third download is
    // still awaited although all is already false. An empty plan leaves all true and counts as
    // success.
    for (auto& download : downloads) all = (co_await download) && all;
    if (!self) co_return;
    _isAssetBundleSuccess = all;
    _isAssetBundleError = !all;
}

Tasks::Task<bool> DownloadSceneModel::DownloadAsset(std::shared_ptr<DownloadAssetData> downloadData, bool) {
    Engine::Ref<DownloadSceneModel> self(this);
    const std::string location = LocationText(downloadData->Location);
    Sys::Debug::Log("ダウウンロード開始::" + location);
    std::shared_ptr<Assets::DownloadOperation> operation = Assets::Addressables::DownloadLocationAsync(downloadData->Location);
    co_await operation->Completion();
    if (!self) co_return false;
    if (operation->Status() != Assets::OperationStatus::Succeeded) {
        Sys::Debug::LogError("ダウウンロード失敗::" + location);
        Sys::Debug::LogError(operation->Error());
        co_return false;
    }
    Sys::Debug::Log("ダウウンロード終了::" + location);
    ++_assetDownloadFileCount;
    // Bytes are added only once a bundle is complete, so the asset share of the progress moves in
    // steps of whole bundles.
    _nowAssetDownloadSize += static_cast<float>(downloadData->AssetSize);
    co_return true;
}

Tasks::Task<void> DownloadSceneModel::DownloadSound() {
    Engine::Ref<DownloadSceneModel> self(this);
    auto sounds = Sounds();
    // The throw ends up in EndedWithoutError, which logs it; StartDownload then marks the sound
    // part as failed.
    if (!sounds) throw Sys::InvalidOperationException("The sound service is not running.");
    const bool success = co_await sounds->DownloadSoundResource();
    if (!self) co_return;
    if (success) {
        Sys::Debug::Log("サウンドダウンロード成功");
        _isSoundSuccess = true;
    } else {
        _isSoundError = true;
        Sys::Debug::Log("サウンドダウンロード失敗");
    }
    ++_downloadCount;
}

// Divides finished bytes by planned bytes over both parts. With bundles of 300 and 100 bytes and
// 100 bytes of sound, finishing the first bundle gives 300 / 500 = 0.6.
float DownloadSceneModel::GetProgressRate() {
    auto sounds = Sounds();
    const std::int32_t soundFiles = sounds ? sounds->DownloadedFileCount : 0;
    const std::int64_t soundBytes = sounds ? sounds->DownloadedFileSize : 0;
    const std::int64_t soundTotal = sounds ? sounds->DownloadTotalSize : 0;
    _numberDownloaded = _assetDownloadFileCount + soundFiles;
    const float done = _nowAssetDownloadSize + static_cast<float>(soundBytes);
    const float total = static_cast<float>(_assetDownloadSize + soundTotal);
    float rate = done / total;
    // Two successful parts count as complete whatever the byte sums say, which also covers a run
    // that had nothing to fetch.
    if (_isSoundSuccess && _isAssetBundleSuccess) rate = 1.0f;
    // 0 / 0 is NaN, which would pass the comparison below unchanged and reach the view.
    if (std::isnan(rate)) return 0.0f;
    return rate > 1.0f ? 1.0f : rate;
}

void DownloadSceneModel::CancelTask() {
    ++_cancelRequests;
    _cancellationTokenSource.Cancel();
}
