// Contents of the routine table and the dispatch into it.
#include "raster/SWTriTable.h"

#include "raster/SWTriRoutines.h"

#include <array>

namespace Dudi
{

// Zero-initialised, so every entry is null until SWTri_InitTable fills it, and SWTri_Dispatch
// draws nothing before then.
SWTriFunc gSWTriFuncs[kSWTriTableSize] = {};

// A routine that is not null yet draws nothing, so entries holding it are filled but leave the
// destination untouched.
void SWTri_Null(const SWTriFixedVertex*, void*, uint32_t, const SWTriTexInfo*, const SWTriTint*) {}

namespace
{

using Group = std::array<SWTriFunc, 32>;

// One format group: modes 0..15 are untextured, where only Gouraud draws and the alpha and
// bilinear flags change nothing; modes 16..31 are the textured routines in mode order.
constexpr Group MakeGroup(SWTriFunc gouraud, SWTriFunc gouraudTint,
                          const std::array<SWTriFunc, 16>& textured)
{
    Group group{};
    // Each pass fills one untextured entry and the textured entry 16 above it, which takes
    // textured[mode] for the same alpha, Gouraud, tint and bilinear flags.
    for (unsigned mode = 0; mode < 16; ++mode)
    {
        const bool hasGouraud = (mode & SWTRI_GOURAUD) != 0;
        const bool hasTint = (mode & SWTRI_TINT) != 0;
        // Without Gouraud the entry is SWTri_Null; with it, the tint flag picks gouraudTint. In
        // the 16-bit group both are nullptr, so its Gouraud entries stay null.
        group[mode] = !hasGouraud ? &SWTri_Null : hasTint ? gouraudTint : gouraud;
        group[mode + 16] = textured[mode];
    }
    return group;
}

constexpr Group kArgbGroup = MakeGroup(
    SWTri_ARGB8888_Gouraud, SWTri_ARGB8888_GouraudTint,
    {SWTri_ARGB8888_Tex, SWTri_ARGB8888_TexBilinear, SWTri_ARGB8888_TexTint,
     SWTri_ARGB8888_TexTintBilinear, SWTri_ARGB8888_TexGouraud, SWTri_ARGB8888_TexGouraudBilinear,
     SWTri_ARGB8888_TexGouraudTint, SWTri_ARGB8888_TexGouraudTintBilinear, SWTri_ARGB8888_TexAlpha,
     SWTri_ARGB8888_TexAlphaBilinear, SWTri_ARGB8888_TexAlphaTint,
     SWTri_ARGB8888_TexAlphaTintBilinear, SWTri_ARGB8888_TexAlphaGouraud,
     SWTri_ARGB8888_TexAlphaGouraudBilinear, SWTri_ARGB8888_TexAlphaGouraudTint,
     SWTri_ARGB8888_TexAlphaGouraudTintBilinear});

// The first two textured entries, plain and bilinear texture without tint, Gouraud or alpha, reuse
// the ARGB8888 routines.
constexpr Group kXrgbGroup = MakeGroup(
    SWTri_XRGB8888_Gouraud, SWTri_XRGB8888_GouraudTint,
    {SWTri_ARGB8888_Tex, SWTri_ARGB8888_TexBilinear, SWTri_XRGB8888_TexTint,
     SWTri_XRGB8888_TexTintBilinear, SWTri_XRGB8888_TexGouraud, SWTri_XRGB8888_TexGouraudBilinear,
     SWTri_XRGB8888_TexGouraudTint, SWTri_XRGB8888_TexGouraudTintBilinear, SWTri_XRGB8888_TexAlpha,
     SWTri_XRGB8888_TexAlphaBilinear, SWTri_XRGB8888_TexAlphaTint,
     SWTri_XRGB8888_TexAlphaTintBilinear, SWTri_XRGB8888_TexAlphaGouraud,
     SWTri_XRGB8888_TexAlphaGouraudBilinear, SWTri_XRGB8888_TexAlphaGouraudTint,
     SWTri_XRGB8888_TexAlphaGouraudTintBilinear});

// The 16-bit groups have no drawing routines yet: only their null entries are set.
constexpr Group kSixteenBitGroup = MakeGroup(nullptr, nullptr, {});

} // namespace

void SWTri_InitTable()
{
    // The order follows SWTri_TableIndex: 0 for ARGB8888 and unknown codes, 1 XRGB8888, 2 RGB565,
    // 3 RGB555; both 16-bit groups share one group.
    const Group* groups[4] = {&kArgbGroup, &kXrgbGroup, &kSixteenBitGroup, &kSixteenBitGroup};
    for (int group = 0; group < 4; ++group)
    {
        for (int mode = 0; mode < 32; ++mode)
        {
            // Overwrites every entry, including any stored by SWTri_RegisterVariant, so
            // registrations must come after this call.
            gSWTriFuncs[group * 32 + mode] = (*groups[group])[mode];
        }
    }
}

int SWTri_RegisterVariant(bool textured, bool alpha, bool gouraud, bool tint, int format,
                          bool bilinear, SWTriFunc routine)
{
    // Uses the same index function as SWTri_Dispatch, so a later dispatch with the same flags and
    // format finds this routine.
    const int index = SWTri_TableIndex(textured, alpha, gouraud, tint, format, bilinear);
    gSWTriFuncs[index] = routine;
    return index;
}

void SWTri_Dispatch(bool textured, bool alpha, bool gouraud, bool tint,
                    const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                    const SWTriTexInfo* texInfo, const SWTriTint* colour, int format, bool bilinear)
{
    const SWTriFunc routine =
        gSWTriFuncs[SWTri_TableIndex(textured, alpha, gouraud, tint, format, bilinear)];
    // Null entries, such as the 16-bit drawing entries not registered, draw nothing.
    if (routine != nullptr)
    {
        routine(vertices, bits, pitch, texInfo, colour);
    }
}

} // namespace Dudi
