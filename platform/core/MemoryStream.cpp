/*
 * Keeps a byte vector and one position that reads, writes and seeks share. The Can queries turn
 * false once the stream is disposed, and the other public operations defined here throw then. The
 * position may lie beyond the end of the data: Read then returns 0, and Write first fills the gap
 * with zeros. Only a default-constructed stream can change its bytes.
 */
#include "platform/core/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/core/Exception.h"

namespace Sys {

namespace {
// Lengths and positions of memory streams stay within a signed 32-bit range, like the arrays they expose.
constexpr std::int64_t MaxLength = std::numeric_limits<std::int32_t>::max();
}  // namespace

MemoryStream::MemoryStream() : _writable(true) {}
MemoryStream::MemoryStream(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)), _writable(false) {}
MemoryStream::MemoryStream(std::span<const std::uint8_t> bytes) : _bytes(bytes.begin(), bytes.end()), _writable(false) {}
MemoryStream::~MemoryStream() { DisposeFromDestructor(); }

bool MemoryStream::CanRead() const { return !IsDisposed(); }
bool MemoryStream::CanSeek() const { return !IsDisposed(); }
bool MemoryStream::CanWrite() const { return !IsDisposed() && _writable; }

std::int64_t MemoryStream::Length() const {
    ThrowIfDisposed();
    return static_cast<std::int64_t>(_bytes.size());
}

std::int64_t MemoryStream::Position() const {
    ThrowIfDisposed();
    return static_cast<std::int64_t>(_position);
}

void MemoryStream::SetPosition(std::int64_t position) {
    ThrowIfDisposed();
    if (position < 0 || position > MaxLength) throw ArgumentOutOfRangeException("Position out of range.");
    _position = static_cast<std::size_t>(position);
}

void MemoryStream::Flush() { ThrowIfDisposed(); }

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    ThrowIfDisposed();
    std::int64_t base = origin == SeekOrigin::Begin     ? 0
                        : origin == SeekOrigin::Current ? static_cast<std::int64_t>(_position)
                                                        : static_cast<std::int64_t>(_bytes.size());
    // Bounding the offset first keeps the sum below far from overflow. Seek(-4) from the end of 3
    // bytes passes this test and fails on the negative target instead.
    if (offset > MaxLength || offset < -MaxLength) throw ArgumentOutOfRangeException("Offset out of range.");
    std::int64_t target = base + offset;
    if (target < 0) throw IOException("An attempt was made to move the position before the beginning.");
    if (target > MaxLength) throw ArgumentOutOfRangeException("Offset out of range.");
    _position = static_cast<std::size_t>(target);
    return target;
}

void MemoryStream::SetLength(std::int64_t length) {
    ThrowIfDisposed();
    if (!_writable) throw NotSupportedException("Memory stream is not expandable.");
    if (length < 0 || length > MaxLength) throw ArgumentOutOfRangeException("Length out of range.");
    // Growing appends zero bytes; shrinking may leave the position past the end, so it is pulled
    // back next.
    _bytes.resize(static_cast<std::size_t>(length));
    _position = std::min(_position, _bytes.size());
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    ThrowIfDisposed();
    if (_position >= _bytes.size()) return 0;
    std::size_t n = std::min(buffer.size(), _bytes.size() - _position);
    // An empty span may carry a null pointer, which memcpy must not get even for zero bytes.
    if (n > 0) std::memcpy(buffer.data(), _bytes.data() + _position, n);
    _position += n;
    return n;
}

void MemoryStream::Write(std::span<const std::uint8_t> data) {
    ThrowIfDisposed();
    if (!_writable) throw NotSupportedException("Stream does not support writing.");
    if (data.empty()) return;
    // Written as a subtraction so that it cannot wrap: a writable stream starts empty, and its
    // position never passes MaxLength.
    if (data.size() > static_cast<std::size_t>(MaxLength) - _position)
        throw IOException("Stream was too long.");
    std::size_t end = _position + data.size();
    // With 3 bytes and position 5, writing 2 bytes makes the length 7 and leaves bytes 3 and 4
    // zero.
    if (end > _bytes.size()) _bytes.resize(end);
    std::memcpy(_bytes.data() + _position, data.data(), data.size());
    _position = end;
}

// The bytes are left in place because ToArray() may still be called afterwards.
void MemoryStream::Dispose(bool) {}

}  // namespace Sys
