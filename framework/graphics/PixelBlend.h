// The blend formulas shared by the memory image's fills, lines and blits. Pixels are
// straight-alpha 0xAARRGGBB words and all arithmetic is unsigned 32-bit, so that results
// match the software renderer bit for bit; the odd roundings (an opaque white fill blended
// over a transparent pixel gives 254) are part of that.
#pragma once

#include "graphics/SaturationTable.h"

#include <algorithm>
#include <cstdint>

namespace Dudi
{
namespace Blend
{

constexpr uint32_t kRedBlueMask = 0x00FF00FF;
constexpr uint32_t kGreenMask = 0x0000FF00;

constexpr uint32_t AlphaOf(uint32_t word)
{
    return word >> 24;
}
constexpr uint32_t RedOf(uint32_t word)
{
    return (word >> 16) & 0xFF;
}
constexpr uint32_t GreenOf(uint32_t word)
{
    return (word >> 8) & 0xFF;
}
constexpr uint32_t BlueOf(uint32_t word)
{
    return word & 0xFF;
}
constexpr uint32_t Pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// The alpha that results from laying alpha a over a destination alpha, and the weight
// (0..255) the source colour then gets. The alpha is 0 only when both are 0.
struct Weights
{
    uint32_t alpha;
    uint32_t weight;
};
constexpr Weights WeightsFor(uint32_t destAlpha, uint32_t a)
{
    // An opaque destination stays opaque and the weight is a itself; saying so spares the
    // division on the commonest destination.
    if (destAlpha == 255)
        return {255, a};
    const uint32_t alpha = destAlpha + (255 - destAlpha) * a / 255;
    return {alpha, alpha == 0 ? 0 : 255 * a / alpha};
}

// Fill blend of a colour with alpha a over the word. Nothing laid over a transparent
// pixel leaves it as it is (the weight would divide by zero).
constexpr uint32_t FillBlend(uint32_t dest, uint32_t red, uint32_t green, uint32_t blue, uint32_t a)
{
    const Weights mix = WeightsFor(AlphaOf(dest), a);
    if (mix.alpha == 0)
        return dest;
    const uint32_t keep = 256 - mix.weight;
    return Pack(mix.alpha, (RedOf(dest) * keep + red * mix.weight) / 256,
                (GreenOf(dest) * keep + green * mix.weight) / 256,
                (BlueOf(dest) * keep + blue * mix.weight) / 256);
}

// Colour of the untinted blit blend with weight w; red and blue are mixed together in
// one product. The alpha byte of the result is 0.
constexpr uint32_t MixColors(uint32_t dest, uint32_t source, uint32_t weight)
{
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue =
        ((((dest & kRedBlueMask) * keep) >> 8) + (((source & kRedBlueMask) * weight) >> 8)) &
        kRedBlueMask;
    const uint32_t green =
        ((((dest & kGreenMask) * keep) >> 8) + (((source & kGreenMask) * weight) >> 8)) &
        kGreenMask;
    return redBlue | green;
}

// Untinted blit of one source pixel (alpha above 0) over the word.
constexpr uint32_t BlitBlend(uint32_t dest, uint32_t source)
{
    const Weights mix = WeightsFor(AlphaOf(dest), AlphaOf(source));
    return (mix.alpha << 24) | MixColors(dest, source, mix.weight);
}

// Blit of one source pixel over an opaque destination: weighted by the source alpha alone.
constexpr uint32_t OpaqueBlend(uint32_t dest, uint32_t source)
{
    return 0xFF000000 | MixColors(dest, source, AlphaOf(source));
}

// Tinted blit over the word of a source pixel whose alpha, scaled by the tint's, is a
// (above 0). A grey tint scales red and blue in one product.
constexpr uint32_t GreyTintBlend(uint32_t dest, uint32_t source, uint32_t grey, uint32_t a)
{
    const Weights mix = WeightsFor(AlphaOf(dest), a);
    const uint32_t keep = 256 - mix.weight;
    const uint32_t scaled = Pack(0, RedOf(source) * grey / 256, 0, BlueOf(source) * grey / 256);
    const uint32_t redBlue =
        ((((dest & kRedBlueMask) * keep) >> 8) + ((scaled * mix.weight) >> 8)) & kRedBlueMask;
    const uint32_t green = (GreenOf(source) * grey * mix.weight / 256 + GreenOf(dest) * keep) / 256;
    return (mix.alpha << 24) | redBlue | (green << 8);
}

constexpr uint32_t ColorTintBlend(uint32_t dest, uint32_t source, uint32_t red, uint32_t green,
                                  uint32_t blue, uint32_t a)
{
    const Weights mix = WeightsFor(AlphaOf(dest), a);
    const uint32_t keep = 256 - mix.weight;
    return Pack(mix.alpha, (RedOf(source) * mix.weight * red + 256 * RedOf(dest) * keep) / 65536,
                (GreenOf(source) * mix.weight * green + 256 * GreenOf(dest) * keep) / 65536,
                BlueOf(source) * mix.weight * blue / 65536 + BlueOf(dest) * keep / 256);
}

// The colour added to the word channel by channel, each sum capped at 255; the word's
// alpha stays.
constexpr uint32_t AddColor(uint32_t dest, uint32_t red, uint32_t green, uint32_t blue)
{
    return (dest & 0xFF000000) | (SaturatingAdd(RedOf(dest), red) << 16) |
           (SaturatingAdd(GreenOf(dest), green) << 8) | SaturatingAdd(BlueOf(dest), blue);
}

// A colour channel scaled by an alpha for additive drawing. Channels outside 0..255 are
// capped here so that the saturation table is never read past its end.
constexpr uint32_t AdditiveFactor(int32_t alpha, int32_t channel)
{
    return std::min<uint32_t>(255, uint32_t(alpha) * uint32_t(channel) / 255);
}

static_assert(FillBlend(0, 255, 255, 255, 128) == 0x80FEFEFE,
              "white at half alpha over transparent black gives 254");
static_assert(FillBlend(0x00000000, 9, 9, 9, 0) == 0, "nothing over transparent stays as it is");
static_assert(BlitBlend(0, 0xFFFFFFFF) == 0xFFFEFEFE,
              "opaque white blitted over a transparent pixel gives 254");
static_assert(OpaqueBlend(0xFF000000, 0x80FFFFFF) == 0xFF7F7F7F, "half white over black");

} // namespace Blend
} // namespace Dudi
