// What a new surface should be: the primary (the screen, optionally with one back buffer
// to flip with) or an off-screen surface in system or video memory, and the capability
// bits a created surface reports about itself.
#pragma once

#include "PixelFormat.h"

#include <optional>

namespace platform
{

namespace SurfaceCaps
{
// The screen itself; it has the display's size and format.
constexpr unsigned Primary = 1u << 0;
// A flipping chain: the primary with attached back buffers (full screen only).
constexpr unsigned Flip = 1u << 1;
// Reported by the back buffer attached to a flipping primary.
constexpr unsigned BackBuffer = 1u << 2;
constexpr unsigned OffscreenPlain = 1u << 3;
// Where the pixels live. Asking for neither tries video memory first, then system memory.
constexpr unsigned SystemMemory = 1u << 4;
constexpr unsigned VideoMemory = 1u << 5;
// The surface may be a 3-D rendering target (recorded for the 3-D device).
constexpr unsigned Device3D = 1u << 6;
} // namespace SurfaceCaps

struct SurfaceDesc
{
    unsigned caps = 0;
    // Off-screen surfaces only: the primary always has the display's size.
    int width = 0;
    int height = 0;
    // With SurfaceCaps::Flip: the number of back buffers (one is supported).
    int backBufferCount = 0;
    // Off-screen surfaces only; without it they take the display's current format.
    std::optional<PixelFormat> format;
};

} // namespace platform
