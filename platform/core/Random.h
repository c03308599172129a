#pragma once
// Seedable random numbers: the runtime's generator rules (NextInt/NextDouble) and the engine's (RangeInt,
// RangeFloat, InitState). One instance may be used from several threads; each call is atomic.
// Sequences are fixed for a seed on every platform (no std:: distributions, whose output is unspecified).

#include <cstdint>
#include <mutex>
#include <random>

namespace Sys {

class Random {
public:
    Random();  // seeded from the system's entropy
    explicit Random(int seed);
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    // The runtime's rules. [0, INT32_MAX); [0, maxExclusive) with maxExclusive < 0 an
    // ArgumentOutOfRangeException; [minInclusive, maxExclusive) with min > max an ArgumentOutOfRangeException and
    // min == max giving min.
    int NextInt();
    int NextInt(int maxExclusive);
    int NextInt(int minInclusive, int maxExclusive);
    // [0, 1).
    double NextDouble();

    // The engine's rules. min < max: [min, max). min == max: min. max < min: (max, min], the bounds swapped
    // with the exclusive one still the second argument.
    int RangeInt(int min, int max);
    // Between min and max, both included, in either order.
    float RangeFloat(float min, float max);
    // Restarts the sequence from a seed.
    void InitState(int seed);

    // The process-wide generator the engine seeds at start-up.
    static Random& Shared();

private:
    uint32_t Next32();            // caller holds _mutex
    uint32_t Below(uint64_t n);   // [0, n), n in 1..2^32; caller holds _mutex

    std::mutex _mutex;
    std::mt19937 _engine;
};

}  // namespace Sys
