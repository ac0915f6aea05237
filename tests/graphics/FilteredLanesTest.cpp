// The filtered stretch's row routines, in each vector width the processor runs, against
// the one-pixel arithmetic: the mix of two rows of channel sums over weights from one row
// alone to an even split, and the lay over rows of every length up to a few vectors at
// every offset within a vector, with runs of clear, opaque and partial pixels in both
// channel orders. Nothing around a row may change.
#include "graphics/FilteredLanes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Dudi::SurfaceRows::Vectors;
using Words = std::vector<uint32_t>;

constexpr int kLongestRow = 41;
constexpr int kOffsets = 8;
constexpr uint32_t kGuard = 0x5A5A5A5A;

// A fixed stream of pseudo-random numbers, so that every run checks the same values.
class Numbers
{
public:
    uint32_t Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }

private:
    uint32_t mState = 12345;
};

uint32_t Byte(uint32_t word, int k)
{
    return word >> (8 * k) & 0xFF;
}

uint32_t SwapRedBlue(uint32_t word)
{
    return (word & 0xFF00FF00) | Byte(word, 0) << 16 | Byte(word, 2);
}

// The filtered pixel laid over the destination pixel, one channel at a time.
uint32_t LayOne(uint32_t dest, uint32_t filtered, bool swapped)
{
    const uint32_t pixel = swapped ? SwapRedBlue(filtered) : filtered;
    const uint32_t a = pixel >> 24;
    if (a == 0)
        return dest;
    uint32_t laid = a << 24;
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t native = (Byte(pixel, k) * a >> 8) * (a + 1) >> 8;
        laid |= std::min(255u, (Byte(dest, k) * (256 - a) >> 8) + native) << (8 * k);
    }
    return laid;
}

// Filtered pixels in runs of eight and of three: clear, opaque, then alphas cycling
// through clear, almost clear, half, almost opaque and opaque.
Words FilteredPixels(size_t count)
{
    Numbers numbers;
    const uint32_t cycle[] = {0, 1, 128, 254, 255};
    Words pixels;
    for (size_t i = 0; i < count; ++i)
    {
        const size_t run = i / 8 % 3;
        const uint32_t alpha = run == 0 ? 0 : run == 1 ? 255 : cycle[i % 5];
        pixels.push_back(alpha << 24 | (numbers.Next() & 0xFFFFFF));
    }
    for (size_t i = 2; i < count; i += 11)
        pixels[i] = (pixels[i] & 0xFF000000) | 0xFFFFFF;
    return pixels;
}

class FilteredLanesTest : public testing::TestWithParam<Vectors>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Vectors::Avx2 && Dudi::SurfaceRows::Widest() != Vectors::Avx2)
            GTEST_SKIP() << "the processor has no AVX2";
    }
};

TEST_P(FilteredLanesTest, LaysEveryRowAsTheOnePixelArithmetic)
{
    const Words filtered = FilteredPixels(size_t(kLongestRow + kOffsets));
    Numbers numbers;
    Words background;
    for (int i = 0; i < kLongestRow + 2 * kOffsets; ++i)
        background.push_back(numbers.Next() << 8 | (numbers.Next() & 0xFF));
    for (const bool swapped : {false, true})
        for (int count = 0; count <= kLongestRow; ++count)
            for (int destOffset = 0; destOffset < kOffsets; ++destOffset)
                for (int sourceOffset = 0; sourceOffset < kOffsets; sourceOffset += 3)
                {
                    Words row(background);
                    std::fill(row.begin(), row.begin() + destOffset, kGuard);
                    std::fill(row.begin() + destOffset + count, row.end(), kGuard);
                    Words want(row);
                    for (int i = 0; i < count; ++i)
                        want[size_t(destOffset + i)] =
                            LayOne(row[size_t(destOffset + i)], filtered[size_t(sourceOffset + i)],
                                   swapped);
                    Dudi::FilteredLanes::LayOver(GetParam(), row.data() + destOffset,
                                                 filtered.data() + sourceOffset, count, swapped);
                    ASSERT_EQ(row, want) << count << " pixels at offsets " << destOffset << " and "
                                         << sourceOffset << (swapped ? ", swapped" : "");
                }
}

TEST_P(FilteredLanesTest, MixesTwoRowsAsTheOnePixelArithmetic)
{
    constexpr size_t kPixels = 44;
    Numbers numbers;
    std::vector<uint16_t> top;
    std::vector<uint16_t> bottom;
    for (size_t i = 0; i < kPixels * 4; ++i)
    {
        // Full sums beside small ones, so that the low halves of the products carry.
        top.push_back(uint16_t(i % 7 == 0 ? 0xFFFF : numbers.Next()));
        bottom.push_back(uint16_t(i % 5 == 0 ? 0xFFFF : numbers.Next()));
    }
    const uint16_t weights[][2] = {{256, 0}, {0, 256},  {128, 128}, {255, 1},
                                   {1, 255}, {97, 159}, {200, 0}};
    for (size_t pixels = 0; pixels <= kPixels; pixels += 4)
        for (const auto& weight : weights)
        {
            Words out(kPixels + 1, kGuard);
            Words want(out);
            for (size_t p = 0; p < pixels; ++p)
            {
                uint32_t word = 0;
                for (size_t k = 0; k < 4; ++k)
                {
                    const size_t i = 4 * p + k;
                    const uint32_t sum =
                        top[i] * uint32_t(weight[0]) + bottom[i] * uint32_t(weight[1]);
                    word |= (sum >> 16) << (8 * k);
                }
                want[p] = word;
            }
            Dudi::FilteredLanes::MixRows(GetParam(), out.data(), top.data(), weight[0],
                                         bottom.data(), weight[1], pixels);
            ASSERT_EQ(out, want) << pixels << " pixels, weights " << weight[0] << " and "
                                 << weight[1];
        }
}

INSTANTIATE_TEST_SUITE_P(Widths, FilteredLanesTest, testing::Values(Vectors::Sse2, Vectors::Avx2),
                         [](const testing::TestParamInfo<Vectors>& info)
                         { return std::string(info.param == Vectors::Avx2 ? "Avx2" : "Sse2"); });

} // namespace
