// The pixel formulas that several of the software surface routines share. Pixels are
// surface pixels of the target's layout held in 32 bits; native values are a source's
// premultiplied pixels in the display's layout with the alpha in the top byte. All
// arithmetic is unsigned 32-bit and wraps, and a 16-bit result is the low half of what
// is computed: the odd roundings of these formulas are part of the output.
#pragma once

#include "graphics/Color.h"
#include "graphics/PixelBlend.h"
#include "graphics/SurfaceTarget.h"

#include <cstdint>

namespace Dudi
{
namespace SurfaceBlend
{

// The 16-bit pixel spread into its packed form (green moved up to bit 21) and folded back.
constexpr uint32_t Spread(uint32_t pixel, uint32_t packedMask)
{
    return (pixel * 0x10001u) & packedMask;
}
constexpr uint32_t Fold(uint32_t packed)
{
    return (packed | (packed >> 16)) & 0xFFFF;
}
// Every channel of the 16-bit pixel scaled by k / 32, through the packed form.
constexpr uint32_t ScalePacked(uint32_t pixel, uint32_t k, uint32_t packedMask)
{
    return Fold(((Spread(pixel, packedMask) * k) >> 5) & packedMask);
}

// The sum over the three channels of part(channel).
template <typename Part>
uint32_t Channels(const SurfaceLayout& layout, Part part)
{
    return part(layout.red) + part(layout.green) + part(layout.blue);
}

// A colour in the layout, each component c turned into its channel by convert(c, mask)
// and masked.
template <typename Convert>
uint32_t FromColor(const SurfaceLayout& layout, const Color& color, Convert convert)
{
    return (convert(uint32_t(color.mRed), layout.red.mask) & layout.red.mask) +
           (convert(uint32_t(color.mGreen), layout.green.mask) & layout.green.mask) +
           (convert(uint32_t(color.mBlue), layout.blue.mask) & layout.blue.mask);
}

// The destination kept by keep / 256, channel by channel.
inline uint32_t ScaleDest(const SurfaceLayout& layout, uint32_t dest, uint32_t keep)
{
    return Channels(layout, [&](const SurfaceChannel& c)
                    { return (((dest & c.mask) * keep) >> 8) & c.mask; });
}

// Each channel of the destination plus the matching add (a channel value), saturated.
inline uint32_t AddChannels(const SurfaceLayout& layout, uint32_t dest, uint32_t addRed,
                            uint32_t addGreen, uint32_t addBlue)
{
    return layout.red.Saturate(layout.red.Of(dest) + addRed) +
           layout.green.Saturate(layout.green.Of(dest) + addGreen) +
           layout.blue.Saturate(layout.blue.Of(dest) + addBlue);
}

// A native value added to the destination channel by channel.
inline uint32_t AddNative(const SurfaceLayout& layout, uint32_t dest, uint32_t native)
{
    return Channels(layout, [&](const SurfaceChannel& c)
                    { return c.Saturate(((dest & c.mask) + (native & c.mask)) >> c.shift); });
}

// Scales of a colour for additive drawing: each component times the colour's alpha / 255.
struct AddScales
{
    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

inline AddScales ScalesOf(const Color& color)
{
    return {Blend::AdditiveFactor(color.mAlpha, color.mRed),
            Blend::AdditiveFactor(color.mAlpha, color.mGreen),
            Blend::AdditiveFactor(color.mAlpha, color.mBlue)};
}

// What an additive fill or line adds to each channel: the scaled component cut to the
// channel's width.
inline AddScales ChannelAdds(const SurfaceLayout& layout, const Color& color)
{
    const AddScales scales = ScalesOf(color);
    return {layout.red.FromByte(scales.red), layout.green.FromByte(scales.green),
            layout.blue.FromByte(scales.blue)};
}

// A native value scaled per channel by scale / 256 and added to the destination.
inline uint32_t AddNativeScaled(const SurfaceLayout& layout, uint32_t dest, uint32_t native,
                                const AddScales& scale)
{
    return AddChannels(layout, dest, scale.red * layout.red.Of(native) / 256,
                       scale.green * layout.green.Of(native) / 256,
                       scale.blue * layout.blue.Of(native) / 256);
}

// A native value tinted by the scaled colour components laid over the destination kept by
// keep / 256, channel by channel.
inline uint32_t TintOver(const SurfaceLayout& layout, uint32_t dest, uint32_t native, uint32_t keep,
                         const AddScales& tint)
{
    const auto channel = [&](const SurfaceChannel& c, uint32_t scale)
    { return ((((dest & c.mask) * keep) + (native & c.mask) * scale) >> 8) & c.mask; };
    return channel(layout.red, tint.red) + channel(layout.green, tint.green) +
           channel(layout.blue, tint.blue);
}

} // namespace SurfaceBlend
} // namespace Dudi
