// Helpers shared by the rasteriser tests: a destination of 32-bit pixels with a padded pitch
// and a guard border, and fixed-point vertices from plain numbers.
#pragma once

#include "raster/SWTriFrame.h"
#include "raster/SWTriRecords.h"
#include "raster/SWTriTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace RasterTest
{

// Pixels with a one-row and one-column guard all round and rows padded by three more words,
// so that a routine writing outside the drawable area shows up in the guard.
class Canvas
{
public:
    Canvas(int width, int height, uint32_t fill = 0)
        : mWidth(width), mHeight(height), mStride(width + 2 + 3),
          mWords(size_t(mStride) * size_t(height + 2), fill)
    {
    }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    uint32_t Pitch() const { return uint32_t(mStride) * 4u; }
    void* Bits() { return &mWords[size_t(mStride) + 1]; }
    uint32_t& At(int x, int y) { return mWords[size_t(mStride) * size_t(y + 1) + size_t(x + 1)]; }
    uint32_t At(int x, int y) const
    {
        return mWords[size_t(mStride) * size_t(y + 1) + size_t(x + 1)];
    }

    // The guard and padding words that differ from the fill.
    int GuardTouched(uint32_t fill) const
    {
        int touched = 0;
        for (int row = 0; row < mHeight + 2; ++row)
        {
            for (int column = 0; column < mStride; ++column)
            {
                const bool inside = row >= 1 && row <= mHeight && column >= 1 && column <= mWidth;
                if (!inside && mWords[size_t(mStride) * size_t(row) + size_t(column)] != fill)
                {
                    ++touched;
                }
            }
        }
        return touched;
    }

    // One character per pixel, for readable failures: '.' for 0, digits for small values,
    // '#' for anything else.
    std::string Picture() const
    {
        std::string picture;
        for (int y = 0; y < mHeight; ++y)
        {
            for (int x = 0; x < mWidth; ++x)
            {
                const uint32_t value = At(x, y);
                picture += value == 0 ? '.' : value < 10 ? char('0' + value) : '#';
            }
            picture += '\n';
        }
        return picture;
    }

private:
    int mWidth;
    int mHeight;
    int mStride;
    std::vector<uint32_t> mWords;
};

inline int32_t Fix(double value)
{
    return int32_t(value * 65536.0);
}

inline Dudi::SWTriFixedVertex At(double x, double y)
{
    return {Fix(x), Fix(y), 0, 0, 0, 0, 0, 0};
}

// A vertex with a colour 0xAARRGGBB and texel coordinates.
inline Dudi::SWTriFixedVertex Vertex(double x, double y, uint32_t argb, double u = 0, double v = 0)
{
    return {Fix(x),
            Fix(y),
            int32_t(((argb >> 24) & 0xFF) << 16),
            int32_t(((argb >> 16) & 0xFF) << 16),
            int32_t(((argb >> 8) & 0xFF) << 16),
            int32_t((argb & 0xFF) << 16),
            Fix(u),
            Fix(v)};
}

// A routine that counts how often the frame visits each pixel.
inline void CountPixels(const Dudi::SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                        const Dudi::SWTriTexInfo*, const Dudi::SWTriTint*)
{
    Dudi::SWTriFrame<uint32_t, 0>(vertices, bits, pitch,
                                  [](uint32_t& pixel, const Dudi::SWTriFixedVertex&) { ++pixel; });
}

// One recording routine per table entry, so that a call shows which entry it came from and
// what it was given.
struct Call
{
    int entry;
    const Dudi::SWTriFixedVertex* vertexPointer;
    std::array<Dudi::SWTriFixedVertex, 3> vertices;
    void* bits;
    uint32_t pitch;
    const Dudi::SWTriTexInfo* texInfoPointer;
    Dudi::SWTriTexInfo texInfo;
    const Dudi::SWTriTint* tintPointer;
    Dudi::SWTriTint tint;
};
inline std::vector<Call> gCalls;

template <int kEntry>
void Record(const Dudi::SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
            const Dudi::SWTriTexInfo* texInfo, const Dudi::SWTriTint* tint)
{
    gCalls.push_back({kEntry,
                      vertices,
                      {vertices[0], vertices[1], vertices[2]},
                      bits,
                      pitch,
                      texInfo,
                      *texInfo,
                      tint,
                      *tint});
}

template <size_t... kEntries>
constexpr std::array<Dudi::SWTriFunc, sizeof...(kEntries)>
MakeRecorders(std::index_sequence<kEntries...>)
{
    return {&Record<int(kEntries)>...};
}
inline constexpr auto kRecorders = MakeRecorders(std::make_index_sequence<Dudi::kSWTriTableSize>());

} // namespace RasterTest
