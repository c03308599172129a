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
#include "platform/core/MemoryStream.h"
#include "platform/engine/Application.h"
#include "platform/net/WebRequest.h"
#include "platform/tasks/Awaitables.h"
#include "platform/zip/ZipArchive.h"

namespace Orvane {

namespace {

// The container around the zip: its header, the dummy block and at most a block of padding.
constexpr std::uint64_t ContainerOverhead = CryptoFileStream::HeaderSize + 2 * Crypto::AesBlockSize;
// Reads of a stream of unknown length grow by this much.
constexpr std::size_t UnknownLengthChunk = 1u << 20;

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
// The budget bounds the sum of the sizes the table entries state, checked before the first one is inflated.
void ExtractZip(Zip::ZipArchive& zs, const TablePairs& fileNameDictionary, std::uint64_t budget,
                std::vector<std::pair<std::type_index, MasterData::Buffer>>& out) {
    auto namesTable = [&](const Zip::EntryInfo& entry) {
        const std::string_view fileName = EntryFileName(entry.Name);
        return std::any_of(fileNameDictionary.begin(), fileNameDictionary.end(),
                           [&](const auto& pair) { return pair.second == fileName; });
    };
    std::uint64_t stated = 0;
    for (const Zip::EntryInfo& entry : zs.Entries()) {
        if (entry.IsDirectory || !namesTable(entry)) continue;
        stated = entry.Size > UINT64_MAX - stated ? UINT64_MAX : stated + entry.Size;
    }
    if (stated > budget) {
        throw Zip::InvalidArchiveException("the archive's tables state " + std::to_string(stated) +
                                           " bytes, more than the budget of " + std::to_string(budget) + " bytes");
    }
    for (std::size_t i = 0; i < zs.EntryCount(); ++i) {
        const Zip::EntryInfo& entry = zs.Entry(i);
        if (entry.IsDirectory) continue;
        std::string_view fileName = EntryFileName(entry.Name);
        std::vector<std::type_index> types;
        for (const auto& [type, name] : fileNameDictionary) {
            if (name == fileName) types.push_back(type);
        }
        if (types.empty()) continue;
        auto buffer = std::make_shared<const MasterData::Bytes>(zs.ReadEntry(i));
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

// Reads until the buffer is full or the stream ends; the count read.
std::size_t ReadFully(Sys::Stream& stream, std::span<std::uint8_t> buffer) {
    std::size_t total = 0;
    while (total < buffer.size()) {
        const std::size_t n = stream.Read(buffer.subspan(total));
        if (n == 0) break;
        total += n;
    }
    return total;
}

[[noreturn]] void ThrowOverBudget(std::uint64_t limit) {
    throw Zip::InvalidArchiveException("the master-data archive is larger than its budget of " +
                                       std::to_string(limit) + " bytes");
}

// The whole rest of the stream in one buffer: sized from the stream's length when it has one (no growth),
// never beyond `limit` bytes.
std::vector<std::uint8_t> ReadWhole(Sys::Stream& input, std::uint64_t limit) {
    std::vector<std::uint8_t> bytes;
    if (input.CanSeek()) {
        const std::int64_t left = std::max<std::int64_t>(input.Length() - input.Position(), 0);
        if (static_cast<std::uint64_t>(left) > limit) ThrowOverBudget(limit);
        bytes.resize(static_cast<std::size_t>(left));
        bytes.resize(ReadFully(input, bytes));
        return bytes;
    }
    while (true) {
        const std::size_t have = bytes.size();
        if (have > limit) ThrowOverBudget(limit);
        bytes.resize(have + UnknownLengthChunk);
        const std::size_t n = ReadFully(input, std::span(bytes).subspan(have));
        bytes.resize(have + n);
        if (n < UnknownLengthChunk) break;
    }
    if (bytes.size() > limit) ThrowOverBudget(limit);
    return bytes;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A shipped path beginning with "jar:" names the file inside the app package; here the package is served over
// http(s), so the rest of the path is the address of its web request.
constexpr std::string_view JarPrefix = "jar:";

Tasks::Task<std::vector<std::uint8_t>> ReadShipped(std::string path) {
    auto request = Net::WebRequest::Get(path.substr(JarPrefix.size()));
    co_await Net::SendAsync(request);
    if (request->GetResult() != Net::Result::Success) {
        throw Sys::IOException("the shipped master data \"" + path + "\" could not be read: " +
                               Net::ResultName(request->GetResult()) + " " + std::to_string(request->ResponseCode()) +
                               " " + request->Error());
    }
    auto stream = std::make_shared<Sys::MemoryStream>(std::span<const std::uint8_t>(request->Data()));
    std::exception_ptr failure;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = co_await SaveUtility::LoadBinaryAsync(stream);
    } catch (...) {
        failure = std::current_exception();
    }
    stream->Dispose();
    if (failure) std::rethrow_exception(failure);
    co_return bytes;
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

    const std::uint64_t budget = MaxArchiveSize;
    const std::uint64_t readLimit = budget > UINT64_MAX - ContainerOverhead ? UINT64_MAX : budget + ContainerOverhead;
    std::function<void()> work = [result, pairs = std::move(pairs), path, cryptoKey, zip, budget, readLimit] {
        std::vector<std::uint8_t> encrypted;
        if (zip) {
            encrypted = ReadWhole(*zip, readLimit);
        } else {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) {
                throw Sys::FileNotFoundException("ストレージに保存されているマスターデータが存在しない。");
            }
            Sys::FileStream file(path, Sys::FileMode::Open, Sys::FileAccess::Read);
            encrypted = ReadWhole(file, readLimit);
            file.Dispose();
        }
        std::vector<std::uint8_t> plain = CryptoFileStream::DecryptAll(encrypted, Sys::NullableString(cryptoKey));
        std::vector<std::uint8_t>().swap(encrypted);
        std::string hash = EncryptUtility::CalcSha256(plain);
        Sys::Debug::Log("MasterData hash: " + hash);
        result->hash = hash;  // kept even when the zip below turns out damaged
        Zip::ZipArchive zs(plain);
        ExtractZip(zs, pairs, budget, result->buffers);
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

namespace {

// Something at the stored archive's path that cannot be loaded (a folder, an unreadable file): removed so that
// the download can take its place; the log says so plainly when it cannot be removed.
void RemoveInTheWay(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::error_code gone;
    if (ec || std::filesystem::exists(std::filesystem::symlink_status(path, gone))) {
        Sys::Debug::LogError("The stored master data is not a readable file and cannot be removed (" +
                             (ec ? ec.message() : std::string("it is still there")) +
                             "): the downloaded archive cannot be stored until it is removed.");
    } else {
        Sys::Debug::Log("The stored master data was not a readable file and has been removed.");
    }
}

}  // namespace

Tasks::Task<void> MasterDataManager::LoadAsync(std::string cryptoKey) {
    const std::string path = FilePath();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status)) {
        Sys::Debug::Log("ストレージのマスターデータの読込開始。");
        bool loaded = false;
        std::optional<std::string> inTheWay;
        if (!std::filesystem::is_regular_file(status)) {
            inTheWay = std::filesystem::is_directory(status) ? "a folder" : "not a regular file";
        } else {
            try {
                co_await InternalLoad(cryptoKey, nullptr);
                loaded = true;
            } catch (const Sys::CryptographicException&) {
                Sys::Debug::Log("ストレージのマスターデータの展開に失敗した。");
            } catch (const Zip::InvalidArchiveException& e) {
                Sys::Debug::LogError("ストレージのマスターデータが破損している可能性がある。");
                Sys::Debug::LogException(e);
            } catch (const Sys::FileNotFoundException&) {
                throw;  // vanished since the check: the load fails, as for any other failure
            } catch (const Sys::DirectoryNotFoundException&) {
                throw;
            } catch (const Sys::IOException& e) {
                inTheWay = std::string("unreadable: ") + e.what();
            }
        }
        if (inTheWay) {
            // As damaged as an archive that does not unzip: the download replaces it.
            Sys::Debug::LogError("ストレージのマスターデータが破損している可能性がある。");
            Sys::Debug::LogError("The stored master data is " + *inTheWay + ".");
            RemoveInTheWay(path);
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
        std::vector<std::uint8_t> bytes;
        if (StartsWith(path, JarPrefix)) {
            bytes = co_await ReadShipped(std::move(path));
        } else {
            bytes = co_await SaveUtility::LoadBinaryWithPathAsync(path);
        }
        auto buffer = std::make_shared<const MasterData::Bytes>(std::move(bytes));
        VerifyTable(type, *buffer);
        _cacheByteBuffers[type] = buffer;
    }
}

}  // namespace Orvane
