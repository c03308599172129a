#pragma once
// The content catalog of the running app version: "catalog_" + app version + "_" + BuildNumber + CatalogKey, with
// a ".hash" and a ".json" file on the asset host under RuntimeUrl + "/AssetBundle/" + platform + "/". The files
// are fetched into the local catalog folder when they are not there; a new app version or a new catalog key from
// the server names a new catalog and so fetches again. Loading the catalog sets the API client's client version
// and asset version hash. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Addressables.h"
#include "platform/core/Debug.h"
#include "platform/core/NullableString.h"
#include "platform/json/Json.h"
#include "platform/net/WebRequest.h"
#include "platform/tasks/Task.h"

namespace Orvane::AddressableAssets {

// The hash file: only Hash is read.
struct HashFileInfo {
    Sys::NullableString Hash, AssetBundleVersion, CommitHash, BuiltAt;
};
JSON_FORMATTER(HashFileInfo, ("hash", Hash), ("asset_bundle_version", AssetBundleVersion), ("commit_hash", CommitHash),
               ("built_at", BuiltAt))

const Json::IJsonFormatterResolver& HashFileResolver();

enum class MergeMode { None, Union, Intersection };

class AddressablesUtility {
public:
    // Set by the server-information call: the asset host (no trailing slash) and the server's catalog key.
    static inline Sys::NullableString RuntimeUrl;
    static inline std::string BuildNumber = "000";
    static inline Sys::NullableString CatalogKey;

    static constexpr const char* HashExtension = ".hash";
    static constexpr const char* JsonExtension = ".json";

    static const std::string& ClientVersion();
    static std::string CatalogName();
    static std::string GetPlatform();
    static std::string RemoteCatalogUrl();
    // The local catalog folder, with a trailing slash.
    static std::string LocalCatalogPath();
    // Where the content the app ships with lives (the streaming-assets folder), and where the remote content is
    // fetched from (RuntimeUrl; "" while it is not set).
    static std::string BuildPath();
    static std::string RuntimePath();

    // Fetches the catalog when it is missing, loads it and hands the versions to the API client. A failed fetch
    // only logs; the load then faults the task (missing hash file: Sys::FileNotFoundException; missing or damaged
    // catalog). A catalog name that is not a plain file name faults with Sys::InvalidDataException. A local
    // catalog that is refused (Sys::InvalidDataException) is deleted with its hash file before the task faults,
    // so that the next start downloads it again.
    static Tasks::Task<void> Reinitialize();
    static bool IsCatalogExists();
    static Tasks::Task<bool> DownloadCatalog();
    static Tasks::Task<bool> DownloadCatalog(std::string fileName);
    // True only for a completed, successful transfer; every outcome is logged.
    static bool IsCatalogDownloadSuccess(Net::Result result);
    // Deletes every file directly in the local catalog folder; Sys::DirectoryNotFoundException when it is missing.
    static void DeleteCatalogFile();
    static void LoadContentCatalog(const std::string& catalogText);

    // The file's JSON read into a new T, or null when it does not parse (logged). A missing file raises
    // Sys::FileNotFoundException.
    template <class T>
    static std::shared_ptr<T> JsonParseFile(const std::string& filePath, const Json::IJsonFormatterResolver& resolver);

    static std::int64_t CalculateDownloadSize(const std::string& key);
    static std::int64_t CalculateDownloadSize(const std::vector<std::string>& keys);
    static Tasks::Task<std::int64_t> CalculateDownloadSizeAsync(std::string key, int frameLimitMilliseconds);
    static Tasks::Task<std::int64_t> CalculateDownloadSizeAsync(std::vector<std::string> keys, int frameLimitMilliseconds);

    // The locations of a key over every registered locator (united); false when none locates it.
    static bool GetResourceLocations(const std::string& key, std::vector<Assets::LocationPtr>& locations);
    static bool GetResourceLocations(const std::vector<std::string>& keys, MergeMode merge,
                                     std::vector<Assets::LocationPtr>& locations);
    // Sums the bytes still to download of the locations' dependencies (each once), giving the frame back whenever
    // more than frameLimitMilliseconds (at least 1) have passed. Sys::KeyNotFoundException when nothing is located.
    static Tasks::Task<std::int64_t> DownloadSize(std::vector<Assets::LocationPtr> locations, std::string keyName,
                                                  int frameLimitMilliseconds);

private:
    static std::string ReadText(const std::string& filePath);
    static Tasks::Task<std::int64_t> CalculateDownloadSizeAsyncImpl(std::vector<std::string> keys, bool single,
                                                                    int frameLimitMilliseconds);
};

template <class T>
std::shared_ptr<T> AddressablesUtility::JsonParseFile(const std::string& filePath, const Json::IJsonFormatterResolver& resolver) {
    Sys::Debug::Log("■JsonParseFile filePath:" + filePath);
    std::string text = ReadText(filePath);
    Sys::Debug::Log("■JsonParseFile json:" + text);
    try {
        return std::make_shared<T>(Json::Deserialize<T>(text, resolver));
    } catch (const std::exception&) {
        Sys::Debug::LogError("Json化に失敗しました。ファイル：" + filePath);
        return nullptr;
    }
}

}  // namespace Orvane::AddressableAssets
