/*
 * Turns the bytes of a particle definition file into ParticleFileContents. DecodeParticleFile
 * checks the length and reads the fixed parameter block through ByteReader with ReadBlock. It
 * refuses the block if any value is not finite, clamps the rest with ClampBlock, and then, if
 * asked, loops over tag bytes and hands each to ReadRecord until the bytes run out or a record is
 * cut short. ReadParticleFile only fetches up to kMaxFileBytes through the archive layer and
 * passes them on. ByteReader keeps one cursor over a string it only references, so the string must
 * outlive it, and every successful read advances that cursor.
 */
#include "ParticleFile.h"

#include "core/PakInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Dudi
{

namespace
{

using namespace ParticleFileLimits;

// Record tags; any tag above kTagPathMode is unknown and is read as a one-byte record with no
// body.
constexpr uint8_t kTagAdditive = 0;
constexpr uint8_t kTagStartPosition = 1;
constexpr uint8_t kTagName = 2;
constexpr uint8_t kTagClipPolygon = 3;
constexpr uint8_t kTagPath = 4;
constexpr uint8_t kTagPathMode = 5;

// Little-endian reads at a cursor. A read that would pass the end returns false and leaves both
// the cursor and the value untouched, and Skip stops at the end.
class ByteReader
{
public:
    explicit ByteReader(const std::string& bytes) : mBytes(bytes) {}

    size_t Left() const { return mBytes.size() - mAt; }
    size_t At() const { return mAt; }
    bool U8(uint8_t& value)
    {
        if (Left() < 1)
            return false;
        value = uint8_t(mBytes[mAt++]);
        return true;
    }
    bool U32(uint32_t& value)
    {
        if (Left() < 4)
            return false;
        value = 0;
        // Byte i goes to bits 8*i, so the bytes 01 02 00 00 give 0x201 = 513 whatever the
        // machine's byte order.
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(uint8_t(mBytes[mAt + size_t(i)])) << (8 * i);
        mAt += 4;
        return true;
    }
    bool I32(int32_t& value)
    {
        uint32_t bits;
        if (!U32(bits))
            return false;
        value = int32_t(bits);
        return true;
    }
    bool F32(float& value)
    {
        uint32_t bits;
        if (!U32(bits))
            return false;
        // memcpy reinterprets the bits as a float without aliasing problems; NaN and infinity
        // patterns pass through for the caller to check.
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    void Skip(size_t count) { mAt += std::min(count, Left()); }

private:
    // A reference: the reader must not outlive the string it was made from.
    const std::string& mBytes;
    size_t mAt = 0;
};

// Reads the block; false when a float is not a finite number.
bool ReadBlock(ByteReader& reader, ParticleParams& p)
{
    // The caller has checked that 128 bytes are there, and the block takes exactly that: 4 + 4 +
    // 5*4 + 1 + 3 + 14*4 + 4*4 + 4*4 + 2*4 = 128. So no read here can fail, and their return
    // values are ignored.
    reader.U32(p.mImageSlot);
    reader.I32(p.mRate);
    bool finite = true;
    // Every float passes through f, so one NaN or infinity anywhere refuses the whole block,
    // though reading still goes on to the block's end.
    auto f = [&](float& value)
    {
        reader.F32(value);
        finite = finite && std::isfinite(value);
    };
    f(p.mEmitterLife);
    f(p.mLifeMin);
    f(p.mLifeMax);
    f(p.mDirection);
    f(p.mSpread);
    reader.U8(p.mRelative);
    // Three padding bytes keep the following floats at four-byte offsets in the file.
    reader.Skip(3);
    for (float* value :
         {&p.mSpeedMin, &p.mSpeedMax, &p.mGravityMin, &p.mGravityMax, &p.mRadialMin, &p.mRadialMax,
          &p.mTangentialMin, &p.mTangentialMax, &p.mSizeStart, &p.mSizeEnd, &p.mSizeVariation,
          &p.mSpinStart, &p.mSpinEnd, &p.mSpinVariation})
        f(*value);
    for (float& value : p.mStartColor)
        f(value);
    for (float& value : p.mEndColor)
        f(value);
    f(p.mColorVariation);
    f(p.mAlphaVariation);
    return finite;
}

// Signed quantities keep their sign within kMaxMagnitude, including the colours, which are not
// held to 0..1. Rate, lives and sizes cannot go negative, so a rate of -5 becomes 0 and a size of
// 100 becomes 64; variations are fractions in 0..1.
void ClampBlock(ParticleParams& p)
{
    p.mRate = std::clamp(p.mRate, 0, kMaxRate);
    for (float* value : {&p.mEmitterLife, &p.mDirection, &p.mSpread, &p.mSpeedMin, &p.mSpeedMax,
                         &p.mGravityMin, &p.mGravityMax, &p.mRadialMin, &p.mRadialMax,
                         &p.mTangentialMin, &p.mTangentialMax, &p.mSpinStart, &p.mSpinEnd})
        *value = std::clamp(*value, -kMaxMagnitude, kMaxMagnitude);
    for (float& value : p.mStartColor)
        value = std::clamp(value, -kMaxMagnitude, kMaxMagnitude);
    for (float& value : p.mEndColor)
        value = std::clamp(value, -kMaxMagnitude, kMaxMagnitude);
    p.mLifeMin = std::clamp(p.mLifeMin, 0.0f, kMaxLife);
    p.mLifeMax = std::clamp(p.mLifeMax, 0.0f, kMaxLife);
    p.mSizeStart = std::clamp(p.mSizeStart, 0.0f, kMaxSize);
    p.mSizeEnd = std::clamp(p.mSizeEnd, 0.0f, kMaxSize);
    for (float* value :
         {&p.mSizeVariation, &p.mSpinVariation, &p.mColorVariation, &p.mAlphaVariation})
        *value = std::clamp(*value, 0.0f, 1.0f);
}

// Appends count points when all of them are in the file; false otherwise.
bool ReadPoints(ByteReader& reader, std::vector<Point>& points)
{
    int32_t count;
    // Each point is two 32-bit values, 8 bytes, so a count is accepted only if Left() / 8 can hold
    // it: with 20 bytes left, at most 2. This keeps a huge count from reserving memory, and the
    // loop's reads then cannot fail.
    if (!reader.I32(count) || count < 0 || size_t(count) > reader.Left() / 8)
        return false;
    points.reserve(points.size() + size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        Point point;
        reader.I32(point.mX);
        reader.I32(point.mY);
        points.push_back(point);
    }
    return true;
}

// One record after its tag; false when it is cut short, which ends the records.
bool ReadRecord(ByteReader& reader, uint8_t tag, ParticleFileContents& contents)
{
    // Each case reads exactly its own bytes, so the cursor then stands on the next tag.
    switch (tag)
    {
    case kTagAdditive:
    {
        uint8_t flag;
        if (!reader.U8(flag))
            return false;
        contents.mAdditive = flag != 0;
        return true;
    }
    case kTagStartPosition:
    {
        Vector2 position;
        if (!reader.F32(position.x) || !reader.F32(position.y))
            return false;
        // A non-finite position is ignored, but the record still counts as whole, so reading goes
        // on.
        if (std::isfinite(position.x) && std::isfinite(position.y))
            contents.mStartPosition =
                Vector2(std::clamp(position.x, -kMaxMagnitude, kMaxMagnitude),
                        std::clamp(position.y, -kMaxMagnitude, kMaxMagnitude));
        return true;
    }
    case kTagName:
    {
        int32_t length;
        if (!reader.I32(length) || length < 0 || size_t(length) > reader.Left())
            return false;
        // The name's bytes are passed over unread; only a length beyond the remaining bytes cuts
        // the records short.
        reader.Skip(size_t(length));
        return true;
    }
    case kTagClipPolygon:
        return ReadPoints(reader, contents.mClipPolygon);
    case kTagPath:
        return ReadPoints(reader, contents.mPath);
    case kTagPathMode:
    {
        int32_t step, mode;
        if (!reader.I32(step) || !reader.I32(mode))
            return false;
        // Stored as found; neither value is checked or clamped.
        contents.mPathStep = step;
        contents.mPathMode = mode;
        return true;
    }
    // Unknown tags have no body, so only the tag byte is consumed.
    default:
        return true;
    }
}

} // namespace

bool DecodeParticleFile(const std::string& bytes, bool readRecords, ParticleFileContents& contents)
{
    // Reset first, so every refusal below leaves the contents all zero with only mFault set.
    contents = ParticleFileContents();
    if (bytes.empty())
    {
        contents.mFault = "is empty; its particles are not shown";
        return false;
    }
    if (bytes.size() < kBlockSize)
    {
        contents.mFault = "ends after " + std::to_string(bytes.size()) + " bytes, inside its " +
                          std::to_string(kBlockSize) +
                          "-byte parameter block; its particles are not shown";
        return false;
    }
    ByteReader reader(bytes);
    ParticleParams params;
    if (!ReadBlock(reader, params))
    {
        contents.mFault = "holds a parameter that is not a finite number; its particles are "
                          "not shown";
        return false;
    }
    // Only a block that passed the finiteness check is clamped and kept.
    ClampBlock(params);
    contents.mParams = params;
    // Without readRecords, any bytes after the block are ignored and raise no fault.
    if (!readRecords)
        return true;
    uint8_t tag;
    while (reader.U8(tag))
    {
        // The tag's own offset, one back from the cursor: the first record after the block is at
        // byte 128.
        const size_t at = reader.At() - 1;
        // Only the first fault is kept, so a later unknown tag or cut-short record leaves an
        // earlier message in place.
        if (tag > kTagPathMode && contents.mFault.empty())
            contents.mFault = "holds an unknown record tag " + std::to_string(tag) + " at byte " +
                              std::to_string(at) + "; it is skipped";
        if (!ReadRecord(reader, tag, contents))
        {
            // Records read before the cut stay in contents, and the call still returns true.
            if (contents.mFault.empty())
                contents.mFault = "has its record at byte " + std::to_string(at) + " (tag " +
                                  std::to_string(tag) +
                                  ") cut short; it and the rest of the file are left out";
            break;
        }
    }
    return true;
}

bool ReadParticleFile(const std::string& path, bool readRecords, ParticleFileContents& contents)
{
    contents = ParticleFileContents();
    PakFile* file = PakOpen(path, "rb");
    if (!file)
    {
        contents.mFault = "cannot be opened; its particles are not shown";
        return false;
    }
    // The buffer is sized to the limit, then shrunk to the count PakRead reports. Bytes past
    // kMaxFileBytes are never read, so a longer file is decoded as if it ended there.
    std::string bytes(kMaxFileBytes, '\0');
    bytes.resize(PakRead(bytes.data(), 1, bytes.size(), file));
    PakClose(file);
    return DecodeParticleFile(bytes, readRecords, contents);
}

} // namespace Dudi
