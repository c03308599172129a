#pragma once
// The fixed-key string encryption that names the save files, and the SHA-256 helpers.
// Encrypt: UTF-16LE of the text, AES-128-CBC/PKCS7 with the AesKey and AesIv build settings (the same IV every
// time, so equal texts give equal results), Base64, then URI data-string escaping. The result holds only letters,
// digits and "%XX" escapes, so it is a valid file name. This names files; it protects nothing.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "content/settings/BuildSettings.h"
#include "platform/core/Stream.h"

namespace Orvane {

class EncryptUtility {
public:
    static constexpr std::string_view AesIv = BuildSettings::AesIv;
    static constexpr std::string_view AesKey = BuildSettings::AesKey;
    static constexpr int SaltLength = 16;
    static constexpr int IvLength = 16;
    static constexpr int BlockSize = 128;
    static constexpr int KeySize = 128;

    static std::string Encrypt(std::string_view text);
    // The inverse. Text that is not escaped Base64 raises Sys::FormatException; ciphertext that is not whole
    // blocks or has invalid padding raises Sys::CryptographicException.
    static std::string Decrypt(std::string_view text);

    // 64 lower-case hexadecimal digits.
    static std::string CalcSha256(std::span<const std::uint8_t> bytes);
    // Over the stream from its position to its end; afterwards its position is set back to 0.
    static std::string CalcSha256(Sys::Stream& stream);
    // Over the UTF-8 bytes of the text.
    static std::string CalcSha256(std::string_view text);
    static std::string CalcSha256(const char* text) { return CalcSha256(std::string_view(text)); }
    static std::string CalcSha256(const std::string& text) { return CalcSha256(std::string_view(text)); }
};

}  // namespace Orvane
