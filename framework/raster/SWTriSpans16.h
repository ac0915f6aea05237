// The span routines for 16-bit destinations (RGB565 and RGB555), as one routine template
// instantiated per layout and mode. Channels are packed by truncation, and blends scale the
// destination by a 5-bit factor (255 - alpha) >> 3, so even a weight of 0 darkens the
// destination to 31/32 and white over white comes out a little darker. RGB555 pixels are
// always written with bit 15 clear.
#pragma once

#include "raster/SWTriFrame.h"
#include "raster/SWTriRecords.h"
#include "raster/SWTriTexelShader.h"

#include <cstdint>

namespace Dudi
{

namespace SWTriPixel16
{

// Where the fields of a layout lie: red above green above blue, blue in bits 0..4.
template <SWTriDest kDest>
struct Layout;

template <>
struct Layout<SWTriDest::RGB565>
{
    static constexpr unsigned kRedShift = 11;
    static constexpr unsigned kGreenBits = 6;
    static constexpr uint32_t kRedBlue = 0xF81F;
    static constexpr uint32_t kGreen = 0x07E0;
};

template <>
struct Layout<SWTriDest::RGB555>
{
    static constexpr unsigned kRedShift = 10;
    static constexpr unsigned kGreenBits = 5;
    static constexpr uint32_t kRedBlue = 0x7C1F;
    static constexpr uint32_t kGreen = 0x03E0;
};

// A colour 0x00RRGGBB with each channel cut to its field's width: the top bits of each byte
// shifted straight into their field.
template <SWTriDest kDest>
constexpr uint16_t Pack(uint32_t rgb)
{
    using L = Layout<kDest>;
    constexpr unsigned kGreenDrop = 8 - L::kGreenBits;
    return uint16_t(((rgb >> (19 - L::kRedShift)) & (0x1Fu << L::kRedShift)) |
                    ((rgb >> (3 + kGreenDrop)) & L::kGreen) | ((rgb >> 3) & 0x1F));
}

// A colour that already carries its weight over the destination: each field of the
// destination scaled by (255 - alpha) >> 3 and shifted right by 5, plus the packed colour.
// Red and blue are scaled together in one product; the fields are far enough apart that
// neither carries into the other, and neither sum overflows its field.
template <SWTriDest kDest>
constexpr uint16_t BlendPremultiplied(uint16_t dest, uint32_t rgb, uint32_t alpha)
{
    using L = Layout<kDest>;
    const uint32_t inv = (255 - alpha) >> 3;
    const uint32_t faded = ((((dest & L::kRedBlue) * inv) >> 5) & L::kRedBlue) |
                           ((((dest & L::kGreen) * inv) >> 5) & L::kGreen);
    return uint16_t(faded + Pack<kDest>(rgb));
}

// A straight colour over the destination: each channel weighted by alpha, (c * alpha) >> 8,
// red and blue in one product, then blended as above.
template <SWTriDest kDest>
constexpr uint16_t Blend(uint16_t dest, uint32_t rgb, uint32_t alpha)
{
    const uint32_t redBlue = (((rgb & 0xFF00FF) * alpha) >> 8) & 0xFF00FF;
    const uint32_t green = (((rgb & 0xFF00) * alpha) >> 8) & 0xFF00;
    return BlendPremultiplied<kDest>(dest, redBlue | green, alpha);
}

constexpr uint16_t Rgb565(uint32_t red, uint32_t green, uint32_t blue)
{
    return uint16_t(red << 11 | green << 5 | blue);
}
constexpr uint16_t Rgb555(uint32_t red, uint32_t green, uint32_t blue)
{
    return uint16_t(red << 10 | green << 5 | blue);
}

static_assert(Pack<SWTriDest::RGB565>(0x123456) == 0x11AA &&
                  Pack<SWTriDest::RGB555>(0x123456) == 0x08CA,
              "packing truncates each channel");
static_assert(Blend<SWTriDest::RGB565>(0xFFFF, 0, 128) == Rgb565(14, 29, 14) &&
                  Blend<SWTriDest::RGB565>(0, 0xFFFFFF, 128) == Rgb565(15, 31, 15) &&
                  Blend<SWTriDest::RGB555>(0x7FFF, 0, 128) == Rgb555(14, 14, 14),
              "half black over white, half white over black");
static_assert(Blend<SWTriDest::RGB565>(0xFFFF, 0xFFFFFF, 240) == Rgb565(29, 60, 29),
              "white over white darkens");
static_assert(Blend<SWTriDest::RGB565>(0x1234, 0xFFFFFF, 8) == 0x0A12, "the lowest blend");
static_assert(Blend<SWTriDest::RGB555>(0xFFFF, 0xFFFFFF, 128) == Rgb555(29, 29, 29),
              "bit 15 of the destination is dropped");

} // namespace SWTriPixel16

// The pixel operation of one 16-bit routine. Untextured routines write their interpolated
// colour opaque above alpha 240.0, blend it above 8.0 and leave the pixel at 8.0 or below
// (the alpha compared unsigned, so a value that rounding took below zero writes opaque);
// textured ones write the shade of their mode opaque from weight 240 up or blend it below.
template <SWTriDest kDest, unsigned kMode>
struct SWTriPixelOp16
{
    static_assert(kDest == SWTriDest::RGB565 || kDest == SWTriDest::RGB555, "16-bit layouts only");

    SWTriTexelShader<kMode> shader;

    void operator()(uint16_t& pixel, const SWTriFixedVertex& q) const
    {
        using namespace SWTriPixel16;
        if constexpr ((kMode & SWTRI_TEX) == 0)
        {
            const uint32_t a = uint32_t(q.a);
            const uint32_t rgb = (uint32_t(q.r) & 0xFF0000) | ((uint32_t(q.g) >> 8) & 0xFF00) |
                                 ((uint32_t(q.b) >> 16) & 0xFF);
            if (a > 0xF00000)
            {
                pixel = Pack<kDest>(rgb);
            }
            else if (a > 0x80000)
            {
                pixel = Blend<kDest>(pixel, rgb, a >> 16);
            }
        }
        else
        {
            SWTriShade shade;
            if (!shader(q, shade))
            {
                return;
            }
            if (shade.weight >= 240)
            {
                pixel = Pack<kDest>(shade.colour);
            }
            else if constexpr (SWTriTexelShader<kMode>::kBilinear)
            {
                pixel = BlendPremultiplied<kDest>(pixel, shade.colour, shade.weight);
            }
            else
            {
                pixel = Blend<kDest>(pixel, shade.colour, shade.weight);
            }
        }
    }
};

// One 16-bit span routine: the frame with the attributes the mode needs and the mode's
// pixel operation.
template <SWTriDest kDest, unsigned kMode>
void SWTriSpan16(const SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                 const SWTriTexInfo* texInfo, const SWTriTint* tint)
{
    SWTriFrameForMode<uint16_t, kMode>(vertices, bits, pitch, tint,
                                       SWTriPixelOp16<kDest, kMode>{{texInfo, tint}});
}

} // namespace Dudi
