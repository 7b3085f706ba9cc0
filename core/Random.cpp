/*
 * Expands a 64-bit seed into four state words, advances them on each draw and cuts integers and
 * floats from the result. Each thread has its own pair of generators, so a draw on one never moves
 * the other. An integer draw may take several steps, so replays depend on the exact calls made.
 */
#include "core/Random.h"

namespace Core {
namespace {
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

void RandomSource::Seed(uint64_t seed) {
    uint64_t x = seed;
    // Successive splitmix64 outputs differ, so the state cannot become all zero, which NextU64
    // would never leave.
    for (auto& s : _s)
        s = splitmix64(x);
}

// xoshiro256**: fast, and the same sequence on every platform and standard library.
uint64_t RandomSource::NextU64() {
    const uint64_t result = rotl(_s[1] * 5, 7) * 9;
    const uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = rotl(_s[3], 45);
    return result;
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because the difference can overflow int: -2147483648 to 2147483647 spans
    // 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float RandomSource::Value() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below
    // 1.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

float RandomSource::Range(float min, float max) {
    const float u = static_cast<float>(NextU64() >> 40) * (1.0f / 16777215.0f); // [0, 1]
    return min + (max - min) * u;
}

namespace Random {
RandomSource& Game() {
    thread_local RandomSource source(0x5eed);
    return source;
}
RandomSource& Look() {
    thread_local RandomSource source(0x100c);
    return source;
}
void SeedAll(uint64_t seed) {
    Game().Seed(seed);
    Look().Seed(seed ^ 0xA5A5A5A5DEADBEEFull);
}
} // namespace Random

} // namespace Core
