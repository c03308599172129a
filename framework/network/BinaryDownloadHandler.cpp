#include "framework/network/BinaryDownloadHandler.h"

#include <filesystem>

#include "platform/core/Exception.h"

namespace Orvane::Network {

BinaryDownloadHandler::BinaryDownloadHandler(int bufferSize, std::string savePath)
    : _ms(std::make_shared<Sys::MemoryStream>()), _bufferSize(bufferSize), _savePath(std::move(savePath)) {
    if (_savePath.empty()) return;
    const std::filesystem::path path(_savePath);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    _fs.open(path, std::ios::binary | std::ios::trunc);
    if (!_fs) throw Sys::IOException("The download file could not be created.");
    _hasFile = true;
}

BinaryDownloadHandler::~BinaryDownloadHandler() { Release(); }

bool BinaryDownloadHandler::ReceiveData(std::span<const std::uint8_t> data) {
    if (data.empty()) return false;
    _ms->Write(data);
    if (_hasFile) {
        _fs.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!_fs) return false;
    }
    _offset += data.size();
    return true;
}

void BinaryDownloadHandler::ReceiveContentLength(std::uint64_t contentLength) { _length = contentLength; }

float BinaryDownloadHandler::GetProgress() const noexcept {
    if (_length == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(_offset) / static_cast<double>(_length));
}

std::vector<std::uint8_t> BinaryDownloadHandler::GetData() const { return _ms->ToArray(); }

void BinaryDownloadHandler::CompleteContent() {
    _ms->SetPosition(0);
    if (_hasFile) _fs.flush();
}

std::shared_ptr<Sys::MemoryStream> BinaryDownloadHandler::GetMemoryStream() {
    _referencedStream = true;
    return _ms;
}

void BinaryDownloadHandler::Release() {
    if (_hasFile) {
        _fs.close();
        _hasFile = false;
    }
    // An unreferenced stream goes with the handler; a handed-out one lives on with its holder.
}

}  // namespace Orvane::Network
