#include "framework/MasterDataManager.h"

#include <algorithm>
#include <filesystem>

#include "MasterData/TableRegistry.h"
#include "framework/CryptoFileStream.h"
#include "framework/EncryptUtility.h"
#include "framework/FrameworkSettings.h"
#include "framework/SaveUtility.h"
#include "framework/network/Api.h"
#include "platform/core/FileStream.h"
#include "platform/engine/Application.h"
#include "platform/tasks/Awaitables.h"
#include "platform/zip/ZipArchive.h"

namespace Orvane {

namespace {

constexpr std::size_t ChunkSize = 4096;

using TablePairs = std::vector<std::pair<std::type_index, std::string>>;

std::string Describe(const std::exception& e) { return std::string(Sys::TypeNameOf(e)) + ": " + e.what(); }

bool IsLocalMaster(const std::vector<std::string>& locals, std::string_view fileName) {
    return std::find(locals.begin(), locals.end(), fileName) != locals.end();
}

void VerifyTable(std::type_index rootType, const MasterData::Bytes& bytes) {
    const MasterData::TableInfo* table = MasterData::FindTableByRootType(rootType);
    if (table == nullptr) throw Sys::InvalidOperationException("no schema is known for a table root type");
    table->Verify(bytes);
}

std::string_view EntryFileName(std::string_view name) {
    auto slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

// What the worker hands back to the main loop; written only by the worker, read only after it completed.
struct MasterDataManager::ArchiveResult {
    std::optional<std::string> hash;
    std::vector<std::pair<std::type_index, MasterData::Buffer>> buffers;  // one per table; later entries win
};

namespace {

// Every entry that names a kept table, in archive order, verified against its table's schema. A damaged table
// is a damaged archive.
void ExtractZip(Zip::ZipArchive& zs, const TablePairs& fileNameDictionary,
                std::vector<std::pair<std::type_index, MasterData::Buffer>>& out) {
    for (std::size_t i = 0; i < zs.EntryCount(); ++i) {
        const Zip::EntryInfo& entry = zs.Entry(i);
        if (entry.IsDirectory) continue;
        std::string_view fileName = EntryFileName(entry.Name);
        std::vector<std::type_index> types;
        for (const auto& [type, name] : fileNameDictionary) {
            if (name == fileName) types.push_back(type);
        }
        if (types.empty()) continue;
        auto buffer = std::make_shared<const MasterData::Bytes>(zs.ReadEntry(i, ChunkSize));
        for (const auto& type : types) {
            try {
                VerifyTable(type, *buffer);
            } catch (const Sys::InvalidDataException& e) {
                throw Zip::InvalidArchiveException("zip entry \"" + entry.Name + "\": " + e.what());
            }
            // A later entry of the same table replaces the earlier one (and frees it).
            auto same = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == type; });
            if (same != out.end()) {
                same->second = buffer;
            } else {
                out.emplace_back(type, buffer);
            }
        }
    }
}

}  // namespace

MasterDataManager& MasterDataManager::Instance() {
    static MasterDataManager instance;
    return instance;
}

MasterDataManager::MasterDataManager() : Resolver(Resolvers::MasterDataResolver::Instance()) {}

std::vector<std::string> MasterDataManager::LocalMasters() {
    auto settings = FrameworkSettings::Object();
    return settings ? settings->LocalMasters : std::vector<std::string>();
}

std::string MasterDataManager::FilePath() const { return SaveUtility::GetEncryptSavePath(FileNameKey); }

std::string MasterDataManager::StreamingMasterDataDirectory() {
    return Engine::Application::StreamingAssetsPath() + "/MasterData";
}

void MasterDataManager::Release() {
    _cacheRoots.clear();
    _cacheByteBuffers.clear();
}

void MasterDataManager::Publish(const ArchiveResult& result) {
    for (const auto& [type, buffer] : result.buffers) _cacheByteBuffers[type] = buffer;
}

Tasks::Task<void> MasterDataManager::InternalLoad(std::string cryptoKey, std::shared_ptr<Sys::Stream> zip) {
    TablePairs pairs;
    const std::vector<std::string> locals = LocalMasters();
    if (auto table = Resolver ? Resolver->GetFileNameDictionary() : nullptr) {
        for (const auto& [type, name] : *table) {
            if (!IsLocalMaster(locals, name)) pairs.emplace_back(type, std::string(name));
        }
    }
    std::string path = FilePath();
    auto result = std::make_shared<ArchiveResult>();

    std::function<void()> work = [result, pairs = std::move(pairs), path, cryptoKey, zip] {
        std::shared_ptr<Sys::Stream> input = zip;
        if (!input) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) {
                throw Sys::FileNotFoundException("ストレージに保存されているマスターデータが存在しない。");
            }
            input = std::make_shared<Sys::FileStream>(path, Sys::FileMode::Open, Sys::FileAccess::Read);
        }
        std::vector<std::uint8_t> plain;
        {
            CryptoFileStream crypto(input, std::nullopt, Sys::NullableString(cryptoKey), CryptoStreamMode::Read);
            std::vector<std::uint8_t> chunk(ChunkSize);
            while (std::size_t n = crypto.Read(chunk)) plain.insert(plain.end(), chunk.begin(), chunk.begin() + n);
            crypto.Dispose();
        }
        std::string hash = EncryptUtility::CalcSha256(plain);
        Sys::Debug::Log("MasterData hash: " + hash);
        result->hash = hash;  // kept even when the zip below turns out damaged
        Zip::ZipArchive zs(plain);
        ExtractZip(zs, pairs, result->buffers);
    };

    std::exception_ptr failure;
    try {
        co_await Tasks::RunOnWorker(std::move(work));
    } catch (...) {
        failure = std::current_exception();
    }
    if (zip) {
        try {
            zip->Dispose();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    // The worker has completed: its result is complete and no longer touched by it.
    if (result->hash) Network::Api::SetMasterDataVersionHash(*result->hash);
    if (failure) std::rethrow_exception(failure);
    Publish(*result);
}

Tasks::Task<void> MasterDataManager::LoadAsync(std::string cryptoKey) {
    std::error_code ec;
    if (std::filesystem::exists(FilePath(), ec)) {
        Sys::Debug::Log("ストレージのマスターデータの読込開始。");
        bool loaded = false;
        try {
            co_await InternalLoad(cryptoKey, nullptr);
            loaded = true;
        } catch (const Sys::CryptographicException&) {
            Sys::Debug::Log("ストレージのマスターデータの展開に失敗した。");
        } catch (const Zip::InvalidArchiveException& e) {
            Sys::Debug::LogError("ストレージのマスターデータが破損している可能性がある。");
            Sys::Debug::LogException(e);
        }
        if (loaded) {
            Sys::Debug::Log("マスターデータ読込完了");
            co_return;
        }
        // A failed stored attempt published nothing, so the download starts from the map as it was.
    }

    if (!_downloadDelegate) {
        Sys::Debug::LogError("MasterDataManager.DownloadDelegateが登録されていない。");
        throw Sys::NullReferenceException();
    }
    Sys::Debug::Log("最新のマスターデータを取得する。");

    std::shared_ptr<DownloadResponse> response;
    std::exception_ptr failure;
    try {
        Tasks::Task<std::shared_ptr<DownloadResponse>> download = _downloadDelegate(FilePath());
        response = co_await download;
        if (!response) throw Sys::NullReferenceException("the master-data download gave no response");
        if (response->Error) throw DownloadException(response);
        // Without a stream there is nothing to load; never fall back to the stored file here.
        if (!response->Data) throw Sys::NullReferenceException("the master-data download gave no data");
        co_await InternalLoad(cryptoKey, response->Data);
    } catch (const std::exception& e) {
        Sys::Debug::LogError("マスターデータの読込に失敗した。\n" + Describe(e));
        failure = std::current_exception();
    } catch (...) {
        Sys::Debug::LogError("マスターデータの読込に失敗した。\nunknown exception");
        failure = std::current_exception();
    }
    if (response && response->Data) {
        try {
            response->Data->Dispose();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
    Sys::Debug::Log("マスターデータの読込完了");
}

Tasks::Task<void> MasterDataManager::LoadLocalAsync() {
    auto table = Resolver ? Resolver->GetFileNameDictionary() : nullptr;
    if (!table) co_return;
    const std::vector<std::string> locals = LocalMasters();
    for (const auto& [type, name] : *table) {
        if (!IsLocalMaster(locals, name)) continue;
        std::string path = StreamingMasterDataDirectory() + "/" + std::string(name);
        std::vector<std::uint8_t> bytes = co_await SaveUtility::LoadBinaryWithPathAsync(path);
        auto buffer = std::make_shared<const MasterData::Bytes>(std::move(bytes));
        VerifyTable(type, *buffer);
        _cacheByteBuffers[type] = buffer;
    }
}

}  // namespace Orvane
