// A colour of four integer channels and its packed 0xAARRGGBB form. The channels are
// meant to hold 0..255 but nothing clamps them; drawing code reads a colour equal to
// Color::White as "no modulation".
#pragma once

#include <cstdint>

namespace Dudi
{

class Color
{
public:
    constexpr Color() = default;
    // A packed alpha of 0 reads as opaque, so 0xRRGGBB words give opaque colours.
    constexpr Color(uint32_t packed)
        : mRed(int32_t((packed >> 16) & 0xFF)), mGreen(int32_t((packed >> 8) & 0xFF)),
          mBlue(int32_t(packed & 0xFF)), mAlpha((packed >> 24) == 0 ? 255 : int32_t(packed >> 24))
    {
    }
    constexpr Color(int32_t red, int32_t green, int32_t blue)
        : mRed(red), mGreen(green), mBlue(blue)
    {
    }
    constexpr Color(int32_t red, int32_t green, int32_t blue, int32_t alpha)
        : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha)
    {
    }
    // An entry of a red, green, blue table; opaque.
    constexpr Color(const int32_t (&rgb)[3]) : mRed(rgb[0]), mGreen(rgb[1]), mBlue(rgb[2]) {}

    // The channels are shifted into place without masking, as the packed form always was.
    constexpr uint32_t ToInt() const
    {
        return (uint32_t(mAlpha) << 24) | (uint32_t(mRed) << 16) | (uint32_t(mGreen) << 8) |
               uint32_t(mBlue);
    }

    constexpr int32_t GetRed() const { return mRed; }
    constexpr int32_t GetGreen() const { return mGreen; }
    constexpr int32_t GetBlue() const { return mBlue; }

    constexpr bool Differs(const Color& other) const
    {
        return mRed != other.mRed || mGreen != other.mGreen || mBlue != other.mBlue ||
               mAlpha != other.mAlpha;
    }
    constexpr bool operator!=(const Color& other) const { return Differs(other); }
    constexpr bool operator==(const Color& other) const { return !Differs(other); }

    constexpr bool IsWhite() const;

    static const Color White;
    static const Color Black;

    int32_t mRed = 0;
    int32_t mGreen = 0;
    int32_t mBlue = 0;
    int32_t mAlpha = 255;
};

inline constexpr Color Color::White{255, 255, 255, 255};
inline constexpr Color Color::Black{0, 0, 0, 255};

constexpr bool Color::IsWhite() const
{
    return !Differs(White);
}

} // namespace Dudi
