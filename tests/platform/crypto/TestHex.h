/*
 * Turns the hex or plain text of a test vector into bytes; spaces may stand between bytes, not
 * inside one.
 */
#pragma once
// Hex helpers for the test vectors.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CryptoTest {

inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (hex[i] == ' ') {
            // Together with += 2 this moves one character; at 0 the unsigned wrap lands on 1.
            --i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(value(hex[i]) * 16 + value(hex[i + 1])));
    }
    return out;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace CryptoTest
