// The routine table: what start-up puts in each entry, registration, and the dispatch that
// must reach the entry that registration filled for the same flags and format.
#include "raster/SWTriTable.h"

#include "raster/SWTriRoutines.h"

#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

using namespace Dudi;

// SetUp and TearDown both rebuild the table with SWTri_InitTable. Each test therefore starts from
// the start-up contents, and whatever a test registers or clears cannot leak into the next one.
// AnEmptyEntryDrawsNothing, for example, nulls every entry.
class RoutineTable : public testing::Test
{
protected:
    void SetUp() override { SWTri_InitTable(); }
    void TearDown() override { SWTri_InitTable(); }
};

// Pairs a table index with the routine expected there and its spelled-out name, so a mismatch
// message can say which routine was wanted.
struct NamedEntry
{
    int index;
    SWTriFunc routine;
    const char* name;
};

// The name is produced by stringising the routine argument, so it always matches the pointer being
// compared.
#define ENTRY(index, routine)                                                                      \
    NamedEntry                                                                                     \
    {                                                                                              \
        index, routine, #routine                                                                   \
    }

// Each format owns a group of 32 entries: ARGB8888 at 0 to 31 and XRGB8888 at 32 to 63. Untextured
// modes that differ only in the bilinear or alpha bit share one routine (4, 5, 12 and 13 all hold
// the Gouraud routine). In the XRGB8888 group the plain and bilinear texture entries, 48 and 49,
// hold the ARGB8888 routines.
TEST_F(RoutineTable, HoldsTheThirtyTwoBitRoutinesByName)
{
    const NamedEntry entries[] = {
        ENTRY(4, SWTri_ARGB8888_Gouraud),
        ENTRY(5, SWTri_ARGB8888_Gouraud),
        ENTRY(12, SWTri_ARGB8888_Gouraud),
        ENTRY(13, SWTri_ARGB8888_Gouraud),
        ENTRY(6, SWTri_ARGB8888_GouraudTint),
        ENTRY(7, SWTri_ARGB8888_GouraudTint),
        ENTRY(14, SWTri_ARGB8888_GouraudTint),
        ENTRY(15, SWTri_ARGB8888_GouraudTint),
        ENTRY(16, SWTri_ARGB8888_Tex),
        ENTRY(17, SWTri_ARGB8888_TexBilinear),
        ENTRY(18, SWTri_ARGB8888_TexTint),
        ENTRY(19, SWTri_ARGB8888_TexTintBilinear),
        ENTRY(20, SWTri_ARGB8888_TexGouraud),
        ENTRY(21, SWTri_ARGB8888_TexGouraudBilinear),
        ENTRY(22, SWTri_ARGB8888_TexGouraudTint),
        ENTRY(23, SWTri_ARGB8888_TexGouraudTintBilinear),
        ENTRY(24, SWTri_ARGB8888_TexAlpha),
        ENTRY(25, SWTri_ARGB8888_TexAlphaBilinear),
        ENTRY(26, SWTri_ARGB8888_TexAlphaTint),
        ENTRY(27, SWTri_ARGB8888_TexAlphaTintBilinear),
        ENTRY(28, SWTri_ARGB8888_TexAlphaGouraud),
        ENTRY(29, SWTri_ARGB8888_TexAlphaGouraudBilinear),
        ENTRY(30, SWTri_ARGB8888_TexAlphaGouraudTint),
        ENTRY(31, SWTri_ARGB8888_TexAlphaGouraudTintBilinear),
        ENTRY(36, SWTri_XRGB8888_Gouraud),
        ENTRY(37, SWTri_XRGB8888_Gouraud),
        ENTRY(44, SWTri_XRGB8888_Gouraud),
        ENTRY(45, SWTri_XRGB8888_Gouraud),
        ENTRY(38, SWTri_XRGB8888_GouraudTint),
        ENTRY(39, SWTri_XRGB8888_GouraudTint),
        ENTRY(46, SWTri_XRGB8888_GouraudTint),
        ENTRY(47, SWTri_XRGB8888_GouraudTint),
        ENTRY(48, SWTri_ARGB8888_Tex),
        ENTRY(49, SWTri_ARGB8888_TexBilinear),
        ENTRY(50, SWTri_XRGB8888_TexTint),
        ENTRY(51, SWTri_XRGB8888_TexTintBilinear),
        ENTRY(52, SWTri_XRGB8888_TexGouraud),
        ENTRY(53, SWTri_XRGB8888_TexGouraudBilinear),
        ENTRY(54, SWTri_XRGB8888_TexGouraudTint),
        ENTRY(55, SWTri_XRGB8888_TexGouraudTintBilinear),
        ENTRY(56, SWTri_XRGB8888_TexAlpha),
        ENTRY(57, SWTri_XRGB8888_TexAlphaBilinear),
        ENTRY(58, SWTri_XRGB8888_TexAlphaTint),
        ENTRY(59, SWTri_XRGB8888_TexAlphaTintBilinear),
        ENTRY(60, SWTri_XRGB8888_TexAlphaGouraud),
        ENTRY(61, SWTri_XRGB8888_TexAlphaGouraudBilinear),
        ENTRY(62, SWTri_XRGB8888_TexAlphaGouraudTint),
        ENTRY(63, SWTri_XRGB8888_TexAlphaGouraudTintBilinear),
    };
    // EXPECT rather than ASSERT, so every wrong entry in the list is reported, not just the first.
    for (const NamedEntry& entry : entries)
    {
        EXPECT_EQ(gSWTriFuncs[entry.index], entry.routine)
            << "entry " << entry.index << " should be " << entry.name;
    }
}

// SWTri_Null is a routine and is distinct from an empty entry. Untextured modes without Gouraud
// hold it in all four groups, including the 16-bit ones.
TEST_F(RoutineTable, UntexturedEntriesWithoutGouraudDrawNothingInEveryGroup)
{
    for (int group = 0; group < 4; ++group)
    {
        for (int mode : {0, 1, 2, 3, 8, 9, 10, 11})
        {
            EXPECT_EQ(gSWTriFuncs[group * 32 + mode], &SWTri_Null) << group * 32 + mode;
        }
    }
    // The 16-bit groups have no drawing routines yet: their other entries are empty.
    for (int group = 2; group < 4; ++group)
    {
        for (int mode = 0; mode < 32; ++mode)
        {
            // Only textured or Gouraud modes are checked here, because the other eight modes of
            // these groups were just shown to hold SWTri_Null.
            if ((mode & SWTRI_TEX) != 0 || (mode & SWTRI_GOURAUD) != 0)
            {
                EXPECT_EQ(gSWTriFuncs[group * 32 + mode], nullptr) << group * 32 + mode;
            }
        }
    }
}

// Texture, alpha and tint without Gouraud or bilinear select mode 26, the TexAlphaTint slot in the
// ARGB8888 group. Each further format group adds 32: 58, 90 and 122. Format values 0 and 0x1555
// are not listed formats, and they land in the ARGB8888 group at 26.
TEST_F(RoutineTable, RegisteringReturnsTheIndexOfTheFormatGroup)
{
    const std::pair<int, int> formats[] = {{SWTRI_FORMAT_ARGB8888, 26},
                                           {SWTRI_FORMAT_XRGB8888, 58},
                                           {SWTRI_FORMAT_RGB565, 90},
                                           {SWTRI_FORMAT_RGB555, 122},
                                           {0, 26},
                                           {0x1555, 26}};
    for (const auto& [format, index] : formats)
    {
        const SWTriFunc before = gSWTriFuncs[index];
        // Registering the entry's current routine lets the returned index be checked without
        // changing the table.
        EXPECT_EQ(SWTri_RegisterVariant(true, true, false, true, format, false, before), index)
            << std::hex << format;
        // Storing what the entry already holds changes nothing.
        EXPECT_EQ(gSWTriFuncs[index], before);
    }
    // Registering a different routine replaces the start-up one, and the call still reports the
    // same index.
    EXPECT_EQ(SWTri_RegisterVariant(true, true, false, true, SWTRI_FORMAT_ARGB8888, false,
                                    SWTri_ARGB8888_TexAlpha),
              26);
    EXPECT_EQ(gSWTriFuncs[26], SWTri_ARGB8888_TexAlpha);
}

// Every entry is filled with a recorder chosen by SWTri_TableIndex, and then each flag and format
// combination is dispatched. The remainder of the entry that ran, taken modulo 32, must equal the
// mode, which proves the flags map to the same place in both paths. The arguments must arrive
// unchanged, and over 4 formats times 32 modes every entry must run exactly once.
TEST_F(RoutineTable, DispatchReachesTheEntryThatRegistrationFilled)
{
    const int formats[] = {SWTRI_FORMAT_ARGB8888, SWTRI_FORMAT_XRGB8888, SWTRI_FORMAT_RGB565,
                           SWTRI_FORMAT_RGB555};
    // Register every flag combination of every format with the recorder of the entry that
    // registration reports.
    for (int format : formats)
    {
        for (unsigned mode = 0; mode < 32; ++mode)
        {
            const bool textured = (mode & SWTRI_TEX) != 0;
            const bool alpha = (mode & SWTRI_ALPHA) != 0;
            const bool gouraud = (mode & SWTRI_GOURAUD) != 0;
            const bool tint = (mode & SWTRI_TINT) != 0;
            const bool bilinear = (mode & SWTRI_BILINEAR) != 0;
            const int index = SWTri_TableIndex(textured, alpha, gouraud, tint, format, bilinear);
            // ASSERT ends the test at the first disagreement between the index a registration
            // reports and the index SWTri_TableIndex computes.
            ASSERT_EQ(SWTri_RegisterVariant(textured, alpha, gouraud, tint, format, bilinear,
                                            RasterTest::kRecorders[size_t(index)]),
                      index);
        }
    }
    // These arguments are only compared by address against what the recorder saw, so their
    // contents do not matter to the checks.
    const SWTriFixedVertex vertices[3] = {};
    uint32_t pixel = 0;
    const SWTriTexInfo texInfo{};
    const SWTriTint tint{};
    int reached[kSWTriTableSize] = {};
    for (int format : formats)
    {
        for (unsigned mode = 0; mode < 32; ++mode)
        {
            RasterTest::gCalls.clear();
            SWTri_Dispatch((mode & SWTRI_TEX) != 0, (mode & SWTRI_ALPHA) != 0,
                           (mode & SWTRI_GOURAUD) != 0, (mode & SWTRI_TINT) != 0, vertices, &pixel,
                           1234, &texInfo, &tint, format, (mode & SWTRI_BILINEAR) != 0);
            // Stops before gCalls[0] is read if a dispatch reached no recorder or more than one.
            ASSERT_EQ(RasterTest::gCalls.size(), 1u);
            const RasterTest::Call& call = RasterTest::gCalls[0];
            EXPECT_EQ(call.entry % 32, int(mode)) << std::hex << format;
            EXPECT_EQ(call.vertexPointer, vertices);
            EXPECT_EQ(call.bits, &pixel);
            EXPECT_EQ(call.pitch, 1234u);
            EXPECT_EQ(call.texInfoPointer, &texInfo);
            EXPECT_EQ(call.tintPointer, &tint);
            // Counting per entry catches two format and mode pairs that dispatch to the same
            // entry, which the modulo check alone would miss.
            ++reached[call.entry];
        }
    }
    for (int entry = 0; entry < kSWTriTableSize; ++entry)
    {
        EXPECT_EQ(reached[entry], 1) << "entry " << entry;
    }
}

// With every entry null, an untextured Gouraud dispatch must leave the canvas identical to a
// freshly filled one of the same colour. No texture info is needed, so nullptr is passed for it.
TEST_F(RoutineTable, AnEmptyEntryDrawsNothing)
{
    for (SWTriFunc& entry : gSWTriFuncs)
    {
        entry = nullptr;
    }
    RasterTest::Canvas canvas(8, 8, 0x12345678);
    const SWTriFixedVertex vertices[3] = {RasterTest::Vertex(0, 0, 0xFFFFFFFF),
                                          RasterTest::Vertex(8, 0, 0xFFFFFFFF),
                                          RasterTest::Vertex(0, 8, 0xFFFFFFFF)};
    const SWTriTint tint{255, 255, 255, 255};
    SWTri_Dispatch(false, false, true, false, vertices, canvas.Bits(), canvas.Pitch(), nullptr,
                   &tint, SWTRI_FORMAT_ARGB8888, false);
    EXPECT_EQ(canvas.Picture(), RasterTest::Canvas(8, 8, 0x12345678).Picture());
    EXPECT_EQ(canvas.At(0, 0), 0x12345678u);
}

} // namespace
