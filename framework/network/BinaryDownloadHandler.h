#pragma once
// Receives a binary answer chunk by chunk: every chunk goes into an in-memory stream and, when a save path was
// given, into that file (created with its folder, replacing an existing one). The memory stream is handed to the
// response without a copy.

#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/MemoryStream.h"

namespace Orvane::Network {

class BinaryDownloadHandler {
public:
    // Throws Sys::IOException when the file cannot be created.
    BinaryDownloadHandler(int bufferSize, std::string savePath);
    ~BinaryDownloadHandler();
    BinaryDownloadHandler(const BinaryDownloadHandler&) = delete;
    BinaryDownloadHandler& operator=(const BinaryDownloadHandler&) = delete;

    const std::string& SavePath() const noexcept { return _savePath; }
    int BufferSize() const noexcept { return _bufferSize; }

    // False for an empty chunk, or when the file cannot take it (the transfer then fails).
    bool ReceiveData(std::span<const std::uint8_t> data);
    void ReceiveContentLength(std::uint64_t contentLength);
    // Received / announced; 0 while the length is unknown.
    float GetProgress() const noexcept;
    std::vector<std::uint8_t> GetData() const;
    void CompleteContent();
    // The memory stream itself; from now on it belongs to whoever holds it.
    std::shared_ptr<Sys::MemoryStream> GetMemoryStream();
    // Closes the file (also done by the destructor).
    void Release();

private:
    std::shared_ptr<Sys::MemoryStream> _ms;
    std::ofstream _fs;
    bool _hasFile = false;
    std::uint64_t _offset = 0;
    std::uint64_t _length = 0;
    bool _referencedStream = false;
    int _bufferSize;
    std::string _savePath;
};

}  // namespace Orvane::Network
