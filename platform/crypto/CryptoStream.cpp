/*
 * Adapts an AES-CBC transform to the stream interface, in one direction fixed at construction. A
 * reader pulls ciphertext in chunks through Fill() into _plain, and Read() copies from there, with
 * _plainPos marking how much has been handed out. A writer keeps no buffer of its own: Write()
 * passes on whatever the transform yields at once. The transform's finished flag is the writer's
 * shared state: FlushFinalBlock() and Dispose() both consult it, so the last block is produced
 * once.
 */
#include "platform/crypto/CryptoStream.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exception.h"

namespace Crypto {

namespace {
// Size of one read from the inner stream; results do not depend on it, because Update() accepts
// any amount.
constexpr std::size_t ChunkSize = 16 * 1024;
}

CryptoStream::CryptoStream(std::shared_ptr<Sys::Stream> inner, std::unique_ptr<AesCbcTransform> transform,
                           CryptoStreamMode mode)
    : _inner(std::move(inner)), _transform(std::move(transform)), _mode(mode) {
    // The checks use the members, since the parameters have already been moved from.
    if (!_inner) throw Sys::ArgumentNullException("stream");
    if (!_transform) throw Sys::ArgumentNullException("transform");
    if (mode == CryptoStreamMode::Read) {
        if (!_inner->CanRead()) throw Sys::ArgumentException("Stream was not readable.");
        if (_transform->Direction() != CipherDirection::Decrypt)
            throw Sys::ArgumentException("A reading cipher stream needs a decrypting transform.");
    } else {
        if (!_inner->CanWrite()) throw Sys::ArgumentException("Stream was not writable.");
        if (_transform->Direction() != CipherDirection::Encrypt)
            throw Sys::ArgumentException("A writing cipher stream needs an encrypting transform.");
    }
}

// Has to happen here: once the base destructor runs, the members are gone and virtual calls no
// longer reach this class.
CryptoStream::~CryptoStream() { DisposeFromDestructor(); }

bool CryptoStream::CanRead() const { return !IsDisposed() && _mode == CryptoStreamMode::Read; }
bool CryptoStream::CanWrite() const { return !IsDisposed() && _mode == CryptoStreamMode::Write; }

std::int64_t CryptoStream::Length() const { throw Sys::NotSupportedException("Stream does not support seeking."); }
std::int64_t CryptoStream::Position() const { throw Sys::NotSupportedException("Stream does not support seeking."); }
void CryptoStream::SetPosition(std::int64_t) { throw Sys::NotSupportedException("Stream does not support seeking."); }
std::int64_t CryptoStream::Seek(std::int64_t, Sys::SeekOrigin) {
    throw Sys::NotSupportedException("Stream does not support seeking.");
}
void CryptoStream::SetLength(std::int64_t) { throw Sys::NotSupportedException("Stream does not support seeking."); }

void CryptoStream::Flush() {
    ThrowIfDisposed();
    if (_mode == CryptoStreamMode::Write) _inner->Flush();
}

// Called only when _plain is used up, as it discards the old contents. A 16-byte ciphertext takes
// two rounds: the first Update() yields nothing, then the zero-length read leads to Final(), which
// delivers the text.
void CryptoStream::Fill() {
    // Decryption holds back one block, so reading goes on until output appears or the input ends.
    _plain.clear();
    _plainPos = 0;
    _chunk.resize(ChunkSize);
    while (_plain.empty() && !_endOfInput) {
        std::size_t n = _inner->Read(std::span<std::uint8_t>(_chunk.data(), _chunk.size()));
        if (n == 0) {
            // Set before Final(), so that a later Read() does not call Final() again if it throws.
            _endOfInput = true;
            _transform->Final(_plain);
        } else {
            _transform->Update(std::span<const std::uint8_t>(_chunk.data(), n), _plain);
        }
    }
}

// Keeps refilling until the buffer is full, so a count below the buffer size means the data has
// ended.
std::size_t CryptoStream::Read(std::span<std::uint8_t> buffer) {
    ThrowIfDisposed();
    if (_mode != CryptoStreamMode::Read) throw Sys::NotSupportedException("Stream does not support reading.");
    std::size_t total = 0;
    while (total < buffer.size()) {
        if (_plainPos == _plain.size()) {
            if (_endOfInput) break;
            Fill();
            if (_plain.empty()) break;
        }
        std::size_t n = std::min(buffer.size() - total, _plain.size() - _plainPos);
        std::memcpy(buffer.data() + total, _plain.data() + _plainPos, n);
        _plainPos += n;
        total += n;
    }
    return total;
}

void CryptoStream::Write(std::span<const std::uint8_t> data) {
    ThrowIfDisposed();
    if (_mode != CryptoStreamMode::Write) throw Sys::NotSupportedException("Stream does not support writing.");
    if (_transform->IsFinished()) throw Sys::NotSupportedException("FlushFinalBlock() method was called twice on a CryptoStream.");
    std::vector<std::uint8_t> out;
    // Output can exceed the input by up to 15 bytes held from earlier calls: 15 pending plus 17
    // new ones make 32.
    out.reserve(data.size() + AesBlockSize);
    _transform->Update(data, out);
    if (!out.empty()) _inner->Write(out);
}

void CryptoStream::FlushFinalBlock() {
    ThrowIfDisposed();
    if (_mode != CryptoStreamMode::Write) throw Sys::NotSupportedException("Stream does not support writing.");
    if (_transform->IsFinished()) throw Sys::NotSupportedException("FlushFinalBlock() method was called twice on a CryptoStream.");
    std::vector<std::uint8_t> out;
    _transform->Final(out);
    _inner->Write(out);
    _inner->Flush();
}

// A reader skips the final step, so closing it early does not check the padding of unread data.
void CryptoStream::Dispose(bool) {
    // The inner stream is closed even when the last block cannot be written; that error is then raised.
    if (_mode == CryptoStreamMode::Write && !_transform->IsFinished()) {
        try {
            std::vector<std::uint8_t> out;
            _transform->Final(out);
            _inner->Write(out);
            _inner->Flush();
        } catch (...) {
            // A second failure is swallowed here so that the rethrow below reports the first one.
            try {
                _inner->Dispose();
            } catch (...) {
            }
            throw;
        }
    }
    _inner->Dispose();
}

}  // namespace Crypto
