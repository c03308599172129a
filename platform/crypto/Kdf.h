#pragma once
// PBKDF2 (RFC 2898) with HMAC-SHA1. Short salts and low iteration counts are allowed: stored formats and the
// published test vectors use them.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Crypto {

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                         unsigned iterations, std::size_t length);
// The password as its UTF-8 bytes.
std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt,
                                         unsigned iterations, std::size_t length);

}  // namespace Crypto
