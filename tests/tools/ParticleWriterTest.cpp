/*
 * Checks the particle encoder's layout: a 128-byte block of little-endian fields at fixed offsets,
 * then tagged records, and that WriteParticleFile stores exactly what EncodeParticleFile returns.
 * U32At and F32At read the block back the way a reader takes it.
 */
#include "ParticleWriter.h"
#include "support/TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

using Dudi::EncodeParticleFile;
using Dudi::ParticleDescription;

// Starts from the byte at offset + 3 and shifts each lower byte in below it, giving a
// little-endian value; bytes 96 00 00 00 give 150.
uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[offset + size_t(i)]);
    return value;
}

float F32At(const std::string& bytes, size_t offset)
{
    // Copies the four bytes into a float, so the value is read bit for bit with no numeric
    // conversion.
    const uint32_t bits = U32At(bytes, offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Every field of the block lands at the offset the reader takes it from: each field
// gets a distinct value, so a swapped or shifted field fails.
TEST(ParticleWriter, PutsEveryFieldOfTheBlockAtItsOffset)
{
    ParticleDescription d;
    d.rate = 150;
    d.emitterLife = 0.25f;
    d.particleLife = {0.5f, 1.5f};
    d.direction = 0.1f;
    d.spread = 6.28f;
    d.relative = true;
    d.speed = {1, 4};
    d.gravity = {-2, -1};
    d.radial = {3, 5};
    d.tangential = {-6, 7};
    d.size = {1.0f, 0.2f, 0.3f};
    d.spin = {8, 9, 0.4f};
    d.startColour = {0.1f, 0.2f, 0.3f, 0.4f};
    d.endColour = {0.5f, 0.6f, 0.7f, 0.8f};
    d.colourVariation = 0.9f;
    d.alphaVariation = 0.35f;
    const std::string bytes = EncodeParticleFile(d);

    ASSERT_GE(bytes.size(), 128u);
    EXPECT_EQ(U32At(bytes, 0), 0u);
    EXPECT_EQ(U32At(bytes, 4), 150u);
    // The relative flag is a single byte at 28, followed by three zero bytes so the floats resume
    // at 32.
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(bytes.substr(29, 3), std::string(3, '\0'));
    // Twenty-nine distinct floats at four-byte steps cover 8 to 24 and 32 to 124, so a swapped or
    // shifted field cannot match by chance.
    const std::pair<size_t, float> floats[] = {
        {8, 0.25f},  {12, 0.5f},  {16, 1.5f},  {20, 0.1f},  {24, 6.28f}, {32, 1},
        {36, 4},     {40, -2},    {44, -1},    {48, 3},     {52, 5},     {56, -6},
        {60, 7},     {64, 1.0f},  {68, 0.2f},  {72, 0.3f},  {76, 8},     {80, 9},
        {84, 0.4f},  {88, 0.1f},  {92, 0.2f},  {96, 0.3f},  {100, 0.4f}, {104, 0.5f},
        {108, 0.6f}, {112, 0.7f}, {116, 0.8f}, {120, 0.9f}, {124, 0.35f}};
    for (const auto& [offset, value] : floats)
        EXPECT_EQ(F32At(bytes, offset), value) << "offset " << offset;
}

TEST(ParticleWriter, WritesTheRecordsAfterTheBlockInTheirTaggedForm)
{
    ParticleDescription d;
    // A default description still writes one record, tag 0 with the value 0.
    EXPECT_EQ(EncodeParticleFile(d).substr(128), std::string("\0\0", 2))
        << "only the additive record";

    d.additive = true;
    d.startPosition = std::make_pair(2.0f, -1.0f);
    d.name = "fx";
    d.clipPolygon = {{1, 2}, {-3, 4}};
    d.path = {{5, 6}};
    d.pathStepAndMode = std::make_pair(7, 2);
    const std::string tail = EncodeParticleFile(d).substr(128);

    // Each record starts with its tag byte: 0 the additive flag as one byte, 1 the start position
    // as two floats, 2 the name as a four-byte length and its characters, 3 the clip polygon and 4
    // the path as a four-byte count and pairs of four-byte integers (-3 is fd ff ff ff), 5 the
    // step and the mode.
    std::string expected("\0\x01", 2);
    expected += std::string("\x01\0\0\0\x40\0\0\x80\xbf", 9); // 2.0f, -1.0f
    expected += std::string("\x02\x02\0\0\0fx", 7);
    expected += std::string("\x03\x02\0\0\0\x01\0\0\0\x02\0\0\0\xfd\xff\xff\xff\x04\0\0\0", 21);
    expected += std::string("\x04\x01\0\0\0\x05\0\0\0\x06\0\0\0", 13);
    expected += std::string("\x05\x07\0\0\0\x02\0\0\0", 9);
    EXPECT_EQ(tail, expected);
}

TEST(ParticleWriter, WritesTheFileAndReportsAFolderItCannotWriteTo)
{
    testing_support::TempFolder folder;
    ParticleDescription d;
    d.rate = 3;
    std::string error;
    ASSERT_TRUE(Dudi::WriteParticleFile(folder.Path() + "a.psi", d, error)) << error;
    EXPECT_EQ(folder.Read("a.psi"), EncodeParticleFile(d));

    // The folder does not exist, so the file cannot be created, and the error must name the path
    // it tried.
    EXPECT_FALSE(Dudi::WriteParticleFile(folder.Path() + "missing/a.psi", d, error));
    EXPECT_NE(error.find("missing/a.psi"), std::string::npos);
}

} // namespace
