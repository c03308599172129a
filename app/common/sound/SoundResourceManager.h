#pragma once
// The downloaded sound files: compares the asset host's sound hash with the one stored after the last complete
// download, merges the host's catalog into the local one, fetches what changed (song sheets are fetched one
// song at a time), and wipes everything on a cache reset.
//
// Paths from the host's catalog and cue-sheet names become file names inside the local sound folder: only
// plain relative paths are accepted (SoundConst::IsSafeRelativePath). Any other entry is a failed one: logged,
// counted as failed, nothing written.
//
// Owned through a shared pointer: the running downloads keep the manager alive.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/NullableString.h"
#include "platform/net/WebRequest.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Task.h"

class ISoundHashStore;

class SoundResourceManager : public std::enable_shared_from_this<SoundResourceManager> {
public:
    static constexpr std::string_view SoundResourceHashKey = "SOUND_RESOURCE_HASH_KEY";
    static constexpr std::string_view SoundResourceCatalogFile = "catalog_download_sounds.csv";
    static constexpr std::string_view ServerResourceCatalogFile = "catalog_externals_sounds.csv";
    static constexpr std::string_view ServerResourceHashFile = "catalog_externals_sounds_update.txt";
    // Catalog and hash files larger than this are refused.
    static constexpr std::uintmax_t MaxCatalogBytes = 16u << 20;

    struct SoundResourceInfo {
        std::string Path;
        int Size = 0;
        std::string Tag;
        bool Update = false;
        bool Error = false;
        // From the fields of a catalog line; fewer than three fields is a Sys::FormatException.
        explicit SoundResourceInfo(const std::vector<std::string>& fields);
    };

    // Path → entry, enumerated in insertion order.
    class DownloadCatalog {
    public:
        bool ContainsKey(const std::string& path) const { return _index.count(path) != 0; }
        SoundResourceInfo* Find(const std::string& path);
        // A path already present is a Sys::ArgumentException.
        void Add(SoundResourceInfo info);
        int Count() const { return static_cast<int>(_items.size()); }
        std::vector<SoundResourceInfo>::iterator begin() { return _items.begin(); }
        std::vector<SoundResourceInfo>::iterator end() { return _items.end(); }
        std::vector<SoundResourceInfo>::const_iterator begin() const { return _items.begin(); }
        std::vector<SoundResourceInfo>::const_iterator end() const { return _items.end(); }

    private:
        std::vector<SoundResourceInfo> _items;
        std::unordered_map<std::string, std::size_t> _index;
    };

    SoundResourceManager();

    void Initialize();
    void GetLocalHash();
    // Waits until the server information has a resources host, then reads the host's hash. False when it
    // could not be read (the stored hash is then taken as the host's).
    Tasks::Task<bool> GetServerHash();
    Tasks::Task<Sys::NullableString> GetSoundResourceCatalogHash(std::string catalogHashFile);
    void SetAddress();
    bool IsNecessaryToDownload() const { return _serverHash != _localHash; }

    Tasks::Task<bool> PrepareForDownload();
    Tasks::Task<std::shared_ptr<DownloadCatalog>> ReadCatalogFile(std::string catalogFile);
    Tasks::Task<bool> CheckCatalogForUpdate(std::shared_ptr<DownloadCatalog> catalog, std::string catalogFile);
    Tasks::Task<bool> DownloadSoundResource(Tasks::CancellationToken cancellationToken = {});
    void WriteCatalogFileSkipped(std::ostream& writer, const DownloadCatalog& catalog);
    Tasks::Task<bool> DownloadSoundResourceFile(std::string resourcePath, bool useProgress);

    Tasks::Task<bool> DownloadSong(std::string cueSheetName);
    Tasks::Task<std::int64_t> DownloadSongSize(std::string cueSheetName);
    Tasks::Task<std::int64_t> DownloadFileSize(std::string fileName);
    bool IsDownloadSong(const std::string& cueSheetName) const;
    void DeleteSoundCache();
    std::vector<std::uint8_t> GetBytes(const std::string& path) const;

    Rx::ReadOnlyReactiveProperty<float> FileDownloadProgress() const { return _fileDownloadProgress; }

    int NumDownloadFile = 0;
    int DownloadedFileCount = 0;
    // Byte sums are 64-bit: a catalog of many large files must not overflow them.
    std::int64_t DownloadTotalSize = 0;
    std::int64_t DownloadedFileSize = 0;
    int DownloadingSize = 0;
    bool Downloading = false;
    std::shared_ptr<Net::WebRequest> DownloadingRequest;

    // The hashes and the local folder, shared by the run (tests read them).
    static const Sys::NullableString& LocalHash() { return _localHash; }
    static const Sys::NullableString& ServerHash() { return _serverHash; }
    static const std::string& LocalFolder() { return _soundResourceDowndloadedPath; }
    const std::shared_ptr<DownloadCatalog>& PreparedCatalog() const { return _downloadCatalog; }
    // Forgets the shared values (done on every engine reset).
    static void ResetShared();

private:
    ISoundHashStore& HashStore() const;
    std::vector<std::string> ReadLines(const std::string& file) const;

    static inline Sys::NullableString _localHash;
    static inline Sys::NullableString _serverHash;
    static inline std::string _soundResourceDowndloadedPath;

    Rx::ReactiveProperty<float> _fileDownloadProgress{0.0f};
    bool _isInit = false;
    std::shared_ptr<DownloadCatalog> _downloadCatalog;
    std::string _s3Address;
    mutable std::shared_ptr<ISoundHashStore> _fallbackStore;
};
