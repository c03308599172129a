#pragma once
// The addressable-asset system: registered content-catalog locators, the local cache (catalog files directly
// in CatalogFolder(), verified bundles under BundleFolder()), download sizes, dependency downloads with progress
// and loads by address. Main thread only; downloads advance with the frames.
//
// A bundle is downloaded to "<hash>.part" beside its place, checked against the catalog's size and SHA-256, then
// renamed into place; a failed, cut-off or mismatching transfer leaves nothing in the cache.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Catalog.h"
#include "platform/engine/Resources.h"
#include "platform/tasks/Task.h"

namespace Assets {

enum class OperationStatus { None, Succeeded, Failed };

// The download of one location's bundles (Addressables::DownloadLocationAsync). Its outcome is a status, never a
// fault: a failed transfer or a file that does not match the catalog ends as Failed with the error's text.
class DownloadOperation {
public:
    // 0 up to 0.99 over the bytes fetched; 1 exactly when the operation is done, whatever its outcome.
    float PercentComplete() const { return *_percent; }
    OperationStatus Status() const { return _status; }
    bool IsDone() const { return _done; }
    const std::string& Error() const { return _error; }
    // Completes (never faults) when the operation is done.
    const Tasks::Task<void>& Completion() const { return _completion; }

private:
    friend class Addressables;
    friend struct DownloadOperationAccess;
    std::shared_ptr<float> _percent = std::make_shared<float>(0.0f);
    OperationStatus _status = OperationStatus::None;
    bool _done = false;
    std::string _error;
    Tasks::Task<void> _completion;
};

class Addressables {
public:
    // <persistent data>/AssetCache, its catalog folder (no trailing separator) and its bundle folder.
    static std::string CacheRoot();
    static std::string CatalogFolder();
    static std::string BundleFolder();

    // Completes once the system is ready (the first call creates the cache folders).
    static Tasks::Task<void> InitializeAsync();
    static bool IsInitialized();

    // Reads a catalog file, parses it (bundles are fetched from baseUrl + their file) and registers its locator.
    // Completes on a later frame; a missing file faults with Sys::FileNotFoundException, a damaged one with
    // Sys::InvalidDataException.
    static Tasks::Task<std::shared_ptr<ResourceLocator>> LoadContentCatalogAsync(std::string localPath, std::string baseUrl);
    // Parses a catalog text and registers its locator at once.
    static std::shared_ptr<ResourceLocator> LoadContentCatalog(std::string_view text, std::string baseUrl);
    static void AddResourceLocator(std::shared_ptr<ResourceLocator> locator);
    static const std::vector<std::shared_ptr<ResourceLocator>>& ResourceLocators();
    static void RemoveAllResourceLocators();

    // The locations of a key from every locator (each location once); false when no locator knows it.
    static bool Locate(const std::string& key, std::vector<LocationPtr>& locations);

    // Bytes still to download for the union of the keys' dependencies (each bundle once); none when a key is
    // unknown to every locator.
    static std::optional<std::int64_t> GetDownloadSize(const std::vector<std::string>& keys);
    // Downloads every missing bundle of the keys; progress gets 0..1 over the bytes to fetch. Faults with
    // Sys::KeyNotFoundException for an unknown key, Sys::IOException (status code and error text) for a failed
    // transfer, Sys::InvalidDataException for a file that does not match the catalog.
    static Tasks::Task<void> DownloadDependenciesAsync(std::vector<std::string> keys,
                                                       std::function<void(float)> progress = {});
    // Downloads what one location needs: a bundle location its own bundle, an asset location the bundles it
    // depends on (each missing bundle once; a bundle already in the cache costs nothing). Transfers of a bundle
    // that another download is fetching are shared. Null location: Failed at once.
    static std::shared_ptr<DownloadOperation> DownloadLocationAsync(LocationPtr location);

    // The asset at an address: its bundles are downloaded when missing, then the asset is made from its bundle's
    // bytes (sprite: a PNG picture; text: the text; template: the path of a registered template). Faults like
    // DownloadDependenciesAsync; null when the asset is not a T.
    template <class T>
    static Tasks::Task<std::shared_ptr<T>> LoadAssetAsync(std::string address) {
        auto asset = co_await LoadAssetObjectAsync(std::move(address));
        co_return std::dynamic_pointer_cast<T>(asset);
    }
    static Tasks::Task<std::shared_ptr<Engine::Asset>> LoadAssetObjectAsync(std::string address);
    // Every asset the key locates (an address or a label), in catalog order (catalogs in the order they were
    // loaded), each address once; the bundles of each are downloaded when missing before it is made. The assets
    // that are not a T are left out (they are loaded all the same). Faults like LoadAssetAsync, at the first
    // asset that fails; a key no locator knows is a Sys::KeyNotFoundException.
    template <class T>
    static Tasks::Task<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(std::string key) {
        auto assets = co_await LoadAssetObjectsAsync(std::move(key));
        std::vector<std::shared_ptr<T>> typed;
        for (auto& asset : assets)
            if (auto one = std::dynamic_pointer_cast<T>(asset)) typed.push_back(std::move(one));
        co_return typed;
    }
    static Tasks::Task<std::vector<std::shared_ptr<Engine::Asset>>> LoadAssetObjectsAsync(std::string key);

    // Removes every downloaded bundle (the catalog files stay). False when a file could not be removed.
    static bool ClearCache();

    static void ResetForTests();
};

}  // namespace Assets
