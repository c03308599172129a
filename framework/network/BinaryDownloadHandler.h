#pragma once
// Receives a binary answer chunk by chunk: every chunk goes into an in-memory stream and, when a save path was
// given, into a temporary file beside it (the folder is created). Commit replaces the file at the save path with
// the temporary one once the transfer is complete; without a commit the temporary file goes with the handler,
// so a cut-off or failed download never touches what was stored before. The memory stream is handed to the
// response without a copy.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/MemoryStream.h"

namespace Orvane::Network {

class BinaryDownloadHandler {
public:
    // Throws Sys::IOException when the temporary file cannot be created.
    BinaryDownloadHandler(int bufferSize, std::string savePath);
    ~BinaryDownloadHandler();
    BinaryDownloadHandler(const BinaryDownloadHandler&) = delete;
    BinaryDownloadHandler& operator=(const BinaryDownloadHandler&) = delete;

    const std::string& SavePath() const noexcept { return _savePath; }
    // Where the bytes go until the commit ("" without a save path).
    const std::string& TemporaryPath() const noexcept { return _tempPath; }
    int BufferSize() const noexcept { return _bufferSize; }

    // False for an empty chunk, or when the file cannot take it (the transfer then fails).
    bool ReceiveData(std::span<const std::uint8_t> data);
    void ReceiveContentLength(std::uint64_t contentLength);
    // Received / announced; 0 while the length is unknown.
    float GetProgress() const noexcept;
    std::vector<std::uint8_t> GetData() const;
    void CompleteContent();
    // The complete download becomes the file at the save path (written through to the disk, then renamed over
    // it). Nothing to do without a save path. Throws Sys::IOException; the stored file is then unchanged.
    void Commit();
    // The memory stream itself; from now on it belongs to whoever holds it.
    std::shared_ptr<Sys::MemoryStream> GetMemoryStream();
    // Closes the file and, unless committed, removes the temporary one (also done by the destructor).
    void Release();

private:
    void CloseFile();

    std::shared_ptr<Sys::MemoryStream> _ms;
    int _fd = -1;
    bool _writeFailed = false;
    bool _committed = false;
    std::uint64_t _offset = 0;
    std::uint64_t _length = 0;
    bool _referencedStream = false;
    int _bufferSize;
    std::string _savePath;
    std::string _tempPath;
};

}  // namespace Orvane::Network
