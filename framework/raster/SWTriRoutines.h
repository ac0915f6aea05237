// The span routines by name: each name is one instance of a routine template with its
// destination layout and mode flags fixed. The routine table is filled from these names.
#pragma once

#include "raster/SWTriRecords.h"
#include "raster/SWTriSpans32.h"

namespace Dudi
{

// 32-bit destinations with an alpha channel.
inline constexpr SWTriFunc SWTri_ARGB8888_Gouraud = &SWTriSpan32<SWTriDest::ARGB, SWTRI_GOURAUD>;
// SWTriSpan32 tints a local copy of the three vertices before framing, so the blend reads tinted
// colours while the caller's vertices stay unchanged.
inline constexpr SWTriFunc SWTri_ARGB8888_GouraudTint =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_GOURAUD | SWTRI_TINT>;
// With neither alpha nor factors, each texel is written with its top byte forced to 0xFF and is
// never blended, whatever alpha the texture holds.
inline constexpr SWTriFunc SWTri_ARGB8888_Tex = &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX>;
// The filtered texel is written opaque in the same way, with no blend.
inline constexpr SWTriFunc SWTri_ARGB8888_TexBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_BILINEAR>;
// The blend weight is (tint alpha * 255) >> 8: a tint alpha of 255 gives 254 and writes opaque,
// while 128 gives 127 and blends.
inline constexpr SWTriFunc SWTri_ARGB8888_TexTint =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexTintBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_TINT | SWTRI_BILINEAR>;
// The factors are the whole parts of the interpolated vertex colour, so q.r = 0x00800000 scales
// red by 128/256.
inline constexpr SWTriFunc SWTri_ARGB8888_TexGouraud =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_GOURAUD>;
// With filtering and factors, the modulated colour is scaled once more by the factor alpha, so it
// reaches the premultiplied blend already weighted.
inline constexpr SWTriFunc SWTri_ARGB8888_TexGouraudBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_BILINEAR>;
// The vertices are tinted before framing, and FactorsAt multiplies by the tint again.
inline constexpr SWTriFunc SWTri_ARGB8888_TexGouraudTint =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexGouraudTintBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_GOURAUD | SWTRI_TINT | SWTRI_BILINEAR>;
// Texels with alpha 8 or less leave the pixel as it was; otherwise the texel alpha is the weight,
// and from 240 up the texel is written opaque.
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlpha =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA>;
inline constexpr SWTriFunc SWTri_ARGB8888_TexAlphaBilinear =
    &SWTriSpan32<SWTriDest::ARGB, SWTRI_TEX | SWTRI_ALPHA | SWTRI_BILINEAR>;
// The weight is (tint alpha * texel alpha) >> 8, so a tint alpha of 128 over a texel alpha of 255
// gives 127.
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
// Blends through BlendXrgb: the source weight and 255 - weight add up to 255, and the top byte is
// written as 0xFF.
inline constexpr SWTriFunc SWTri_XRGB8888_GouraudTint =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_GOURAUD | SWTRI_TINT>;
// No XRGB Tex or TexBilinear names exist, because the static_assert in SWTriSpan32 refuses to
// instantiate them.
inline constexpr SWTriFunc SWTri_XRGB8888_TexTint =
    &SWTriSpan32<SWTriDest::XRGB, SWTRI_TEX | SWTRI_TINT>;
// The filtered source goes straight to BlendXrgb rather than BlendXrgbStraight, since its channels
// already carry their weight.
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
// A point texel is scaled by its weight through Modulate, and the destination by 255 - weight.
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

} // namespace Dudi
