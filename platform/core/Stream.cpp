/*
 * Routes the range-checked, single-byte and closing calls to the derived class's virtual Read,
 * Write and Dispose(bool). Both closing paths share _disposed, so the derived cleanup runs once,
 * whichever comes first. Reading and writing here do not test that flag; the test is left to the
 * overrides.
 */
#include "platform/core/Stream.h"

#include "platform/core/Debug.h"
#include "platform/core/Exception.h"

namespace Sys {

namespace {
void CheckRange(std::size_t size, std::size_t offset, std::size_t count) {
    // Subtracting avoids the wrap-around that offset + count could have.
    if (offset > size || count > size - offset)
        throw ArgumentOutOfRangeException("Offset and count were out of bounds for the buffer.");
}
}  // namespace

std::size_t Stream::Read(std::span<std::uint8_t> buffer, std::size_t offset, std::size_t count) {
    CheckRange(buffer.size(), offset, count);
    return Read(buffer.subspan(offset, count));
}

void Stream::Write(std::span<const std::uint8_t> buffer, std::size_t offset, std::size_t count) {
    CheckRange(buffer.size(), offset, count);
    Write(buffer.subspan(offset, count));
}

int Stream::ReadByte() {
    std::uint8_t b = 0;
    return Read(std::span<std::uint8_t>(&b, 1)) == 1 ? b : -1;
}

void Stream::WriteByte(std::uint8_t value) { Write(std::span<const std::uint8_t>(&value, 1)); }

void Stream::Dispose() {
    if (_disposed) return;
    // Marked first so that a failing close is not retried by the destructor.
    _disposed = true;
    // The flag is already set here, so an override that flushes through a method guarded by
    // ThrowIfDisposed would raise.
    Dispose(true);
}

void Stream::DisposeFromDestructor() noexcept {
    if (_disposed) return;
    _disposed = true;
    try {
        Dispose(false);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
    }
}

void Stream::ThrowIfDisposed() const {
    if (_disposed) throw ObjectDisposedException("Cannot access a closed Stream.");
}

}  // namespace Sys
