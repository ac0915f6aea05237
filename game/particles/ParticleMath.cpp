/*
 * Implements the particles' own random sequence, a fast inverse square root and the helpers built
 * on it, colour packing, and the update of the bounding box. The sequence keeps its state in
 * gParticleSeed, shared by every caller in the process. The same seed followed by the same calls
 * to ParticleRandom therefore gives the same values.
 */
#include "ParticleMath.h"

#include "core/MersenneTwister.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Dudi
{

namespace
{

// Zero until SeedParticleRandom runs.
uint32_t gParticleSeed = 0;

// Toward zero; the channels of a sane effect are far inside this.
int64_t TruncateChannel(float value)
{
    // The negated test is also true for NaN and infinity, which give 0; the bound keeps the
    // conversion to int64_t within range.
    if (!(std::fabs(value) < 1e15f))
        return 0;
    return int64_t(value);
}

} // namespace

void SeedParticleRandom(uint32_t seed)
{
    gParticleSeed = seed == 0 ? uint32_t(Rand()) : seed;
}

float ParticleRandom(float a, float b)
{
    gParticleSeed = gParticleSeed * 214013u + 2531011u;
    // The top 16 bits give 0..65535, and dividing by 65535 makes both ends reachable: 65535 gives
    // exactly b.
    return a + (b - a) * (float(gParticleSeed >> 16) / 65535.0f);
}

float FastInvSqrt(float x)
{
    static_assert(sizeof(float) == sizeof(uint32_t), "32-bit floats");
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.4999f * x * y * y);
}

Vector2 NormalizeVector2Fast(const Vector2& vector)
{
    return vector * FastInvSqrt(vector.x * vector.x + vector.y * vector.y);
}

float AngleBetween(const Vector2& v, const Vector2* w)
{
    if (!w)
        return std::atan2(v.y, v.x);
    const Vector2 a = NormalizeVector2Fast(v);
    const Vector2 b = NormalizeVector2Fast(*w);
    // The approximate lengths can put the product just past 1, where acos has no value.
    return std::acos(std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f));
}

uint32_t ColorToArgb(float red, float green, float blue, float alpha)
{
    return (uint32_t(TruncateChannel(alpha * 255)) << 24) +
           (uint32_t(TruncateChannel(red * 255)) << 16) +
           (uint32_t(TruncateChannel(green * 255)) << 8) + uint32_t(TruncateChannel(blue * 255));
}

void ParticleBounds::Extend(float x, float y)
{
    if (mEmpty)
    {
        mMinX = mMaxX = x;
        mMinY = mMaxY = y;
        mEmpty = false;
        return;
    }
    mMinX = std::min(mMinX, x);
    mMinY = std::min(mMinY, y);
    mMaxX = std::max(mMaxX, x);
    mMaxY = std::max(mMaxY, y);
}

} // namespace Dudi
