#pragma once
// The master-data manager: turns the master data into one table buffer per table file, keyed by the table's
// root type, and hands out typed roots (Get<T>).
//
// Two sources:
// - the archive: an encrypted zip of table files from the game server, kept under the save key "MasterData" and
//   reused for as long as it decrypts with the server's key and unzips; otherwise it is fetched again through
//   the download hook (DownloadDelegate) and loaded from there (LoadAsync);
// - the local masters: table files shipped in the streaming folder + "/MasterData" (LoadLocalAsync).
//
// Loading the archive computes the master-data version hash (SHA-256 of the decrypted zip, 64 lower-case hex
// digits) and stores it in Network::Api::MasterDataVersionHash; it is taken before the zip is read, so a zip that
// fails still leaves its hash.
//
// Threads: the archive's read, decryption, hash and unzip run on a worker into a result of their own; the main
// loop publishes the buffers and the hash once the worker has completed, so nothing here is shared with the
// worker while it runs. A failed load publishes no buffer: the map keeps what it held before.
//
// Every table buffer is verified against its table's schema before it is stored, so the views bound to it in
// Get<T> read in bounds.
//
// Speed: the archive is read whole into a buffer sized from the file, decrypted in one pass, hashed, and each
// table entry inflated in one call into an array of its stated size (platform/zip).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "MasterData/TableView.h"
#include "framework/MasterDataResolver.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "framework/network/ApiResponse.h"
#include "platform/core/Stream.h"
#include "platform/tasks/Task.h"

namespace Orvane {

class MasterDataManager {
public:
    using ApiResponse = Network::ApiResponseBase;
    // The download's response: Data is a readable stream over the whole archive, at its first byte; Error is the
    // API client's error record of a failed download (its kind, code and the server's message).
    using DownloadResponse = Network::ApiResponse<Sys::Stream>;
    // The download hook: called with the path at which the archive is to be saved (always FilePath()). A null
    // response, a response with Error set and a failed task are all a failed download. The path comes by value:
    // a coroutine hook keeps it across its suspensions.
    using GetMasterDataDelegate = std::function<Tasks::Task<std::shared_ptr<DownloadResponse>>(std::string)>;

    // A failed download: Response is the response as the hook answered it, error record included.
    class DownloadException : public Sys::Exception {
    public:
        explicit DownloadException(std::shared_ptr<const ApiResponse> response)
            : Sys::Exception("DownloadException"), Response(std::move(response)) {}
        const char* TypeName() const noexcept override { return "DownloadException"; }
        std::shared_ptr<const ApiResponse> Response;
    };

    // The budget of an archive (a setting): the most bytes its tables may state in total, checked against the
    // stated sizes before anything is inflated, and the most bytes the decrypted zip may hold. An archive over
    // it is a damaged archive (Zip::InvalidArchiveException). The table tool refuses the same figure
    // (MasterTool::MaxZipTotal).
    static inline std::uint64_t MaxArchiveSize = 256u << 20;

    static constexpr std::string_view FileNameKey = "MasterData";

    static MasterDataManager& Instance();
    MasterDataManager();
    MasterDataManager(const MasterDataManager&) = delete;
    MasterDataManager& operator=(const MasterDataManager&) = delete;

    std::shared_ptr<Resolvers::IMasterDataResolver> Resolver;

    const GetMasterDataDelegate& DownloadDelegate() const { return _downloadDelegate; }
    void SetDownloadDelegate(GetMasterDataDelegate hook) { _downloadDelegate = std::move(hook); }

    // The framework settings' list of shipped local masters (file names).
    static std::vector<std::string> LocalMasters();

    // The save store's path of FileNameKey.
    std::string FilePath() const;
    // The streaming folder + "/MasterData".
    static std::string StreamingMasterDataDirectory();

    // Loads every table of the archive but the local masters: the stored file first, else a download.
    Tasks::Task<void> LoadAsync(std::string cryptoKey);
    // Loads the local masters from the streaming folder, one after the other.
    Tasks::Task<void> LoadLocalAsync();
    // Forgets every buffer and cached root; rows handed out before stay valid.
    void Release();

    bool IsLoaded(std::type_index rootType) const { return _cacheByteBuffers.count(rootType) != 0; }
    std::size_t LoadedCount() const { return _cacheByteBuffers.size(); }

    // T's root view, made once per load and kept until Release; none (after an error line) when not loaded.
    template <class T>
    std::optional<T> Get() {
        const std::type_index type(typeid(T));
        if (auto slot = _cacheRoots.find(type); slot != _cacheRoots.end()) {
            return *std::static_pointer_cast<const T>(slot->second);
        }
        auto found = _cacheByteBuffers.find(type);
        if (found == _cacheByteBuffers.end()) {
            Sys::Debug::LogError(Sys::Format(
                "{0} は読み込まれていません。\nLoadLocalAsyncかLoadAsyncを実行しているか確認してください。",
                T::FullName));
            return std::nullopt;
        }
        T view = FromByteBuffer<T>(found->second);
        _cacheRoots[type] = std::make_shared<const T>(view);
        return view;
    }

    // The root view at the offset in the buffer's first four bytes. Only for buffers the loader has verified.
    template <class T>
    static T FromByteBuffer(const MasterData::Buffer& bb) {
        if (!bb || bb->size() < sizeof(flatbuffers::uoffset_t)) {
            throw Sys::InvalidDataException("table buffer without a root offset");
        }
        auto offset = flatbuffers::ReadScalar<flatbuffers::uoffset_t>(bb->data());
        if (offset > bb->size()) throw Sys::InvalidDataException("table buffer root offset outside the buffer");
        T view;
        view.Init(static_cast<std::int32_t>(offset), bb);
        return view;
    }

private:
    struct ArchiveResult;
    Tasks::Task<void> InternalLoad(std::string cryptoKey, std::shared_ptr<Sys::Stream> zip);
    void Publish(const ArchiveResult& result);

    GetMasterDataDelegate _downloadDelegate;
    std::unordered_map<std::type_index, MasterData::Buffer> _cacheByteBuffers;
    std::unordered_map<std::type_index, std::shared_ptr<const void>> _cacheRoots;  // the per-type root slots
};

}  // namespace Orvane
