// Particle definition files (".psi"): a 128-byte little-endian parameter block followed
// by tagged records up to the end of the file. The block's first four bytes are a slot
// the emitter fills with its image at run time; in the file they mean nothing and are
// kept as an opaque value.
#pragma once

#include "core/Point.h"
#include "core/Vector2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Dudi
{

// The parameter block, field by field in file order. Angles are radians (0 points up
// the screen, angles grow clockwise), speeds pixels per update step, accelerations
// velocity gained per second, colours red, green, blue, alpha in 0..1.
struct ParticleParams
{
    uint32_t mImageSlot = 0;
    int32_t mRate = 0;      // particles per second
    float mEmitterLife = 0; // seconds; -1 endless
    float mLifeMin = 0;
    float mLifeMax = 0;
    float mDirection = 0;
    float mSpread = 0;     // full width of the cone of directions
    uint8_t mRelative = 0; // non-zero: the direction follows the emitter's motion
    float mSpeedMin = 0;
    float mSpeedMax = 0;
    float mGravityMin = 0; // along positive y, down the screen
    float mGravityMax = 0;
    float mRadialMin = 0; // away from the emitter
    float mRadialMax = 0;
    float mTangentialMin = 0; // the radial direction turned a quarter, (x, y) -> (-y, x)
    float mTangentialMax = 0;
    // A new particle starts between start and start + (end - start) * variation and
    // reaches end when its life is over.
    float mSizeStart = 0;
    float mSizeEnd = 0;
    float mSizeVariation = 0;
    float mSpinStart = 0;
    float mSpinEnd = 0;
    float mSpinVariation = 0;
    float mStartColor[4] = {0, 0, 0, 0};
    float mEndColor[4] = {0, 0, 0, 0};
    float mColorVariation = 0; // red, green and blue
    float mAlphaVariation = 0;
};

// What a definition keeps of its file: the block and the additive flag.
struct ParticleDef
{
    ParticleParams mParams;
    bool mAdditive = false;
};

namespace ParticleFileLimits
{
constexpr size_t kBlockSize = 128;
// Bytes read at most; records beyond are left out. The game's files are a few hundred.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr int32_t kMaxRate = 100000;
constexpr float kMaxLife = 3600;
constexpr float kMaxSize = 64;
// Every other value of the block, and a start position, lies within this magnitude.
constexpr float kMaxMagnitude = 10000;
} // namespace ParticleFileLimits

struct ParticleFileContents
{
    ParticleParams mParams;
    bool mAdditive = false;
    std::optional<Vector2> mStartPosition;
    std::vector<Point> mClipPolygon;
    std::vector<Point> mPath;
    int32_t mPathStep = 0;
    int32_t mPathMode = 0; // 0 once, 1 loop, 2 back and forth
    // The first damage found, as a clause to follow the file's name ("is empty; ..."),
    // with what it costs; empty for an undamaged file.
    std::string mFault;
};

// Reads a file's bytes into contents (which start all zero). A file shorter than the
// block, or with a value in the block that is not a finite number, is refused: false,
// and the contents stay all zero. Values are clamped to the limits above. Records are
// read with readRecords, up to the end or up to the first record cut short; an unknown
// tag is skipped as one byte, a name is skipped whatever its length. The first of these
// faults is described in mFault.
bool DecodeParticleFile(const std::string& bytes, bool readRecords, ParticleFileContents& contents);

// The same for a file opened through the archive layer; false also when it cannot be
// opened.
bool ReadParticleFile(const std::string& path, bool readRecords, ParticleFileContents& contents);

} // namespace Dudi
