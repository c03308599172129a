#pragma once
// AES-128-CBC with PKCS7 padding, one-shot and as an incremental transform.
// Keys and IVs are exactly 16 bytes (ArgumentException otherwise). A decryption whose input is not a whole
// number of blocks, or whose padding is invalid, raises Sys::CryptographicException; no other failure does.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Crypto {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t AesBlockSize = 16;
inline constexpr std::size_t Aes128KeySize = 16;

enum class CipherDirection { Encrypt, Decrypt };

// One stream of AES-128-CBC/PKCS7 data. Update() takes any amount of input and appends what it can already
// produce (decryption holds the last block back until Final(), which checks and strips the padding).
class AesCbcTransform {
public:
    AesCbcTransform(CipherDirection direction, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv);
    ~AesCbcTransform();
    AesCbcTransform(const AesCbcTransform&) = delete;
    AesCbcTransform& operator=(const AesCbcTransform&) = delete;

    CipherDirection Direction() const noexcept { return _direction; }
    void Update(std::span<const std::uint8_t> input, Bytes& output);
    // Ends the stream: encryption appends the padded last block; decryption checks the padding. Once only.
    void Final(Bytes& output);
    bool IsFinished() const noexcept { return _finished; }

private:
    struct Context;
    std::unique_ptr<Context> _ctx;
    CipherDirection _direction;
    std::uint64_t _inputBytes = 0;
    bool _finished = false;
};

Bytes EncryptAes128Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plaintext);
Bytes DecryptAes128Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> ciphertext);

}  // namespace Crypto
