#include "framework/SaveUtility.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "framework/CryptoFileStream.h"
#include "framework/EncryptUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/core/FileStream.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Random.h"
#include "platform/engine/Application.h"

namespace fs = std::filesystem;

namespace Orvane {

namespace {

constexpr std::size_t ReadChunk = 1024;

Sys::NullableString& PassPhraseSetting() {
    static Sys::NullableString passPhrase;
    return passPhrase;
}

[[noreturn]] void ThrowFs(const std::string& what, const std::error_code& ec) {
    if (ec == std::errc::no_such_file_or_directory) throw Sys::DirectoryNotFoundException(what + ": " + ec.message());
    throw Sys::IOException(what + ": " + ec.message());
}

// Makes the written data durable before the rename that publishes them.
void SyncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Sys::IOException("Could not open '" + path + "': " + std::strerror(errno));
    int rc = ::fsync(fd);
    int error = errno;
    ::close(fd);
    if (rc != 0) throw Sys::IOException("Could not flush '" + path + "': " + std::strerror(error));
}

// Makes a rename inside the folder durable, so that a power cut just after a save cannot bring the previous file
// back.
void SyncFolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw Sys::IOException("Could not open the folder '" + folder + "': " + std::strerror(errno));
    int rc = ::fsync(fd);
    int error = errno;
    ::close(fd);
    if (rc != 0) throw Sys::IOException("Could not flush the folder '" + folder + "': " + std::strerror(error));
}

constexpr std::string_view TemporaryInfix = "_tmp";
constexpr std::size_t TemporaryDigits = 8;

// A fresh name beside the target, so that two writers never share one temporary file. Every temporary file of a
// record (its new content, its backup copy, a restored backup) is named after the record's file.
std::string TemporaryPathFor(const std::string& path) {
    return path + std::string(TemporaryInfix) + Crypto::ToHexLower(Crypto::RandomBytes(TemporaryDigits / 2));
}

// Whether `name` is a temporary file name of the file named `file`: `file` + "_tmp" + 8 lower-case hex digits.
bool IsTemporaryOf(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + TemporaryInfix.size() + TemporaryDigits) return false;
    if (!name.starts_with(file) || name.substr(file.size(), TemporaryInfix.size()) != TemporaryInfix) return false;
    for (char c : name.substr(file.size() + TemporaryInfix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Removes the temporary files that saves of `path` left behind when they were cut off (a crash or a kill between
// the temporary write and the rename). Nothing is locked: a load run beside a save of the same file (which the
// app never does) may take the save's temporary file, and that save then fails, leaving the previous content.
// Failures to list or remove are ignored: such files stand in nothing's way.
void RemoveStrayTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string file = target.filename().string();
    if (file.empty()) return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    std::vector<fs::path> stray;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (IsTemporaryOf(it->path().filename().string(), file)) stray.push_back(it->path());
    for (const fs::path& temp : stray) {
        std::error_code removed;
        if (fs::remove(temp, removed) && !removed)
            Sys::Debug::LogWarning("Removed the temporary file of a save that did not finish: " + temp.filename().string());
    }
}

// Flushes the temporary file and renames it over `path`. A failure removes the temporary file and leaves `path`
// untouched.
void ReplaceWithTemporary(const std::string& temp, const std::string& path) {
    try {
        SyncFile(temp);
        std::error_code ec;
        fs::rename(temp, path, ec);
        if (ec) ThrowFs("Could not replace '" + path + "'", ec);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

// Copies the file `from` over `to` whole: a temporary copy named after the record's file `record`, flushed and
// renamed over `to`. A failure removes the temporary copy and leaves `to` as it was.
void CopyWhole(const std::string& from, const std::string& to, const std::string& record) {
    const std::string temp = TemporaryPathFor(record);
    std::error_code ec;
    fs::copy_file(from, temp, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        ThrowFs("Could not copy '" + from + "'", ec);
    }
    ReplaceWithTemporary(temp, to);
}

// ReplaceWithTemporary, then flushes the folder. A failure of the last flush is raised with the new content in
// place.
void PublishTemporary(const std::string& temp, const std::string& path) {
    ReplaceWithTemporary(temp, path);
    SyncFolderOf(path);
}

// Writes the container to a temporary file beside `path`, then publishes it over `path`.
void WriteContainerAtomically(const std::string& path, const Sys::NullableString& passPhrase,
                              const std::function<void(Sys::Stream&)>& writePayload) {
    std::string temp = TemporaryPathFor(path);
    try {
        CryptoFileStream stream(temp, Sys::FileMode::CreateNew, Sys::FileAccess::Write, passPhrase);
        writePayload(stream);
        stream.Dispose();  // writes the last block; errors surface here, not in a destructor
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
    PublishTemporary(temp, path);
}

// The first step of every save: the folder part of the path, created when missing. False when there is none.
bool PrepareFolder(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) ThrowFs("Could not create the folder '" + folder.string() + "'", ec);
    return true;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// `fromFile`: the stream reads a local file, whose size (the ciphertext's) bounds the payload and may be reserved.
std::vector<std::uint8_t> ReadPayload(CryptoFileStream& stream, bool fromFile) {
    std::vector<std::uint8_t> bytes;
    if (fromFile) bytes.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, stream.Length())));
    std::uint8_t chunk[ReadChunk];
    for (;;) {
        std::size_t n = stream.Read(std::span<std::uint8_t>(chunk, ReadChunk));
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace

std::string SaveUtility::SavePath() { return Engine::Application::PersistentDataPath() + "/cache/"; }

const Sys::NullableString& SaveUtility::EncryptPassphrase() { return PassPhraseSetting(); }
void SaveUtility::SetEncryptPassphrase(Sys::NullableString passPhrase) { PassPhraseSetting() = std::move(passPhrase); }

std::string SaveUtility::GetEncryptSavePath(std::string_view key) { return SavePath() + EncryptUtility::Encrypt(key); }

bool SaveUtility::Exists(std::string_view key) {
    std::error_code ec;
    return fs::is_regular_file(GetEncryptSavePath(key), ec);
}

void SaveUtility::Delete(std::string_view key) {
    std::string path = GetEncryptSavePath(key);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    fs::remove(path, ec);
    if (ec) ThrowFs("Could not delete '" + path + "'", ec);
}

void SaveUtility::DeleteAll(const std::optional<std::vector<std::string>>& excludeKeys) {
    std::string folder = SavePath();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw Sys::DirectoryNotFoundException("Could not find a part of the path '" + folder + "'.");
    std::set<std::string> keep;
    if (excludeKeys)
        for (const auto& key : *excludeKeys) keep.insert(EncryptUtility::Encrypt(key));
    std::vector<fs::path> doomed;
    fs::directory_iterator it(folder, ec);
    if (ec) ThrowFs("Could not list '" + folder + "'", ec);
    for (const auto& entry : it) {
        std::error_code typeError;
        if (entry.is_directory(typeError)) continue;
        if (keep.count(entry.path().filename().string())) continue;
        doomed.push_back(entry.path());
    }
    for (const auto& path : doomed) {
        fs::remove(path, ec);
        if (ec) ThrowFs("Could not delete '" + path.string() + "'", ec);
    }
}

std::string SaveUtility::GetBackupPath(std::string_view key) {
    return GetEncryptSavePath(key) + std::string(BackUpSuffix);
}

void SaveUtility::RestoreBackup(std::string_view key) {
    const std::string path = GetEncryptSavePath(key);
    const std::string backup = path + std::string(BackUpSuffix);
    std::error_code ec;
    if (!fs::is_regular_file(backup, ec)) throw Sys::FileNotFoundException("Could not find file '" + backup + "'.");
    CopyWhole(backup, path, path);
    SyncFolderOf(path);
}

void SaveUtility::BackUp(std::string_view key) {
    const std::string path = GetEncryptSavePath(key);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw Sys::FileNotFoundException("Could not find file '" + path + "'.");
    CopyWhole(path, path + std::string(BackUpSuffix), path);
    SyncFolderOf(path);
}

void SaveUtility::SaveObjectWithPath(const std::string& path, const Sys::NullableString& passPhrase,
                                     const std::function<std::string()>& serialise) {
    if (!PrepareFolder(path)) return;
    // The backup is the previous content of the file, put in place whole (a temporary copy and a rename), so that
    // a crash while it is made leaves the older backup. If making it fails, nothing has been written yet and the
    // error is raised; an older backup is never copied back over the file.
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) CopyWhole(path, path + std::string(BackUpSuffix), path);
    WriteContainerAtomically(path, passPhrase, [&serialise](Sys::Stream& stream) {
        std::string json = serialise();
        stream.Write(AsBytes(json));
    });
}

std::string SaveUtility::LoadObjectPayload(const std::string& path, const Sys::NullableString& passPhrase) {
    RemoveStrayTemporaries(path);
    // Before the first save the folder itself is missing; that is a missing file too.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw Sys::FileNotFoundException("Could not find file '" + path + "'.");
    CryptoFileStream stream(path, Sys::FileMode::Open, Sys::FileAccess::Read, passPhrase);
    auto bytes = ReadPayload(stream, true);
    stream.Dispose();
    return std::string(bytes.begin(), bytes.end());
}

void SaveUtility::SaveBinary(std::string_view key, std::span<const std::uint8_t> bytes) {
    SaveBinaryWithPath(GetEncryptSavePath(key), bytes);
}

void SaveUtility::SaveBinaryWithPath(const std::string& path, std::span<const std::uint8_t> bytes) {
    SaveBinaryWithPath(path, bytes, EncryptPassphrase());
}

void SaveUtility::SaveBinaryWithPath(const std::string& path, std::span<const std::uint8_t> bytes,
                                     const Sys::NullableString& passPhrase) {
    if (!PrepareFolder(path)) return;
    WriteContainerAtomically(path, passPhrase, [bytes](Sys::Stream& stream) { stream.Write(bytes); });
}

std::vector<std::uint8_t> SaveUtility::LoadBinary(std::string_view key) {
    return LoadBinaryWithPath(GetEncryptSavePath(key));
}

std::vector<std::uint8_t> SaveUtility::LoadBinaryWithPath(const std::string& path) {
    return LoadBinaryWithPath(path, EncryptPassphrase());
}

std::vector<std::uint8_t> SaveUtility::LoadBinaryWithPath(const std::string& path,
                                                          const Sys::NullableString& passPhrase) {
    RemoveStrayTemporaries(path);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw Sys::FileNotFoundException();
    CryptoFileStream stream(path, Sys::FileMode::Open, Sys::FileAccess::Read, passPhrase);
    auto bytes = ReadPayload(stream, true);
    stream.Dispose();
    return bytes;
}

std::vector<std::uint8_t> SaveUtility::LoadBinary(std::shared_ptr<Sys::Stream> stream) {
    return LoadBinary(std::move(stream), EncryptPassphrase());
}

std::vector<std::uint8_t> SaveUtility::LoadBinary(std::shared_ptr<Sys::Stream> stream,
                                                  const Sys::NullableString& passPhrase) {
    if (!stream) throw Sys::FileNotFoundException();
    if (!stream->CanRead()) {
        // The two-argument wrapper would open a writer and put a header into the caller's stream.
        stream->Dispose();
        throw Sys::NotSupportedException("Stream does not support reading.");
    }
    CryptoFileStream crypto(std::move(stream), passPhrase);
    auto bytes = ReadPayload(crypto, false);
    crypto.Dispose();
    return bytes;
}

Tasks::Task<void> SaveUtility::SaveBinaryAsync(std::string_view key, std::vector<std::uint8_t> bytes) {
    std::function<void()> work = [path = GetEncryptSavePath(key), passPhrase = EncryptPassphrase(),
                                  bytes = std::move(bytes)] { SaveBinaryWithPath(path, bytes, passPhrase); };
    return Tasks::RunOnWorker(std::move(work));
}

Tasks::Task<std::vector<std::uint8_t>> SaveUtility::LoadBinaryAsync(std::string_view key) {
    return LoadBinaryWithPathAsync(GetEncryptSavePath(key));
}

Tasks::Task<std::vector<std::uint8_t>> SaveUtility::LoadBinaryWithPathAsync(std::string path) {
    std::function<std::vector<std::uint8_t>()> work = [path = std::move(path), passPhrase = EncryptPassphrase()] {
        return LoadBinaryWithPath(path, passPhrase);
    };
    return Tasks::RunOnWorker(std::move(work));
}

Tasks::Task<std::vector<std::uint8_t>> SaveUtility::LoadBinaryAsync(std::shared_ptr<Sys::Stream> stream) {
    std::function<std::vector<std::uint8_t>()> work = [stream = std::move(stream), passPhrase = EncryptPassphrase()] {
        return LoadBinary(stream, passPhrase);
    };
    return Tasks::RunOnWorker(std::move(work));
}

}  // namespace Orvane
