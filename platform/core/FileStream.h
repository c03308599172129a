#pragma once
// A stream over a file of the local file system. Unbuffered: every Read and Write goes to the file.

#include <cstdint>
#include <string>

#include "platform/core/Stream.h"

namespace Sys {

enum class FileMode {
    CreateNew,     // a new file; IOException when it exists
    Create,        // a new file, or the existing one truncated
    Open,          // the existing file; FileNotFoundException when missing
    OpenOrCreate,  // the existing file, or a new one
    Truncate,      // the existing file truncated to 0
    Append,        // the existing file or a new one, positioned at its end; write access only
};

enum class FileAccess { Read = 1, Write = 2, ReadWrite = 3 };

// Accepted for callers that pass it; POSIX files are not locked.
enum class FileShare { None = 0, Read = 1, Write = 2, ReadWrite = 3, Delete = 4 };

class FileStream final : public Stream {
public:
    // Opens with read access when the mode only reads an existing file, otherwise read and write.
    FileStream(const std::string& path, FileMode mode);
    FileStream(const std::string& path, FileMode mode, FileAccess access);
    // The share, buffer size and asynchronous-I/O options are accepted and have no effect here.
    FileStream(const std::string& path, FileMode mode, FileAccess access, FileShare share, int bufferSize = 4096,
               bool useAsync = false);
    ~FileStream() override;

    using Stream::Read;
    using Stream::Write;
    using Stream::Dispose;

    bool CanRead() const override;
    bool CanSeek() const override;
    bool CanWrite() const override;
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    void Flush() override;
    // With flushToDisk, also waits until the data are on the device (before a rename that replaces a file).
    void Flush(bool flushToDisk);
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;

    const std::string& Name() const noexcept { return _path; }

protected:
    void Dispose(bool disposing) override;

private:
    std::string _path;
    FileAccess _access;
    int _fd = -1;
};

}  // namespace Sys
