// The contrast ratio of two sRGB colours by their relative luminance, as the web's
// accessibility guidelines measure it: 1 for equal colours, 21 for black on white.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace testing_support
{

inline double ChannelLuminance(uint32_t value)
{
    const double c = double(value & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Of 0xRRGGBB.
inline double Luminance(uint32_t rgb)
{
    return 0.2126 * ChannelLuminance(rgb >> 16) + 0.7152 * ChannelLuminance(rgb >> 8) +
           0.0722 * ChannelLuminance(rgb);
}

inline double Contrast(uint32_t a, uint32_t b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace testing_support
