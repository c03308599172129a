#include "platform/crypto/Random.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "platform/core/Exception.h"

namespace Crypto {

void FillRandom(std::span<std::uint8_t> buffer) {
    while (!buffer.empty()) {
        std::size_t piece = std::min<std::size_t>(buffer.size(), INT_MAX);
        if (RAND_bytes(buffer.data(), static_cast<int>(piece)) != 1) {
            ERR_clear_error();
            throw Sys::CryptographicException("The random number generator failed.");
        }
        buffer = buffer.subspan(piece);
    }
}

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    FillRandom(out);
    return out;
}

}  // namespace Crypto
