// The display's pixel layout, as the display fills it in when it starts: the bits per
// pixel and, per channel, the mask, its width and the index of its lowest bit. Images
// convert their 8-bit channels to native pixels with it.
#pragma once

#include <cstdint>

namespace Dudi
{

class NativeDisplay
{
public:
    virtual ~NativeDisplay() = default;

    int32_t mRGBBits = 0; // 16 or 32
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int32_t mRedBits = 0; // 5, 6, 5 for R5G6B5; 8, 8, 8 for X8R8G8B8
    int32_t mGreenBits = 0;
    int32_t mBlueBits = 0;
    int32_t mRedShift = 0;
    int32_t mGreenShift = 0;
    int32_t mBlueShift = 0;
};

} // namespace Dudi
