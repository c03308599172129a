#pragma once
// The encrypted file container: a 16-byte PBKDF2 salt, a 16-byte AES IV, then the AES-128-CBC/PKCS7 ciphertext of
// a 16-byte dummy block followed by the payload. The key is the first 16 bytes of PBKDF2-HMAC-SHA1 (1000
// iterations) over the UTF-8 pass phrase and the salt; a null or empty pass phrase means DummyString.
// There is no integrity check: a wrong pass phrase or damaged data usually fails the padding check.
//
// Errors:
//   Sys::CryptographicException  - ciphertext that is not a whole number of blocks, invalid padding (raised by the
//                                  read that reaches the end of the data), or a header shorter than 32 bytes.
//   Sys::FileNotFoundException, Sys::DirectoryNotFoundException, Sys::IOException - opening, reading or writing
//                                  the file (the path constructors) or the inner stream's own failures.
//   Sys::NotSupportedException   - Position (get and set); reading a writer or writing a reader.
//   Sys::NotImplementedException - Seek and SetLength.
//   Sys::ArgumentException       - an inner stream that can neither read (read mode) nor write (write mode).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/settings/BuildSettings.h"
#include "platform/core/FileStream.h"
#include "platform/core/NullableString.h"
#include "platform/core/Stream.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/CryptoStream.h"
#include "platform/tasks/Task.h"

namespace Orvane {

using CryptoStreamMode = Crypto::CryptoStreamMode;

class CryptoFileStream final : public Sys::Stream {
public:
    static constexpr int SaltLength = 16;
    static constexpr int IvLength = 16;
    static constexpr int BlockSize = 128;
    static constexpr int KeySize = 128;
    static constexpr int HeaderSize = 32;
    static constexpr int Iterations = 1000;
    // The default pass phrase, a build setting.
    static constexpr std::string_view DummyString = BuildSettings::DummyString;

    using Header = std::array<std::uint8_t, HeaderSize>;

    // Opens the file, then as (stream, passPhrase): write access gives a writer, read access a reader.
    CryptoFileStream(const std::string& path, Sys::FileMode mode, Sys::FileAccess access,
                     const Sys::NullableString& passPhrase);
    CryptoFileStream(const std::string& path, Sys::FileMode mode, Sys::FileAccess access, Sys::FileShare share,
                     int bufferSize, bool useAsync, const Sys::NullableString& passPhrase);
    // Read mode when the stream can read, otherwise write mode.
    CryptoFileStream(std::shared_ptr<Sys::Stream> stream, const Sys::NullableString& passPhrase);
    CryptoFileStream(std::shared_ptr<Sys::Stream> stream, const Sys::NullableString& passPhrase, CryptoStreamMode mode);
    // The full form. A reader given a header uses it in place of reading one (the caller has read it already);
    // a writer ignores it and writes a fresh one. The wrapper owns the stream from here on: it is disposed with
    // the wrapper, or at once when construction fails.
    CryptoFileStream(std::shared_ptr<Sys::Stream> stream, const std::optional<Header>& header,
                     const Sys::NullableString& passPhrase, CryptoStreamMode mode);
    ~CryptoFileStream() override;

    using Sys::Stream::Read;
    using Sys::Stream::Write;
    using Sys::Stream::Dispose;

    bool CanRead() const override;
    bool CanSeek() const override;
    bool CanWrite() const override;
    // Read mode: the ciphertext size (dummy block + payload + padding). Write mode: 48 + the bytes written.
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    // Does not write the final block; only disposing does.
    void Flush() override;
    std::int64_t Seek(std::int64_t offset, Sys::SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;

    // Read as a task. The read runs at once on the calling thread (the streams here have no asynchronous I/O);
    // the task completes with the count read, or faults with the read's error.
    Tasks::Task<std::size_t> ReadAsync(std::span<std::uint8_t> buffer, std::size_t offset, std::size_t count);

    // The whole payload of a container held in memory, decrypted in one pass into one buffer: the same bytes and
    // the same errors as reading a reader over those bytes to its end (the header and the dummy block dropped;
    // Sys::CryptographicException for a short header, a partial block or bad padding).
    static std::vector<std::uint8_t> DecryptAll(std::span<const std::uint8_t> container,
                                                const Sys::NullableString& passPhrase);

    // Fills the header with a fresh salt and IV and returns the encrypting transform.
    static std::unique_ptr<Crypto::AesCbcTransform> CreateDefaultAesEncryptor(Header& header,
                                                                              const Sys::NullableString& passPhrase);
    // The decrypting transform for a header read back.
    static std::unique_ptr<Crypto::AesCbcTransform> CreateDefaultAesDecryptor(const Header& header,
                                                                              const Sys::NullableString& passPhrase);

protected:
    void Dispose(bool disposing) override;

private:
    void Open(std::shared_ptr<Sys::Stream> stream, const std::optional<Header>& header,
              const Sys::NullableString& passPhrase, CryptoStreamMode mode);

    std::unique_ptr<Crypto::CryptoStream> _cryptoStream;
    std::int64_t _length = 0;  // -1: the inner stream has no length
};

}  // namespace Orvane
