/*
 * Collects a download in memory and, with a save path, in a ".part" file that Commit moves into
 * place. ReceiveData feeds both for each chunk, CompleteContent rewinds the memory stream for its
 * reader, and Release cleans up whatever was not committed. An _fd of -1 and an empty _tempPath
 * mark the memory-only case throughout.
 */
#include "framework/network/BinaryDownloadHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/core/Exception.h"

namespace Orvane::Network {

BinaryDownloadHandler::BinaryDownloadHandler(int bufferSize, std::string savePath)
    : _ms(std::make_shared<Sys::MemoryStream>()), _bufferSize(bufferSize), _savePath(std::move(savePath)) {
    if (_savePath.empty()) return;
    const std::filesystem::path path(_savePath);
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows when the open below fails.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Lying in the same folder as its target, the temporary file can be renamed over it without
    // crossing file systems.
    _tempPath = _savePath + ".part";
    _fd = ::open(_tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (_fd < 0) throw Sys::IOException("The download file could not be created.");
}

BinaryDownloadHandler::~BinaryDownloadHandler() { Release(); }

bool BinaryDownloadHandler::ReceiveData(std::span<const std::uint8_t> data) {
    if (data.empty()) return false;
    _ms->Write(data);
    if (_fd >= 0) {
        // A write may take only part of the chunk: if 600 of 1000 bytes go out, the next round
        // starts at byte 600. An interrupted write is simply repeated.
        for (std::size_t done = 0; done < data.size();) {
            const ssize_t n = ::write(_fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Remembered so that Commit refuses the incomplete file, even if later chunks
                // could be written.
                _writeFailed = true;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    _offset += data.size();
    return true;
}

void BinaryDownloadHandler::ReceiveContentLength(std::uint64_t contentLength) { _length = contentLength; }

float BinaryDownloadHandler::GetProgress() const noexcept {
    if (_length == 0) return 0.0f;
    // 50 of 200 announced bytes give 0.25.
    return static_cast<float>(static_cast<double>(_offset) / static_cast<double>(_length));
}

std::vector<std::uint8_t> BinaryDownloadHandler::GetData() const { return _ms->ToArray(); }

void BinaryDownloadHandler::CompleteContent() { _ms->SetPosition(0); }

void BinaryDownloadHandler::Commit() {
    if (_tempPath.empty() || _committed) return;
    // The order matters: the content is synced before the rename, so the final name does not come
    // to point at bytes not yet on disk. The descriptor is closed even after a failure, and the -1
    // keeps Release from closing it twice.
    bool ok = _fd >= 0 && !_writeFailed && ::fsync(_fd) == 0;
    if (_fd >= 0) ok = ::close(_fd) == 0 && ok;
    _fd = -1;
    ok = ok && std::rename(_tempPath.c_str(), _savePath.c_str()) == 0;
    if (!ok) {
        std::remove(_tempPath.c_str());
        throw Sys::IOException("The download could not be stored at its path.");
    }
    _committed = true;
    // The rename is durable once the folder's entry is on disk; a folder that cannot be synced keeps the file.
    const std::filesystem::path folder = std::filesystem::path(_savePath).parent_path();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::shared_ptr<Sys::MemoryStream> BinaryDownloadHandler::GetMemoryStream() {
    _referencedStream = true;
    return _ms;
}

void BinaryDownloadHandler::CloseFile() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

// May run more than once: the closed descriptor and the cleared path leave a second call nothing
// to do.
void BinaryDownloadHandler::Release() {
    CloseFile();
    if (!_tempPath.empty() && !_committed) {
        std::remove(_tempPath.c_str());
        _tempPath.clear();
    }
    // An unreferenced stream goes with the handler; a handed-out one lives on with its holder.
}

}  // namespace Orvane::Network
