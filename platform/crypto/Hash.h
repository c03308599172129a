#pragma once
// SHA-256, one-shot or incremental, as raw bytes or 64 lower-case hexadecimal digits.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::span<const std::uint8_t> data);
    // Ends the hash; the object can then only be destroyed.
    Sha256Digest Final();

    static Sha256Digest Hash(std::span<const std::uint8_t> data);

private:
    struct Context;
    std::unique_ptr<Context> _ctx;
    bool _finished = false;
};

std::string Sha256Hex(std::span<const std::uint8_t> data);
std::string Sha256Hex(std::string_view text);
// Lower-case hexadecimal digits, two per byte, no separators.
std::string ToHexLower(std::span<const std::uint8_t> data);

}  // namespace Crypto
