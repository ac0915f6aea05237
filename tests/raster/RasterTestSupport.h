// Helpers shared by the rasteriser tests: destinations of 32-bit or 16-bit pixels with a
// padded pitch and a guard border, fixed-point vertices from plain numbers, the routine calls
// that fill a whole destination, and the check that a routine draws only inside its triangle.
#pragma once

#include "raster/SWTriFrame.h"
#include "raster/SWTriRecords.h"
#include "raster/SWTriTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace RasterTest
{

// Pixels with a one-row and one-column guard all round and rows padded by three more pixels,
// so that a routine writing outside the drawable area shows up in the guard.
template <typename Pixel>
class BasicCanvas
{
public:
    BasicCanvas(int width, int height, Pixel fill = 0)
        : mWidth(width), mHeight(height), mStride(width + 2 + 3),
          mPixels(size_t(mStride) * size_t(height + 2), fill)
    {
    }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    uint32_t Pitch() const { return uint32_t(mStride) * uint32_t(sizeof(Pixel)); }
    void* Bits() { return &mPixels[size_t(mStride) + 1]; }
    Pixel& At(int x, int y) { return mPixels[size_t(mStride) * size_t(y + 1) + size_t(x + 1)]; }
    Pixel At(int x, int y) const
    {
        return mPixels[size_t(mStride) * size_t(y + 1) + size_t(x + 1)];
    }

    // The guard and padding pixels that differ from the fill.
    int GuardTouched(Pixel fill) const
    {
        int touched = 0;
        for (int row = 0; row < mHeight + 2; ++row)
        {
            for (int column = 0; column < mStride; ++column)
            {
                const bool inside = row >= 1 && row <= mHeight && column >= 1 && column <= mWidth;
                if (!inside && mPixels[size_t(mStride) * size_t(row) + size_t(column)] != fill)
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
                const Pixel value = At(x, y);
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
    std::vector<Pixel> mPixels;
};

using Canvas = BasicCanvas<uint32_t>;
using Canvas16 = BasicCanvas<uint16_t>;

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

// Fills the whole canvas with two triangles. Pixel (x, y) reads texel (x, y) moved by the
// offsets; with half a texel the bilinear routines sample each texel at its centre.
template <typename Pixel>
void Fill(Dudi::SWTriFunc routine, BasicCanvas<Pixel>& canvas, const Dudi::SWTriTexInfo& texInfo,
          const Dudi::SWTriTint& tint, uint32_t vertexColour, double uOffset, double vOffset)
{
    const double w = canvas.Width();
    const double h = canvas.Height();
    const Dudi::SWTriFixedVertex first[3] = {Vertex(0, 0, vertexColour, uOffset, vOffset),
                                             Vertex(w, 0, vertexColour, w + uOffset, vOffset),
                                             Vertex(0, h, vertexColour, uOffset, h + vOffset)};
    const Dudi::SWTriFixedVertex second[3] = {Vertex(w, 0, vertexColour, w + uOffset, vOffset),
                                              Vertex(w, h, vertexColour, w + uOffset, h + vOffset),
                                              Vertex(0, h, vertexColour, uOffset, h + vOffset)};
    routine(first, canvas.Bits(), canvas.Pitch(), &texInfo, &tint);
    routine(second, canvas.Bits(), canvas.Pitch(), &texInfo, &tint);
}

// A routine that counts how often the frame visits each pixel.
inline void CountPixels(const Dudi::SWTriFixedVertex* vertices, void* bits, uint32_t pitch,
                        const Dudi::SWTriTexInfo*, const Dudi::SWTriTint*)
{
    Dudi::SWTriFrame<uint32_t, 0>(vertices, bits, pitch,
                                  [](uint32_t& pixel, const Dudi::SWTriFixedVertex&) { ++pixel; });
}

// Triangles that try a routine's limits on a 24 x 16 destination: texture coordinates far past
// the texture and below zero, a sliver narrower than a pixel at its middle row, and
// coordinates just inside the destination's corners.
inline const Dudi::SWTriFixedVertex kAwkwardTriangles[3][3] = {
    {Vertex(1.5, 0.25, 0xFF20C040, -7, -3), Vertex(21.75, 6.5, 0x80FF8000, 19, 2),
     Vertex(4.25, 13.75, 0x10FFFFFF, 3, 40)},
    {Vertex(3, 1, 0xFFFFFFFF, 0, 0), Vertex(3.01, 7.5, 0xFF000000, 5, 3),
     Vertex(3.5, 14, 0xFFFFFFFF, 0, 3)},
    {Vertex(23.9, 15.9, 0x9010F0F0, 30, -2), Vertex(0.1, 9.3, 0xFFFFFFFF, -1, 9),
     Vertex(17.2, 0.6, 0x20000000, 6.5, 6.5)},
};

// Draws the awkward triangles with a routine over a 5 x 3 texture of varied alpha, which the
// sanitizer watches for reads outside it. Every pixel written must lie in the frame's coverage,
// with the bits of mustSet set and those of mustClear clear; the guard stays untouched and the
// vertices as they were.
template <typename Pixel>
void ExpectDrawsOnlyInside(Dudi::SWTriFunc routine, Pixel fill, Pixel mustSet, Pixel mustClear)
{
    std::vector<uint32_t> texels(5 * 3);
    for (size_t i = 0; i < texels.size(); ++i)
    {
        texels[i] = uint32_t(i * 0x11) << 24 | uint32_t(0x00345678 + i * 0x010203);
    }
    const Dudi::SWTriTexInfo texInfo{texels.data(), 5, uint32_t(texels.size())};
    const Dudi::SWTriTint tint{200, 100, 150, 250};
    for (const auto& triangle : kAwkwardTriangles)
    {
        BasicCanvas<uint32_t> coverage(24, 16);
        CountPixels(triangle, coverage.Bits(), coverage.Pitch(), nullptr, nullptr);
        BasicCanvas<Pixel> canvas(24, 16, fill);
        Dudi::SWTriFixedVertex given[3];
        std::memcpy(given, triangle, sizeof(given));
        routine(given, canvas.Bits(), canvas.Pitch(), &texInfo, &tint);
        EXPECT_EQ(std::memcmp(given, triangle, sizeof(given)), 0);
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 24; ++x)
            {
                const Pixel pixel = canvas.At(x, y);
                if (pixel == fill)
                {
                    continue;
                }
                EXPECT_EQ(coverage.At(x, y), 1u) << x << "," << y;
                EXPECT_EQ(pixel & mustSet, mustSet) << x << "," << y;
                EXPECT_EQ(pixel & mustClear, 0) << x << "," << y;
            }
        }
        EXPECT_EQ(canvas.GuardTouched(fill), 0);
    }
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
