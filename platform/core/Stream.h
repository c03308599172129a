#pragma once
// The byte-stream abstraction: files, memory blocks and the stream wrappers on top of them (cipher streams).
// A stream is used by one thread at a time. Dispose() closes it (a wrapper also closes the stream it wraps);
// after that every operation but Dispose() raises ObjectDisposedException.
//
// A derived class overrides Dispose(bool) and the virtual Read/Write, so it adds
// `using Stream::Read; using Stream::Write; using Stream::Dispose;` to keep the other overloads visible.
//
// Errors: an operation the stream cannot do raises NotSupportedException (reading a write-only stream, seeking an
// unseekable one); a bad buffer range ArgumentOutOfRangeException; the device's failures IOException kinds.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Sys {

enum class SeekOrigin { Begin, Current, End };

class Stream {
public:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    // Derived classes dispose themselves in their own destructors (a destructor cannot reach an override).
    virtual ~Stream() = default;

    virtual bool CanRead() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool CanWrite() const = 0;
    virtual std::int64_t Length() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    virtual void Flush() = 0;
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin) = 0;
    virtual void SetLength(std::int64_t length) = 0;
    // Reads up to buffer.size() bytes; returns fewer only at the end of the data, 0 once it is reached.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    // Writes every byte or raises.
    virtual void Write(std::span<const std::uint8_t> data) = 0;

    // The (buffer, offset, count) forms check the range first.
    std::size_t Read(std::span<std::uint8_t> buffer, std::size_t offset, std::size_t count);
    void Write(std::span<const std::uint8_t> buffer, std::size_t offset, std::size_t count);
    // The next byte, or -1 at the end.
    int ReadByte();
    void WriteByte(std::uint8_t value);

    // Closes the stream; later calls do nothing. Errors of the closing itself (a final write) are raised.
    void Dispose();
    void Close() { Dispose(); }
    bool IsDisposed() const noexcept { return _disposed; }

protected:
    // Releases the stream's resources; called once. `disposing` is false when called from a destructor, where
    // errors are swallowed by DisposeFromDestructor().
    virtual void Dispose(bool disposing) = 0;
    // For destructors of derived classes: disposes when not done yet and never throws.
    void DisposeFromDestructor() noexcept;
    // Raises ObjectDisposedException when the stream is closed.
    void ThrowIfDisposed() const;

private:
    bool _disposed = false;
};

}  // namespace Sys
