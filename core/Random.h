#pragma once
// Seedable uniform random numbers. Two sources per thread: the game source draws everything
// that changes the board (colours, rocket directions, shuffles, prizes), the look source
// draws what is only seen (particles, shake angles). Replaying a level from its seed and taps
// therefore gives the same board whatever was drawn for looks.
#include <cstdint>

namespace Core {

class RandomSource {
  public:
    explicit RandomSource(uint64_t seed = 0x5eed) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Uniform integer in [min, maxExclusive); answers min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1).
    float Value();

  private:
    uint64_t _s[4] = {};
};

namespace Random {
// The game source of the calling thread.
RandomSource& Game();
// The look source of the calling thread.
RandomSource& Look();
// Seeds both sources of the calling thread (the look source from a derived seed).
void SeedAll(uint64_t seed);

// Engine draws on the game source.
inline int Range(int min, int maxExclusive) {
    return Game().Range(min, maxExclusive);
}
inline float Range(float min, float max) {
    return Game().Range(min, max);
}
} // namespace Random

} // namespace Core
