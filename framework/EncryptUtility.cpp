/*
 * Turns text into escaped ciphertext and back, and computes SHA-256 digests of bytes, text or
 * streams. Decrypt undoes the steps of Encrypt in reverse order, and both use the same key and IV,
 * so changing either value changes the names produced for existing texts.
 */
#include "framework/EncryptUtility.h"

#include <vector>

#include "platform/core/Exception.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/Hash.h"

namespace Orvane {

namespace {

std::span<const std::uint8_t> Utf8Bytes(std::string_view text) {
    // The span borrows the text's memory and must not outlive it.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

static_assert(EncryptUtility::AesKey.size() == Crypto::Aes128KeySize, "AesKey must be 16 bytes of UTF-8");
static_assert(EncryptUtility::AesIv.size() == Crypto::AesBlockSize, "AesIv must be 16 bytes of UTF-8");

}  // namespace

std::string EncryptUtility::Encrypt(std::string_view text) {
    auto plain = Crypto::Utf8ToUtf16Le(text);
    auto cipher = Crypto::EncryptAes128Cbc(Utf8Bytes(AesKey), Utf8Bytes(AesIv), plain);
    // Base64 can contain '/', a path separator in file names; escaping turns it into %2F.
    return Crypto::EscapeDataString(Crypto::Base64Encode(cipher));
}

std::string EncryptUtility::Decrypt(std::string_view text) {
    auto cipher = Crypto::Base64Decode(Crypto::UnescapeDataString(text));
    auto plain = Crypto::DecryptAes128Cbc(Utf8Bytes(AesKey), Utf8Bytes(AesIv), cipher);
    return Crypto::Utf16LeToUtf8(plain);
}

std::string EncryptUtility::CalcSha256(std::span<const std::uint8_t> bytes) { return Crypto::Sha256Hex(bytes); }

std::string EncryptUtility::CalcSha256(Sys::Stream& stream) {
    Crypto::Sha256 hash;
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (;;) {
        std::size_t n = stream.Read(buffer);
        if (n == 0) break;
        // Only the n bytes just read are hashed, as the rest of the buffer may hold an earlier
        // block.
        hash.Update(std::span<const std::uint8_t>(buffer.data(), n));
    }
    stream.SetPosition(0);
    return Crypto::ToHexLower(hash.Final());
}

std::string EncryptUtility::CalcSha256(std::string_view text) { return Crypto::Sha256Hex(Utf8Bytes(text)); }

}  // namespace Orvane
