// The layout of a surface's pixels: bits per pixel and the channel masks, as the display
// reports them. The display offers 32-bit XRGB and the 16-bit 565 and 555 layouts; the
// other named layouts are displays that callers must be able to meet and refuse (an
// 8- or 24-bit desktop) or serve through their generic per-channel paths (odd masks).
#pragma once

#include <cstdint>

namespace platform
{

struct PixelFormat
{
    int bitCount = 32;
    uint32_t redMask = 0x00FF0000;
    uint32_t greenMask = 0x0000FF00;
    uint32_t blueMask = 0x000000FF;
    uint32_t alphaMask = 0;

    static constexpr PixelFormat Xrgb8888() { return {32, 0xFF0000, 0xFF00, 0xFF, 0}; }
    static constexpr PixelFormat Xbgr8888() { return {32, 0xFF, 0xFF00, 0xFF0000, 0}; }
    static constexpr PixelFormat Rgb565() { return {16, 0xF800, 0x07E0, 0x001F, 0}; }
    static constexpr PixelFormat Xrgb1555() { return {16, 0x7C00, 0x03E0, 0x001F, 0}; }
    static constexpr PixelFormat Bgr565() { return {16, 0x001F, 0x07E0, 0xF800, 0}; }
    static constexpr PixelFormat Xrgb4444() { return {16, 0x0F00, 0x00F0, 0x000F, 0}; }
    static constexpr PixelFormat Rgb888() { return {24, 0xFF0000, 0xFF00, 0xFF, 0}; }
    static constexpr PixelFormat Rgb332() { return {8, 0xE0, 0x1C, 0x03, 0}; }

    // The layout a display mode of this depth has unless the desktop says otherwise;
    // an unknown depth keeps its bit count and gets no channels.
    static constexpr PixelFormat ForDepth(int bits)
    {
        switch (bits)
        {
        case 8:
            return Rgb332();
        case 16:
            return Rgb565();
        case 24:
            return Rgb888();
        case 32:
            return Xrgb8888();
        default:
            return {bits, 0, 0, 0, 0};
        }
    }

    int BytesPerPixel() const { return (bitCount + 7) / 8; }

    // Index of the lowest set bit; 0 for an empty mask.
    static constexpr int MaskShift(uint32_t mask)
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (!(mask & 1u))
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    }

    // Width from the lowest to the highest set bit; 0 for an empty mask.
    static constexpr int MaskBits(uint32_t mask)
    {
        if (mask == 0)
            return 0;
        mask >>= MaskShift(mask);
        int bits = 0;
        while (mask)
        {
            mask >>= 1;
            ++bits;
        }
        return bits;
    }

    // A channel of any width widened to 8 bits by repeating its bits, so that a full
    // channel reads 255 and black stays 0, as a screen shows them.
    static constexpr uint32_t Widen(uint32_t value, int bits)
    {
        if (bits <= 0)
            return 0;
        if (bits >= 8)
            return (value >> (bits - 8)) & 0xFF;
        uint32_t out = 0;
        for (int pos = 8 - bits; pos > -bits; pos -= bits)
            out |= pos >= 0 ? value << pos : value >> -pos;
        return out & 0xFF;
    }

    // An 8-bit channel narrowed to a mask: its top bits, placed at the mask.
    static constexpr uint32_t Narrow(uint32_t channel, uint32_t mask)
    {
        const int bits = MaskBits(mask);
        const uint32_t value = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
        return (value << MaskShift(mask)) & mask;
    }

    // An ARGB colour in this layout; alpha is kept only where the layout has an alpha mask.
    constexpr uint32_t Pack(uint32_t argb) const
    {
        return Narrow((argb >> 16) & 0xFF, redMask) | Narrow((argb >> 8) & 0xFF, greenMask) |
               Narrow(argb & 0xFF, blueMask) | Narrow(argb >> 24, alphaMask);
    }

    // A pixel of this layout as ARGB; layouts without alpha read as opaque.
    constexpr uint32_t Unpack(uint32_t pixel) const
    {
        const auto channel = [pixel](uint32_t mask)
        { return Widen((pixel & mask) >> MaskShift(mask), MaskBits(mask)); };
        const uint32_t alpha = alphaMask ? channel(alphaMask) : 0xFF;
        return (alpha << 24) | (channel(redMask) << 16) | (channel(greenMask) << 8) |
               channel(blueMask);
    }

    bool operator==(const PixelFormat& other) const
    {
        return bitCount == other.bitCount && redMask == other.redMask &&
               greenMask == other.greenMask && blueMask == other.blueMask &&
               alphaMask == other.alphaMask;
    }
    bool operator!=(const PixelFormat& other) const { return !(*this == other); }
};

} // namespace platform
