/*
 * Generates the shared random numbers. Next hands out state words one at a time after tempering
 * them, and calls Regenerate to refill every word in place once the index runs past the end. The
 * ranged, float and free Rand functions all draw through Next on gRandom.
 */
#include "MersenneTwister.h"

namespace Dudi
{

MersenneTwister gRandom(4357);

void MersenneTwister::Regenerate()
{
    constexpr uint32_t kMiddle = 397;
    constexpr uint32_t kUpperMask = 0x80000000u;
    constexpr uint32_t kLowerMask = 0x7fffffffu;
    constexpr uint32_t kMatrix = 0x9908b0dfu;
    for (uint32_t i = 0; i < kStateSize; ++i)
    {
        const uint32_t mixed =
            (mState[i] & kUpperMask) | (mState[(i + 1) % kStateSize] & kLowerMask);
        const uint32_t twisted = (mixed >> 1) ^ ((mixed & 1) != 0 ? kMatrix : 0);
        mState[i] = mState[(i + kMiddle) % kStateSize] ^ twisted;
    }
    // Next reads from index 0 next. Seed sets the index past the end, so the first draw after
    // seeding regenerates.
    mIndex = 0;
}

int MersenneTwister::Next()
{
    if (mIndex >= kStateSize)
        Regenerate();
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return int(y & 0x7fffffffu);
}

unsigned MersenneTwister::NextInRange(unsigned range)
{
    return unsigned(Next()) % range;
}

float MersenneTwister::NextFloat(float x)
{
    return float(double(x) * (Next() / 2147483647.0));
}

int Rand()
{
    return gRandom.Next();
}

unsigned Rand(unsigned range)
{
    return gRandom.NextInRange(range);
}

float Rand(float x)
{
    return gRandom.NextFloat(x);
}

void SRand(unsigned seed)
{
    gRandom.Seed(seed);
}

} // namespace Dudi
