#pragma once
// Bytes from the system's cryptographically strong generator. Raises Sys::CryptographicException when the
// generator cannot deliver (never returns weak bytes).

#include <cstdint>
#include <span>
#include <vector>

namespace Crypto {

void FillRandom(std::span<std::uint8_t> buffer);
std::vector<std::uint8_t> RandomBytes(std::size_t count);

}  // namespace Crypto
