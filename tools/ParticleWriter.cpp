/*
 * Turns a ParticleDescription into the particle file's bytes and writes them to disk: a fixed
 * 128-byte block, then tagged records. EncodeParticleFile builds the whole string through the Put
 * helpers, which append lowest byte first. WriteParticleFile encodes before it opens the file.
 */
#include "ParticleWriter.h"

#include <cstring>
#include <fstream>

namespace Dudi
{

namespace
{

void PutU32(std::string& out, uint32_t value)
{
    // Little-endian: 0x01020304 becomes the bytes 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xFF));
}

void PutI32(std::string& out, int32_t value)
{
    // Two's complement bits, so -1 is written as FF FF FF FF.
    PutU32(out, uint32_t(value));
}

void PutF32(std::string& out, float value)
{
    static_assert(sizeof(float) == 4, "the file holds 32-bit floats");
    uint32_t bits;
    // Copies the float's bit pattern rather than converting its value.
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

void PutPoints(std::string& out, uint8_t tag, const std::vector<ParticleDescription::Point>& points)
{
    // An empty list writes no tag at all, so the reader sees no record.
    if (points.empty())
        return;
    out.push_back(char(tag));
    PutI32(out, int32_t(points.size()));
    for (const auto& [x, y] : points)
    {
        PutI32(out, x);
        PutI32(out, y);
    }
}

} // namespace

std::string EncodeParticleFile(const ParticleDescription& d)
{
    std::string out;
    PutU32(out, 0);
    PutI32(out, d.rate);
    PutF32(out, d.emitterLife);
    PutF32(out, d.particleLife.min);
    PutF32(out, d.particleLife.max);
    PutF32(out, d.direction);
    PutF32(out, d.spread);
    out.push_back(d.relative ? 1 : 0);
    // Pads the flag to four bytes so the block keeps its size. The block is 4+4+20+4+32+24+32+8 =
    // 128 bytes, which is kHeaderSize.
    out.append(3, '\0');
    for (const auto* range : {&d.speed, &d.gravity, &d.radial, &d.tangential})
    {
        PutF32(out, range->min);
        PutF32(out, range->max);
    }
    for (const auto* ramp : {&d.size, &d.spin})
    {
        PutF32(out, ramp->start);
        PutF32(out, ramp->end);
        PutF32(out, ramp->variation);
    }
    for (const auto* colour : {&d.startColour, &d.endColour})
    {
        PutF32(out, colour->red);
        PutF32(out, colour->green);
        PutF32(out, colour->blue);
        PutF32(out, colour->alpha);
    }
    PutF32(out, d.colourVariation);
    PutF32(out, d.alphaVariation);

    using namespace ParticleFileLayout;
    // The additive record is always written; the records after it only when set.
    out.push_back(char(kTagAdditive));
    out.push_back(d.additive ? 1 : 0);
    if (d.startPosition)
    {
        out.push_back(char(kTagStartPosition));
        PutF32(out, d.startPosition->first);
        PutF32(out, d.startPosition->second);
    }
    if (d.name)
    {
        out.push_back(char(kTagName));
        // Length prefix, then the raw characters with no terminator.
        PutI32(out, int32_t(d.name->size()));
        out += *d.name;
    }
    PutPoints(out, kTagClipPolygon, d.clipPolygon);
    PutPoints(out, kTagPath, d.path);
    if (d.pathStepAndMode)
    {
        out.push_back(char(kTagPathMode));
        PutI32(out, d.pathStepAndMode->first);
        PutI32(out, d.pathStepAndMode->second);
    }
    return out;
}

bool WriteParticleFile(const std::string& path, const ParticleDescription& description,
                       std::string& error)
{
    const std::string bytes = EncodeParticleFile(description);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(bytes.data(), std::streamsize(bytes.size()));
    // Catches both a failed open and a failed write.
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace Dudi
