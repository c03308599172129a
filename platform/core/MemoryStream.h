#pragma once
// Streams over bytes in memory: a growable read-write block (default constructor) or a read-only view of given
// bytes. The bytes stay available through ToArray() after the stream is closed.

#include <cstdint>
#include <vector>

#include "platform/core/Stream.h"

namespace Sys {

class MemoryStream final : public Stream {
public:
    // Empty, growable, readable, writable and seekable.
    MemoryStream();
    // Read-only over the bytes (copied or moved in); writes raise NotSupportedException.
    explicit MemoryStream(std::vector<std::uint8_t> bytes);
    explicit MemoryStream(std::span<const std::uint8_t> bytes);
    ~MemoryStream() override;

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
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;

    // A copy of the whole content, whatever the position; allowed after Dispose().
    std::vector<std::uint8_t> ToArray() const { return _bytes; }

protected:
    void Dispose(bool disposing) override;

private:
    std::vector<std::uint8_t> _bytes;
    std::size_t _position = 0;
    bool _writable;
};

}  // namespace Sys
