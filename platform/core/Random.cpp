/*
 * Draws 32-bit words from a Mersenne Twister and maps them to integer and floating ranges with its
 * own arithmetic. Public draws and InitState take _mutex and then call Next32 or Below, which must
 * not lock again because std::mutex is not recursive. The number of words used per call varies, so
 * changing any mapping shifts the rest of a seeded sequence.
 */
#include "platform/core/Random.h"

#include "platform/core/Exception.h"

namespace Sys {

Random::Random() {
    std::random_device device;
    std::seed_seq seq{device(), device(), device(), device()};
    _engine.seed(seq);
}

Random::Random(int seed) : _engine(static_cast<uint32_t>(seed)) {}

uint32_t Random::Next32() { return static_cast<uint32_t>(_engine()); }

uint32_t Random::Below(uint64_t n) {
    if (n >= (1ULL << 32)) return Next32();
    // Rejection keeps every value equally likely.
    const uint64_t limit = (1ULL << 32) - ((1ULL << 32) % n);
    uint64_t x;
    do {
        x = Next32();
    } while (x >= limit);
    return static_cast<uint32_t>(x % n);
}

int Random::NextInt() { return NextInt(0, INT32_MAX); }

int Random::NextInt(int maxExclusive) {
    if (maxExclusive < 0) throw ArgumentOutOfRangeException("'maxValue' must be greater than zero.");
    return NextInt(0, maxExclusive);
}

int Random::NextInt(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive)
        throw ArgumentOutOfRangeException("'minValue' cannot be greater than maxValue.");
    // An empty range must return before Below, which would divide by zero. No word is drawn, so
    // the sequence does not advance.
    if (minInclusive == maxExclusive) return minInclusive;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    std::lock_guard lock(_mutex);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(range)));
}

double Random::NextDouble() {
    std::lock_guard lock(_mutex);
    const uint64_t a = Next32() >> 5, b = Next32() >> 6;  // 27 + 26 = 53 bits
    // Multiplying by 2^26 puts a above the 26 bits of b. The largest sum is 2^53 - 1, so after
    // dividing by 2^53 the result stays below 1.
    return static_cast<double>(a * 67108864ULL + b) / 9007199254740992.0;
}

int Random::RangeInt(int min, int max) {
    if (min == max) return min;
    std::lock_guard lock(_mutex);
    if (min < max) {
        return static_cast<int>(min + static_cast<int64_t>(Below(static_cast<uint64_t>(int64_t(max) - min))));
    }
    // (max, min]
    return static_cast<int>(int64_t(max) + 1 + static_cast<int64_t>(Below(static_cast<uint64_t>(int64_t(min) - max))));
}

float Random::RangeFloat(float min, float max) {
    uint32_t k;
    {
        std::lock_guard lock(_mutex);
        k = Below((1u << 24) + 1);  // 0..2^24: both ends reachable
    }
    const float t = static_cast<float>(k) / 16777216.0f;
    // The ends are returned as given, since the interpolation below may round away from them.
    if (k == 0) return min;
    if (k == (1u << 24)) return max;
    const float value = min + (max - min) * t;
    // Rounding must not step outside the bounds.
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    return value < lo ? lo : value > hi ? hi : value;
}

void Random::InitState(int seed) {
    std::lock_guard lock(_mutex);
    _engine.seed(static_cast<uint32_t>(seed));
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace Sys
