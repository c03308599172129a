/*
 * Encrypts or decrypts a salted AES-CBC container over an inner stream. The constructors meet in
 * Open, which builds the transform, puts the crypto stream over the inner stream and passes the
 * dummy block, so callers see payload bytes only. Reads and writes then go through that crypto
 * stream, and disposing it ends the container. DecryptAll takes a separate path for data in memory
 * and must stay in step with the layout Open produces, since both derive the key through
 * DeriveKey.
 */
#include "framework/CryptoFileStream.h"

#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/crypto/Kdf.h"
#include "platform/crypto/Random.h"

namespace Orvane {

namespace {

// Null and empty pass phrases select the same default. The view borrows from the argument, so it
// must not outlive it.
std::string_view PassPhraseOrDefault(const Sys::NullableString& passPhrase) {
    return passPhrase.IsNullOrEmpty() ? CryptoFileStream::DummyString : passPhrase.View();
}

// Both directions and DecryptAll derive the key here, so changing an input to this call makes
// existing containers unreadable. KeySize is in bits, hence 128 / 8 = 16 bytes.
std::vector<std::uint8_t> DeriveKey(const Sys::NullableString& passPhrase, std::span<const std::uint8_t> salt) {
    return Crypto::Pbkdf2HmacSha1(PassPhraseOrDefault(passPhrase), salt, CryptoFileStream::Iterations,
                                  CryptoFileStream::KeySize / 8);
}

// Reads until the buffer is full or the stream ends; returns the count read.
std::size_t ReadFully(Sys::Stream& stream, std::span<std::uint8_t> buffer) {
    std::size_t total = 0;
    while (total < buffer.size()) {
        // A single Read may return less than asked: a 32-byte header can arrive as 20 bytes and
        // then 12. Only a count of 0 means the end.
        std::size_t n = stream.Read(buffer.subspan(total));
        if (n == 0) break;
        total += n;
    }
    return total;
}

std::shared_ptr<Sys::Stream> OpenFile(const std::string& path, Sys::FileMode mode, Sys::FileAccess access,
                                      Sys::FileShare share, int bufferSize, bool useAsync) {
    return std::make_shared<Sys::FileStream>(path, mode, access, share, bufferSize, useAsync);
}

// Readability is tested first, so a stream open for both reading and writing becomes a reader.
CryptoStreamMode ModeOf(const std::shared_ptr<Sys::Stream>& stream) {
    if (!stream) throw Sys::ArgumentNullException("stream");
    return stream->CanRead() ? CryptoStreamMode::Read : CryptoStreamMode::Write;
}

}  // namespace

CryptoFileStream::CryptoFileStream(const std::string& path, Sys::FileMode mode, Sys::FileAccess access,
                                   const Sys::NullableString& passPhrase)
    : CryptoFileStream(OpenFile(path, mode, access, Sys::FileShare::Read, 4096, false), passPhrase) {}

CryptoFileStream::CryptoFileStream(const std::string& path, Sys::FileMode mode, Sys::FileAccess access,
                                   Sys::FileShare share, int bufferSize, bool useAsync,
                                   const Sys::NullableString& passPhrase)
    : CryptoFileStream(OpenFile(path, mode, access, share, bufferSize, useAsync), passPhrase) {}

CryptoFileStream::CryptoFileStream(std::shared_ptr<Sys::Stream> stream, const Sys::NullableString& passPhrase) {
    // The mode has to be worked out before the stream is moved into Open, because the pointer is
    // empty afterwards.
    CryptoStreamMode mode = ModeOf(stream);
    Open(std::move(stream), std::nullopt, passPhrase, mode);
}

CryptoFileStream::CryptoFileStream(std::shared_ptr<Sys::Stream> stream, const Sys::NullableString& passPhrase,
                                   CryptoStreamMode mode) {
    Open(std::move(stream), std::nullopt, passPhrase, mode);
}

CryptoFileStream::CryptoFileStream(std::shared_ptr<Sys::Stream> stream, const std::optional<Header>& header,
                                   const Sys::NullableString& passPhrase, CryptoStreamMode mode) {
    Open(std::move(stream), header, passPhrase, mode);
}

// The disposal must start here: once the base destructor runs, the Dispose override below is no
// longer reachable and the crypto stream is already gone.
CryptoFileStream::~CryptoFileStream() { DisposeFromDestructor(); }

void CryptoFileStream::Open(std::shared_ptr<Sys::Stream> stream, const std::optional<Header>& header,
                            const Sys::NullableString& passPhrase, CryptoStreamMode mode) {
    if (!stream) throw Sys::ArgumentNullException("stream");
    try {
        std::unique_ptr<Crypto::AesCbcTransform> transform;
        if (mode == CryptoStreamMode::Write) {
            if (!stream->CanWrite()) throw Sys::ArgumentException("Stream was not writable.");
            Header fresh{};
            transform = CreateDefaultAesEncryptor(fresh, passPhrase);
            // The header goes straight to the inner stream, unencrypted and ahead of the
            // ciphertext, because a reader needs the salt and IV before it can build its
            // transform.
            stream->Write(fresh);
            _length = HeaderSize;
        } else {
            if (!stream->CanRead()) throw Sys::ArgumentException("Stream was not readable.");
            Header read{};
            if (header) {
                // Nothing is skipped for a supplied header, so the stream must already stand just
                // past those 32 bytes.
                read = *header;
            } else if (ReadFully(*stream, read) != read.size()) {
                throw Sys::CryptographicException("The encrypted data is shorter than its header.");
            }
            transform = CreateDefaultAesDecryptor(read, passPhrase);
            // Taken from the whole stream, not from the current position, so the header is
            // subtracted even when the caller has read it.
            _length = stream->CanSeek() ? stream->Length() - HeaderSize : -1;
        }
        // The stream pointer is copied rather than moved because the handler below still needs it.
        _cryptoStream = std::make_unique<Crypto::CryptoStream>(stream, std::move(transform), mode);

        // Writing goes through this class's own Write, which raises the length from 32 to 48.
        // Reading consumes the block, so the caller's first Read starts at the payload.
        std::array<std::uint8_t, 16> dummy{};
        if (mode == CryptoStreamMode::Write)
            Write(dummy);
        else
            ReadFully(*this, dummy);  // whatever it holds, it is not the caller's
    } catch (...) {
        // A constructor that throws never reaches its destructor, so the cleanup has to happen
        // here. An error from disposing is swallowed to let the original one through.
        _cryptoStream.reset();
        try {
            stream->Dispose();
        } catch (...) {
        }
        throw;
    }
}

std::unique_ptr<Crypto::AesCbcTransform> CryptoFileStream::CreateDefaultAesEncryptor(
    Header& header, const Sys::NullableString& passPhrase) {
    auto salt = std::span<std::uint8_t>(header.data(), SaltLength);
    auto iv = std::span<std::uint8_t>(header.data() + SaltLength, IvLength);
    // The salt must be filled before the key is derived: the span points into the header, and the
    // key has to match the salt that gets stored.
    Crypto::FillRandom(salt);
    auto key = DeriveKey(passPhrase, salt);
    Crypto::FillRandom(iv);
    return std::make_unique<Crypto::AesCbcTransform>(Crypto::CipherDirection::Encrypt, key, iv);
}

std::unique_ptr<Crypto::AesCbcTransform> CryptoFileStream::CreateDefaultAesDecryptor(
    const Header& header, const Sys::NullableString& passPhrase) {
    auto salt = std::span<const std::uint8_t>(header.data(), SaltLength);
    auto iv = std::span<const std::uint8_t>(header.data() + SaltLength, IvLength);
    auto key = DeriveKey(passPhrase, salt);
    return std::make_unique<Crypto::AesCbcTransform>(Crypto::CipherDirection::Decrypt, key, iv);
}

std::vector<std::uint8_t> CryptoFileStream::DecryptAll(std::span<const std::uint8_t> container,
                                                       const Sys::NullableString& passPhrase) {
    if (container.size() < HeaderSize) throw Sys::CryptographicException("The encrypted data is shorter than its header.");
    const auto salt = container.subspan(0, SaltLength);
    const auto cipher = container.subspan(HeaderSize);
    const auto key = DeriveKey(passPhrase, salt);
    // Example: a 20-byte payload makes 16 + 20 = 36 bytes, padded to 48, in an 80-byte container.
    // The first 16 cipher bytes serve as IV, the other 32 are decrypted, and removing 12 padding
    // bytes leaves 20.
    constexpr std::size_t Block = Crypto::AesBlockSize;
    if (cipher.size() <= Block) {
        // The dummy block is all there is (or less): only the padding check can fail.
        Crypto::DecryptAes128Cbc(key, container.subspan(SaltLength, IvLength), cipher);
        return {};
    }
    // In CBC each block is decrypted against the ciphertext block before it: starting after the dummy block with
    // that block as the IV yields the payload without decrypting (or moving) the dummy block.
    return Crypto::DecryptAes128Cbc(key, cipher.subspan(0, Block), cipher.subspan(Block));
}

// The disposed check comes first, so a closed stream answers false instead of asking the crypto
// stream.
bool CryptoFileStream::CanRead() const { return !IsDisposed() && _cryptoStream->CanRead(); }
bool CryptoFileStream::CanSeek() const { return false; }
bool CryptoFileStream::CanWrite() const { return !IsDisposed() && _cryptoStream->CanWrite(); }

std::int64_t CryptoFileStream::Length() const {
    ThrowIfDisposed();
    if (_length < 0) throw Sys::NotSupportedException("The inner stream has no length.");
    return _length;
}

std::int64_t CryptoFileStream::Position() const {
    ThrowIfDisposed();
    return _cryptoStream->Position();
}

void CryptoFileStream::SetPosition(std::int64_t position) {
    ThrowIfDisposed();
    _cryptoStream->SetPosition(position);
}

void CryptoFileStream::Flush() {
    ThrowIfDisposed();
    _cryptoStream->Flush();
}

std::int64_t CryptoFileStream::Seek(std::int64_t, Sys::SeekOrigin) {
    throw Sys::NotImplementedException("CryptoFileStream is not supported Seek method.");
}

void CryptoFileStream::SetLength(std::int64_t) {
    throw Sys::NotImplementedException("CryptoFileStream is not supported SetLength method.");
}

std::size_t CryptoFileStream::Read(std::span<std::uint8_t> buffer) {
    ThrowIfDisposed();
    return _cryptoStream->Read(buffer);
}

Tasks::Task<std::size_t> CryptoFileStream::ReadAsync(std::span<std::uint8_t> buffer, std::size_t offset,
                                                    std::size_t count) {
    co_return Read(buffer, offset, count);
}

void CryptoFileStream::Write(std::span<const std::uint8_t> data) {
    ThrowIfDisposed();
    _cryptoStream->Write(data);
    // Added only after the write succeeded, so a failed write is not counted. Padding is not
    // included: after 20 payload bytes the writer reports 68.
    _length += static_cast<std::int64_t>(data.size());
}

void CryptoFileStream::Dispose(bool) {
    if (_cryptoStream) _cryptoStream->Dispose();
}

}  // namespace Orvane
