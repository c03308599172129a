#pragma once
// A cipher stream: bytes written are encrypted onto the inner stream, bytes read are decrypted from it.
// Never seekable; Length and Position raise NotSupportedException. Disposing it ends the transform (a writer
// writes its padded last block) and then disposes the inner stream.
// A reader raises Sys::CryptographicException at the end of the data when the ciphertext is not a whole number of
// blocks or its padding is invalid; the inner stream's own failures pass through unchanged.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/crypto/Aes.h"

namespace Crypto {

enum class CryptoStreamMode { Read, Write };

class CryptoStream final : public Sys::Stream {
public:
    // The transform's direction must suit the mode (decrypt to read, encrypt to write); the inner stream must be
    // readable or writable accordingly.
    CryptoStream(std::shared_ptr<Sys::Stream> inner, std::unique_ptr<AesCbcTransform> transform, CryptoStreamMode mode);
    ~CryptoStream() override;

    using Sys::Stream::Read;
    using Sys::Stream::Write;
    using Sys::Stream::Dispose;

    bool CanRead() const override;
    bool CanSeek() const override { return false; }
    bool CanWrite() const override;
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    // Writes nothing of the pending last block (only Dispose or FlushFinalBlock do) and flushes the inner stream.
    void Flush() override;
    std::int64_t Seek(std::int64_t offset, Sys::SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;

    // Writer: encrypts and writes the padded last block; later writes raise. Done by Dispose when not called.
    void FlushFinalBlock();
    bool HasFlushedFinalBlock() const noexcept { return _transform->IsFinished(); }

protected:
    void Dispose(bool disposing) override;

private:
    void Fill();

    std::shared_ptr<Sys::Stream> _inner;
    std::unique_ptr<AesCbcTransform> _transform;
    CryptoStreamMode _mode;
    std::vector<std::uint8_t> _plain;  // decrypted bytes not yet handed out
    std::size_t _plainPos = 0;
    std::vector<std::uint8_t> _chunk;
    bool _endOfInput = false;
};

}  // namespace Crypto
