// What a surface lock hands out: where the first locked pixel is, how far apart rows
// are, and the layout of the pixels. Rows are pitch bytes apart, and the pitch is
// usually wider than the locked row.
#pragma once

#include "PixelFormat.h"

#include <cstdint>

namespace platform
{

namespace LockFlags
{
// Accepted for the callers' sake: the stand-in never makes a lock wait.
constexpr unsigned Wait = 1u << 0;
// The caller promises only to read, or only to write; recorded, not enforced.
constexpr unsigned ReadOnly = 1u << 1;
constexpr unsigned WriteOnly = 1u << 2;
} // namespace LockFlags

struct LockedArea
{
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format;
};

} // namespace platform
