#include "platform/crypto/Random.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/rand.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>

#include "platform/core/Exception.h"

namespace Crypto {

namespace {

void Generate(std::span<std::uint8_t> buffer) {
    while (!buffer.empty()) {
        std::size_t piece = std::min<std::size_t>(buffer.size(), INT_MAX);
        if (RAND_bytes(buffer.data(), static_cast<int>(piece)) != 1) {
            ERR_clear_error();
            throw Sys::CryptographicException("The random number generator failed.");
        }
        buffer = buffer.subspan(piece);
    }
}

// Small draws (IVs, salts, short names) come from a per-thread reserve of the generator's output, filled 256
// bytes at a time: a call into the generator costs far more than the bytes it makes. Each byte is handed out once
// and wiped as it goes. A forked child never hands out what its parent's reserve held.
constexpr std::size_t ReserveSize = 256;
constexpr std::size_t MaxFromReserve = 32;

std::atomic<unsigned> forks{0};

bool WatchForks() {
    static const bool watching = pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); }) == 0;
    return watching;
}

struct Reserve {
    std::array<std::uint8_t, ReserveSize> bytes{};
    std::size_t left = 0;
    unsigned generation = 0;
    void Drop() {
        OPENSSL_cleanse(bytes.data(), bytes.size());
        left = 0;
    }
    ~Reserve() { Drop(); }
};

thread_local Reserve reserve;

}  // namespace

void FillRandom(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return;
    if (buffer.size() > MaxFromReserve || !WatchForks()) {
        Generate(buffer);
        return;
    }
    Reserve& r = reserve;
    const unsigned generation = forks.load();
    if (r.generation != generation) {
        r.Drop();
        r.generation = generation;
    }
    if (r.left < buffer.size()) {
        r.Drop();
        Generate(r.bytes);
        r.left = r.bytes.size();
    }
    std::uint8_t* from = r.bytes.data() + (r.bytes.size() - r.left);
    std::memcpy(buffer.data(), from, buffer.size());
    OPENSSL_cleanse(from, buffer.size());
    r.left -= buffer.size();
}

std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    FillRandom(out);
    return out;
}

}  // namespace Crypto
