// The particles' own random generator and the small vector helpers of the emitter. The
// generator is one process-wide linear congruential sequence, apart from the framework's
// generator so that effects do not disturb the game's other random choices.
#pragma once

#include "core/Vector2.h"

#include <cstdint>

namespace Dudi
{

// Seed 0 takes the next value of the framework's generator; any other seed is used as it is.
void SeedParticleRandom(uint32_t seed);

// Uniform between a and b, both ends included; b may be below a.
float ParticleRandom(float a, float b);

// An approximation of 1 / sqrt(x) good to about 0.2 percent: one Newton step from a
// guess made on the float's bits.
float FastInvSqrt(float x);

// The vector scaled to length 1 (about); a zero vector stays zero.
Vector2 NormalizeVector2Fast(const Vector2& vector);

// With no second vector, the direction of v as atan2(v.y, v.x); otherwise the angle
// between the two directions.
float AngleBetween(const Vector2& v, const Vector2* w);

// Packs channels of 0..1 into 0xAARRGGBB. Values outside 0..1 are not clamped, so they
// carry into the neighbouring channel, as effects with a bright colour rely on.
uint32_t ColorToArgb(float red, float green, float blue, float alpha);

// The box around the live particles of an emitter.
struct ParticleBounds
{
    void Extend(float x, float y);

    float mMinX = 0;
    float mMinY = 0;
    float mMaxX = 0;
    float mMaxY = 0;
    bool mEmpty = true;
};

} // namespace Dudi
