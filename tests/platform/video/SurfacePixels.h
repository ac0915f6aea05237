// Test helpers for surfaces: write ARGB colours through a lock (by the surface's pitch
// and layout) and read a whole surface back as ARGB.
#pragma once

#include "platform/video/Surface.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace testkit
{

// Stores a raw pixel of the locked layout at (x, y) of the locked area.
inline void StoreRaw(const platform::LockedArea& locked, int x, int y, uint32_t raw)
{
    const int bytes = locked.format.BytesPerPixel();
    uint8_t* at = locked.bits + size_t(y) * size_t(locked.pitch) + size_t(x) * bytes;
    for (int i = 0; i < bytes; ++i)
        at[i] = uint8_t(raw >> (8 * i));
}

inline uint32_t LoadRaw(const platform::LockedArea& locked, int x, int y)
{
    const int bytes = locked.format.BytesPerPixel();
    const uint8_t* at = locked.bits + size_t(y) * size_t(locked.pitch) + size_t(x) * bytes;
    uint32_t raw = 0;
    for (int i = 0; i < bytes; ++i)
        raw |= uint32_t(at[i]) << (8 * i);
    return raw;
}

// Stores raw pixels of the surface's layout along its first row.
inline void StoreRawRow(platform::Surface& surface, const std::vector<uint32_t>& raws)
{
    platform::LockedArea locked;
    ASSERT_EQ(surface.Lock(nullptr, 0, locked), platform::DisplayResult::Ok);
    for (size_t x = 0; x < raws.size(); ++x)
        StoreRaw(locked, int(x), 0, raws[x]);
    ASSERT_EQ(surface.Unlock(), platform::DisplayResult::Ok);
}

// Paints every pixel with colour(x, y), an ARGB value, through a lock of the whole surface.
inline void Paint(platform::Surface& surface, const std::function<uint32_t(int, int)>& colour)
{
    platform::LockedArea locked;
    ASSERT_EQ(surface.Lock(nullptr, platform::LockFlags::WriteOnly, locked),
              platform::DisplayResult::Ok);
    for (int y = 0; y < locked.height; ++y)
        for (int x = 0; x < locked.width; ++x)
            StoreRaw(locked, x, y, locked.format.Pack(colour(x, y)));
    ASSERT_EQ(surface.Unlock(), platform::DisplayResult::Ok);
}

inline void PaintSolid(platform::Surface& surface, uint32_t argb)
{
    Paint(surface, [argb](int, int) { return argb; });
}

inline std::vector<uint32_t> ReadAll(const platform::Surface& surface)
{
    std::vector<uint32_t> pixels(size_t(surface.Width()) * size_t(surface.Height()));
    EXPECT_EQ(surface.ReadArgb(platform::Rect{0, 0, surface.Width(), surface.Height()},
                               pixels.data(), surface.Width()),
              platform::DisplayResult::Ok);
    return pixels;
}

inline uint32_t ReadOne(const platform::Surface& surface, int x, int y)
{
    uint32_t pixel = 0;
    EXPECT_EQ(surface.ReadArgb(platform::Rect{x, y, 1, 1}, &pixel, 1), platform::DisplayResult::Ok);
    return pixel;
}

// A colour per position that differs between any two pixels of a small surface.
inline uint32_t Pattern(int x, int y)
{
    return 0xFF000000u | (uint32_t(x * 7 & 0xFF) << 16) | (uint32_t(y * 11 & 0xFF) << 8) |
           uint32_t((x + y) * 5 & 0xFF);
}

} // namespace testkit
