// The span routines by name: each name is one instance of a routine template with its
// destination layout and mode flags fixed. The routine table is filled from these names.
#pragma once

#include "raster/SWTriRecords.h"
#include "raster/SWTriSpans16.h"
#include "raster/SWTriSpans32.h"

namespace Dudi
{

// 32-bit destinations with an alpha channel.
inline constexpr SWTriFunc SWTri_ARGB8888_Gouraud = &SWTriSpan32<SWTriDest::ARGB, SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_ARGB8888_GouraudTint =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_ARGB8888_Tex = &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexTint =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexTintBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexGouraud =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexGouraudBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexGouraudTint =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexGouraudTintBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlpha =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlphaBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlphaTint =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlphaTintBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlphaGouraud =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlphaGouraudBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlphaGouraudTint =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlphaGouraudTintBilinear =
    &SWTriSpan32<SWTriDest::ARGB,
                 SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;

// 32-bit destinations whose top byte is not alpha. Opaque texture copies use
// SWTri_ARGB8888_Tex and SWTri_ARGB8888_TexBilinear, which write 0xFF there too.
inline constexpr SWTriFunc SWTri_XRGB8888_Gouraud = &SWTriSpan32<SWTriDest::XRGB, SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_XRGB8888_GouraudTint =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexTint =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexTintBilinear =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexGouraud =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexGouraudBilinear =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexGouraudTint =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexGouraudTintBilinear =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexAlpha =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_ALPHA>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexAlphaBilinear =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexAlphaTint =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexAlphaTintBilinear =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexAlphaGouraud =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexAlphaGouraudBilinear =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexAlphaGouraudTint =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_XRGB8888_TexAlphaGouraudTintBilinear =
    &SWTriSpan32<SWTriDest::XRGB,
                 SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;

// 16-bit destinations, red 5 bits, green 6, blue 5.
inline constexpr SWTriFunc SWTri_RGB565_Gouraud = &SWTriSpan16<SWTriDest::RGB565, SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_RGB565_GouraudTint =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB565_Tex = &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX>;
inline constexpr SWTriFunc SWTri_RGB565_TexBilinear =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB565_TexTint =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB565_TexTintBilinear =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB565_TexGouraud =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_RGB565_TexGouraudBilinear =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB565_TexGouraudTint =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB565_TexGouraudTintBilinear =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB565_TexAlpha =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_ALPHA>;
inline constexpr SWTriFunc SWTri_RGB565_TexAlphaBilinear =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_ALPHA | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB565_TexAlphaTint =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_ALPHA | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB565_TexAlphaTintBilinear =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_ALPHA | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB565_TexAlphaGouraud =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_RGB565_TexAlphaGouraudBilinear =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB565_TexAlphaGouraudTint =
    &SWTriSpan16<SWTriDest::RGB565, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB565_TexAlphaGouraudTintBilinear =
    &SWTriSpan16<SWTriDest::RGB565,
                 SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;

// 16-bit destinations, 5 bits for each channel and bit 15 always clear.
inline constexpr SWTriFunc SWTri_RGB555_Gouraud = &SWTriSpan16<SWTriDest::RGB555, SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_RGB555_GouraudTint =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB555_Tex = &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX>;
inline constexpr SWTriFunc SWTri_RGB555_TexBilinear =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB555_TexTint =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB555_TexTintBilinear =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB555_TexGouraud =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_RGB555_TexGouraudBilinear =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB555_TexGouraudTint =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB555_TexGouraudTintBilinear =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB555_TexAlpha =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_ALPHA>;
inline constexpr SWTriFunc SWTri_RGB555_TexAlphaBilinear =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_ALPHA | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB555_TexAlphaTint =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_ALPHA | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB555_TexAlphaTintBilinear =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_ALPHA | SWTRI_TINT | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB555_TexAlphaGouraud =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD>;
inline constexpr SWTriFunc SWTri_RGB555_TexAlphaGouraudBilinear =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_BILINEAR>;
inline constexpr SWTriFunc SWTri_RGB555_TexAlphaGouraudTint =
    &SWTriSpan16<SWTriDest::RGB555, SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_RGB555_TexAlphaGouraudTintBilinear =
    &SWTriSpan16<SWTriDest::RGB555,
                 SWTRI_TEX | SWTRI_ALPHA | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;

} // namespace Dudi
