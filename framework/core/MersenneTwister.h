// The random generator of the framework and the game: MT19937 with its values cut to
// 31 bits, the process-wide instance gRandom and the free functions that draw from it.
// gRandom is not locked; only the primary thread draws from it.
#pragma once

#include <cstdint>

namespace Dudi
{

class MersenneTwister
{
public:
    // Seeding is constexpr so that gRandom is ready before any static initialiser runs.
    explicit constexpr MersenneTwister(unsigned seed) { Seed(seed); }

    // A seed of 0 stands for 4357.
    constexpr void Seed(unsigned seed)
    {
        mState[0] = seed != 0 ? seed : kDefaultSeed;
        for (uint32_t i = 1; i < kStateSize; ++i)
            mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + i;
        mIndex = kStateSize;
    }

    // 0..2147483647.
    int Next();
    // Next() modulo range; range must be at least 1.
    unsigned NextInRange(unsigned range);
    // 0..x, both ends included.
    float NextFloat(float x);

private:
    static constexpr uint32_t kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    void Regenerate();

    uint32_t mState[kStateSize] = {};
    uint32_t mIndex = kStateSize;
};

// Seeded with 4357 at load; start-up and demo playback reseed it.
extern MersenneTwister gRandom;

int Rand();
unsigned Rand(unsigned range);
float Rand(float x);
void SRand(unsigned seed);

} // namespace Dudi
