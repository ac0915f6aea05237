// A locked surface as the software surface drawing writes it: where its rows start, its
// size, and its pixel layout channel by channel. The layout is read from the lock's own
// masks, so the channel widths and positions always describe the pixels being written.
#pragma once

#include "platform/video/LockedArea.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Dudi
{

// One colour channel of a surface pixel.
struct SurfaceChannel
{
    constexpr SurfaceChannel() = default;
    constexpr explicit SurfaceChannel(uint32_t channelMask)
        : mask(channelMask), shift(uint32_t(platform::PixelFormat::MaskShift(channelMask))),
          bits(uint32_t(platform::PixelFormat::MaskBits(channelMask)))
    {
    }

    // The channel's value, 0 to Max().
    constexpr uint32_t Of(uint32_t pixel) const { return (pixel & mask) >> shift; }
    constexpr uint32_t Max() const { return mask >> shift; }
    // An 8-bit value cut to the channel's width.
    constexpr uint32_t FromByte(uint32_t value) const
    {
        return bits >= 8 ? value : value >> (8 - bits);
    }
    // A channel value capped at the channel's largest and put in place, as the display's
    // saturation table for the channel gives it.
    constexpr uint32_t Saturate(uint32_t value) const { return std::min(value, Max()) << shift; }

    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t bits = 0;
};

// The packed forms of the 16-bit layouts whose green lies in the middle of the word (565
// and 555 in either channel order): the word spread over 32 bits with green moved up to
// bit 21, so that all three channels can be scaled by one multiplication.
constexpr uint32_t kPacked565 = 0x07E0F81F;
constexpr uint32_t kPacked555 = 0x03E07C1F;

struct SurfaceLayout
{
    constexpr SurfaceLayout() = default;
    constexpr SurfaceLayout(const platform::PixelFormat& format, bool rgbChannelOrder)
        : bitCount(format.bitCount), red(format.redMask), green(format.greenMask),
          blue(format.blueMask), channelOrder(rgbChannelOrder),
          packedMask(format.bitCount != 16         ? 0
                     : format.greenMask == 0x07E0u ? kPacked565
                     : format.greenMask == 0x03E0u ? kPacked555
                                                   : 0),
          byteChannels(format.bitCount == 32 &&
                       (format.redMask | format.greenMask | format.blueMask) == 0xFFFFFFu &&
                       red.bits == 8 && green.bits == 8 && blue.bits == 8)
    {
    }

    bool Is16() const { return bitCount == 16; }

    int bitCount = 32;
    SurfaceChannel red;
    SurfaceChannel green;
    SurfaceChannel blue;
    // The display's masks run blue < green < red.
    bool channelOrder = false;
    // kPacked565 or kPacked555 for a 16-bit layout with such a green, else 0.
    uint32_t packedMask = 0;
    // 32-bit with each channel a whole byte of the low three: saturating byte arithmetic
    // gives the same results as the per-channel formulas.
    bool byteChannels = false;
};

struct SurfaceTarget
{
    SurfaceTarget(const platform::LockedArea& area, bool rgbChannelOrder)
        : bits(area.bits), pitch(area.pitch), width(area.width), height(area.height),
          layout(area.format, rgbChannelOrder)
    {
    }

    // Row y, pitch bytes after row y - 1. Pixel is uint16_t or uint32_t by the bit count.
    template <typename Pixel>
    Pixel* Row(int y) const
    {
        return reinterpret_cast<Pixel*>(bits + ptrdiff_t(y) * ptrdiff_t(pitch));
    }

    uint8_t* bits;
    int pitch;
    int width;
    int height;
    SurfaceLayout layout;
};

// Runs draw(pixel) with a zero of the target's pixel type, uint16_t or uint32_t, so that
// the drawing is compiled for both.
template <typename Draw>
void WithPixelType(const SurfaceLayout& layout, Draw draw)
{
    if (layout.Is16())
        draw(uint16_t{});
    else
        draw(uint32_t{});
}

} // namespace Dudi
