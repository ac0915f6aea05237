/*
 * Checks the particle file decoder. A file is a 128-byte little-endian parameter block followed by
 * records, each a one-byte tag and its data: 0 additive flag, 1 start position, 2 name, 3 clip
 * points, 4 path points, 5 path step and mode. A refused file leaves the contents all zero. In an
 * accepted file, values are clamped to ParticleFileLimits, a bad record drops itself and every
 * record after it, and an unknown tag is skipped one byte at a time. mFault describes the first
 * fault, and ReadParticleFile applies the same decoding to a file on disk.
 */
#include "game/particles/ParticleFile.h"

#include "ParticleWriter.h"
#include "support/TempFolder.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace
{

using namespace Dudi;

// Gives each block field its own value, so a field read at the wrong offset shows up as a
// mismatch.
ParticleDescription EveryFieldDistinct()
{
    ParticleDescription d;
    d.rate = 150;
    d.emitterLife = 0.25f;
    d.particleLife = {0.5f, 1.5f};
    d.direction = 0.1f;
    d.spread = 6.28f;
    d.relative = true;
    d.speed = {1, 4};
    d.gravity = {-2, 3};
    d.radial = {-5, 6};
    d.tangential = {-7, 8};
    d.size = {1.25f, 0.5f, 0.75f};
    d.spin = {-1.5f, 2.5f, 0.125f};
    d.startColour = {0.1f, 0.2f, 0.3f, 0.4f};
    d.endColour = {0.5f, 0.6f, 0.7f, 0.8f};
    d.colourVariation = 0.35f;
    d.alphaVariation = 0.45f;
    return d;
}

TEST(ParticleFile, ReadsEveryFieldAndRecordTheWriterPuts)
{
    ParticleDescription d = EveryFieldDistinct();
    d.additive = true;
    d.startPosition = std::make_pair(300.5f, 200.25f);
    d.name = "sparkle";
    d.clipPolygon = {{0, 0}, {100, 0}, {100, 50}};
    d.path = {{5, 6}, {7, 8}};
    d.pathStepAndMode = std::make_pair(3, 2);
    ParticleFileContents c;
    // true asks for the records after the block to be read as well.
    ASSERT_TRUE(DecodeParticleFile(EncodeParticleFile(d), true, c));
    const ParticleParams& p = c.mParams;
    EXPECT_EQ(p.mRate, 150);
    EXPECT_EQ(p.mEmitterLife, 0.25f);
    EXPECT_EQ(p.mLifeMin, 0.5f);
    EXPECT_EQ(p.mLifeMax, 1.5f);
    EXPECT_EQ(p.mDirection, 0.1f);
    EXPECT_EQ(p.mSpread, 6.28f);
    EXPECT_EQ(p.mRelative, 1);
    EXPECT_EQ(p.mSpeedMin, 1);
    EXPECT_EQ(p.mSpeedMax, 4);
    EXPECT_EQ(p.mGravityMin, -2);
    EXPECT_EQ(p.mGravityMax, 3);
    EXPECT_EQ(p.mRadialMin, -5);
    EXPECT_EQ(p.mRadialMax, 6);
    EXPECT_EQ(p.mTangentialMin, -7);
    EXPECT_EQ(p.mTangentialMax, 8);
    EXPECT_EQ(p.mSizeStart, 1.25f);
    EXPECT_EQ(p.mSizeEnd, 0.5f);
    EXPECT_EQ(p.mSizeVariation, 0.75f);
    EXPECT_EQ(p.mSpinStart, -1.5f);
    EXPECT_EQ(p.mSpinEnd, 2.5f);
    EXPECT_EQ(p.mSpinVariation, 0.125f);
    const float start[4] = {0.1f, 0.2f, 0.3f, 0.4f}, end[4] = {0.5f, 0.6f, 0.7f, 0.8f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(p.mStartColor[i], start[i]) << i;
        EXPECT_EQ(p.mEndColor[i], end[i]) << i;
    }
    EXPECT_EQ(p.mColorVariation, 0.35f);
    EXPECT_EQ(p.mAlphaVariation, 0.45f);

    EXPECT_TRUE(c.mAdditive);
    ASSERT_TRUE(c.mStartPosition);
    EXPECT_EQ(c.mStartPosition->x, 300.5f);
    EXPECT_EQ(c.mStartPosition->y, 200.25f);
    ASSERT_EQ(c.mClipPolygon.size(), 3u);
    EXPECT_EQ(c.mClipPolygon[2].mX, 100);
    EXPECT_EQ(c.mClipPolygon[2].mY, 50);
    ASSERT_EQ(c.mPath.size(), 2u);
    EXPECT_EQ(c.mPath[1].mX, 7);
    EXPECT_EQ(c.mPath[1].mY, 8);
    EXPECT_EQ(c.mPathStep, 3);
    EXPECT_EQ(c.mPathMode, 2);
}

// The slot the game fills with an image at run time is a plain value in the file;
// records are read only when asked for.
TEST(ParticleFile, TheImageSlotIsDataAndRecordsAreOptional)
{
    ParticleDescription d = EveryFieldDistinct();
    d.additive = true;
    std::string bytes = EncodeParticleFile(d);
    // The first four bytes are the image slot; they are filled with 0xAB.
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char(0xAB);
    ParticleFileContents c;
    // false skips the records, so the written additive flag reads as false.
    ASSERT_TRUE(DecodeParticleFile(bytes, false, c));
    EXPECT_EQ(c.mParams.mImageSlot, 0xABABABABu);
    EXPECT_FALSE(c.mAdditive);
    EXPECT_EQ(c.mParams.mRate, 150);
}

// Only the 128-byte parameter block, without records; the base of the hostile and fault cases.
std::string Block()
{
    return EncodeParticleFile(EveryFieldDistinct()).substr(0, ParticleFileLimits::kBlockSize);
}

// Little-endian, low byte first: for example, 0x7FFFFFFF is written as FF FF FF 7F.
void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (8 * i));
}

void PutF32(std::string& bytes, size_t at, float value)
{
    // The float's bit pattern is copied out with memcpy and then written like any 32-bit value.
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, at, bits);
}

std::string U32(uint32_t value)
{
    std::string bytes(4, '\0');
    PutU32(bytes, 0, value);
    return bytes;
}

std::string F32(float value)
{
    std::string bytes(4, '\0');
    PutF32(bytes, 0, value);
    return bytes;
}

// A bare block with the float at one byte offset replaced.
std::string WithF32(size_t at, float value)
{
    std::string bytes = Block();
    PutF32(bytes, at, value);
    return bytes;
}

// A record tag is a single byte.
std::string Tag(int tag)
{
    return std::string(1, char(tag));
}

// name also becomes the test name; accepted is the expected return of DecodeParticleFile; check
// runs on the contents in either case.
struct HostileCase
{
    const char* name;
    std::string bytes;
    bool accepted;
    std::function<void(const ParticleFileContents&)> check;
};

// Lets gtest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const HostileCase& c)
{
    return out << c.name;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// A sample of the fields: a refusal must zero the block values and the records alike.
void IsAllZero(const ParticleFileContents& c)
{
    EXPECT_EQ(c.mParams.mRate, 0);
    EXPECT_EQ(c.mParams.mLifeMax, 0);
    EXPECT_EQ(c.mParams.mStartColor[3], 0);
    EXPECT_FALSE(c.mAdditive);
    EXPECT_TRUE(c.mClipPolygon.empty());
}

// Cut, hostile and odd files: each is refused (all zero) or read with its values
// clamped and its bad records left out, and none reads past the bytes or allocates
// more than the bytes can hold.
const HostileCase kHostileCases[] = {
    {"Empty", "", false, IsAllZero},
    {"OneByteShortOfTheBlock", Block().substr(0, 127), false, IsAllZero},
    {"NaNLife", WithF32(16, kNaN), false, IsAllZero},
    {"InfiniteSpeed", WithF32(36, kInfinity), false, IsAllZero},
    {"NegativeInfiniteAlphaVariation", WithF32(124, -kInfinity), false, IsAllZero},
    {"RateOf2To31",
     []
     {
         std::string b = Block();
         // Offset 4 holds the rate; 2^31 - 1 is clamped down to kMaxRate.
         PutU32(b, 4, 0x7FFFFFFF);
         return b;
     }(),
     true,
     [](const ParticleFileContents& c)
     { EXPECT_EQ(c.mParams.mRate, ParticleFileLimits::kMaxRate); }},
    {"NegativeRate",
     []
     {
         std::string b = Block();
         // Read as a signed rate, 0x80000000 is negative, so the rate becomes 0.
         PutU32(b, 4, 0x80000000u);
         return b;
     }(),
     true, [](const ParticleFileContents& c) { EXPECT_EQ(c.mParams.mRate, 0); }},
    {"NegativeSizes",
     []
     {
         std::string b = Block();
         // Offsets 64 and 68 are the start and end sizes; any negative value clamps to 0.
         PutF32(b, 64, -3);
         PutF32(b, 68, -1e30f);
         return b;
     }(),
     true,
     [](const ParticleFileContents& c)
     {
         EXPECT_EQ(c.mParams.mSizeStart, 0);
         EXPECT_EQ(c.mParams.mSizeEnd, 0);
     }},
    {"HugeSizeAndLife",
     []
     {
         std::string b = Block();
         // Offset 64 is the start size and offset 16 the longest life; each is capped at its own
         // limit.
         PutF32(b, 64, 1e30f);
         PutF32(b, 16, 1e30f);
         return b;
     }(),
     true,
     [](const ParticleFileContents& c)
     {
         EXPECT_EQ(c.mParams.mSizeStart, ParticleFileLimits::kMaxSize);
         EXPECT_EQ(c.mParams.mLifeMax, ParticleFileLimits::kMaxLife);
     }},
    {"NegativeLifeAndWideVariation",
     []
     {
         std::string b = Block();
         // Offset 12 is the shortest life, which goes up to 0; offset 72 is the size variation,
         // which is capped at 1.
         PutF32(b, 12, -4);
         PutF32(b, 72, 7);
         return b;
     }(),
     true,
     [](const ParticleFileContents& c)
     {
         EXPECT_EQ(c.mParams.mLifeMin, 0);
         EXPECT_EQ(c.mParams.mSizeVariation, 1);
     }},
    {"HugeGravityAndColour",
     []
     {
         std::string b = Block();
         // Offset 44 is the gravity maximum and offset 88 the red start colour; both clamp to
         // kMaxMagnitude and keep their sign.
         PutF32(b, 44, 3e38f);
         PutF32(b, 88, -3e38f);
         return b;
     }(),
     true,
     [](const ParticleFileContents& c)
     {
         EXPECT_EQ(c.mParams.mGravityMax, ParticleFileLimits::kMaxMagnitude);
         EXPECT_EQ(c.mParams.mStartColor[0], -ParticleFileLimits::kMaxMagnitude);
     }},
    {"ClipCountOf2To31", Block() + Tag(3) + U32(0x80000000u) + U32(1) + U32(2), true,
     [](const ParticleFileContents& c) { EXPECT_TRUE(c.mClipPolygon.empty()); }},
    {"PathCountBeyondTheBytes", Block() + Tag(4) + U32(3) + U32(1) + U32(2) + U32(3) + U32(4), true,
     [](const ParticleFileContents& c) { EXPECT_TRUE(c.mPath.empty()); }},
    {"NegativePathCount", Block() + Tag(4) + U32(0xFFFFFFFFu) + Tag(0) + Tag(1), true,
     [](const ParticleFileContents& c)
     {
         // A count of 0xFFFFFFFF drops the path record and the additive record that follows it.
         EXPECT_TRUE(c.mPath.empty());
         EXPECT_FALSE(c.mAdditive) << "records after a bad one are not trusted";
     }},
    {"NameLengthOf2To31", Block() + Tag(2) + U32(0x7FFFFFFF) + "abc", true,
     [](const ParticleFileContents& c) { EXPECT_FALSE(c.mAdditive); }},
    {"NameLongerThan260IsSkipped",
     Block() + Tag(2) + U32(300) + std::string(300, 'n') + Tag(0) + Tag(1), true,
     [](const ParticleFileContents& c) { EXPECT_TRUE(c.mAdditive); }},
    {"UnknownTagsAreSkippedOneByteEach", Block() + Tag(9) + Tag(200) + Tag(0) + Tag(1), true,
     [](const ParticleFileContents& c) { EXPECT_TRUE(c.mAdditive); }},
    {"StartPositionCutShort", Block() + Tag(1) + F32(5) + "xy", true,
     [](const ParticleFileContents& c) { EXPECT_FALSE(c.mStartPosition); }},
    {"NaNStartPositionIsLeftOut", Block() + Tag(1) + F32(kNaN) + F32(4) + Tag(0) + Tag(1), true,
     [](const ParticleFileContents& c)
     {
         EXPECT_FALSE(c.mStartPosition);
         EXPECT_TRUE(c.mAdditive);
     }},
    {"PathModeCutShort", Block() + Tag(5) + U32(1) + "zz", true,
     [](const ParticleFileContents& c) { EXPECT_EQ(c.mPathMode, 0); }},
    {"AdditiveFlagCutShort", Block() + Tag(0), true,
     [](const ParticleFileContents& c) { EXPECT_FALSE(c.mAdditive); }},
    {"PointsAppendAcrossRecords",
     Block() + Tag(3) + U32(1) + U32(1) + U32(2) + Tag(3) + U32(1) + U32(3) + U32(4), true,
     [](const ParticleFileContents& c)
     {
         // Each of the two tag 3 records adds one point, so the second appends rather than
         // replaces.
         ASSERT_EQ(c.mClipPolygon.size(), 2u);
         EXPECT_EQ(c.mClipPolygon[1].mX, 3);
     }},
};

// A parameterised fixture: one test per entry of kHostileCases.
class ParticleFileHostile : public testing::TestWithParam<HostileCase>
{
};

TEST_P(ParticleFileHostile, IsRefusedOrClampedWithinItsBytes)
{
    const HostileCase& c = GetParam();
    ParticleFileContents contents;
    // Leftovers of an earlier read must not survive a refusal.
    contents.mParams.mRate = 77;
    contents.mAdditive = true;
    // The reader works on a copy of exactly the bytes, so ASan sees any read beyond.
    const std::string bytes(c.bytes);
    // The contents are checked whatever the return, since an accepted file may still have lost
    // records.
    EXPECT_EQ(DecodeParticleFile(bytes, true, contents), c.accepted);
    c.check(contents);
}

// Names each instance after its case; the names are plain identifiers, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleFileHostile, testing::ValuesIn(kHostileCases),
                         [](const testing::TestParamInfo<HostileCase>& info)
                         { return std::string(info.param.name); });

// Each damage is described by its first fault, with where it is and what it costs; a
// sound file has none.
TEST(ParticleFile, DescribesTheFirstFaultOfADamagedFile)
{
    // Each case pairs bytes with the exact mFault text; a sound file gives an empty one.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"Sound", Block() + Tag(0) + Tag(1), ""},
        {"Empty", "", "is empty; its particles are not shown"},
        {"CutInTheBlock", Block().substr(0, 60),
         "ends after 60 bytes, inside its 128-byte parameter block; its particles are not shown"},
        {"NaNInTheBlock", WithF32(16, kNaN),
         "holds a parameter that is not a finite number; its particles are not shown"},
        {"CutRecord", Block() + Tag(0) + Tag(1) + Tag(4) + U32(2) + U32(5),
         "has its record at byte 130 (tag 4) cut short; it and the rest of the file are left "
         "out"},
        {"Garbage", Block() + "garbage",
         "holds an unknown record tag 103 at byte 128; it is skipped"},
    };
    // The cut record starts at byte 130, after the 128-byte block and the two bytes of the
    // additive record; its tag 4 count of 2 is followed by a single value. In the garbage case,
    // 'g' is byte 103.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleFileContents contents;
        // The return value is ignored; only the fault text is compared.
        DecodeParticleFile(c.bytes, true, contents);
        // The cache's log line is this text after "Particle file" and the path.
        EXPECT_EQ(contents.mFault, c.fault);
    }
}

TEST(ParticleFile, ReadsThroughTheFileLayerAndRefusesAMissingFile)
{
    testing_support::TempFolder folder;
    ParticleDescription d = EveryFieldDistinct();
    d.additive = true;
    const std::string path = folder.Write("spark.psi", EncodeParticleFile(d));
    ParticleFileContents c;
    // Reads the file from disk and decodes it as DecodeParticleFile does.
    ASSERT_TRUE(ReadParticleFile(path, true, c));
    EXPECT_EQ(c.mParams.mRate, 150);
    EXPECT_TRUE(c.mAdditive);
    // c still holds the good read, so the zero checks show that a missing file clears it.
    EXPECT_FALSE(ReadParticleFile(folder.Path() + "missing.psi", true, c));
    IsAllZero(c);
    EXPECT_EQ(c.mFault, "cannot be opened; its particles are not shown");
}

} // namespace
