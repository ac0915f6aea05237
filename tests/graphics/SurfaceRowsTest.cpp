// The wide row routines of the 32-bit blits, in each vector width the processor runs,
// against the one-pixel formulas: rows of every length up to a few vectors, starting at
// every offset within a vector on both sides, over runs of black, of saturating and of
// ordinary values with alphas from clear to opaque. Nothing around a row may change.
#include "SurfaceTestSupport.h"

#include "graphics/SurfaceBlend.h"
#include "graphics/SurfaceRows.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace
{

using Dudi::SurfaceBlend::AddScales;
using Dudi::SurfaceRows::ByteFactors;
using Dudi::SurfaceRows::Vectors;
using surfacetest::Raw;

const Dudi::SurfaceLayout kLayout(platform::PixelFormat::Xrgb8888(), true);

constexpr int kLongestRow = 41;
constexpr int kDestOffsets = 8;
constexpr int kSourceOffsets = 4;
constexpr uint32_t kGuard = 0x5A5A5A5A;

// Source values of a row pattern, long enough for every row and offset.
struct RowPattern
{
    const char* name;
    Raw (*values)(size_t count);
};

// Colours of every kind with alphas cycling through clear, almost clear, half, almost
// opaque and opaque; a few are black.
Raw Mixed(size_t count)
{
    const Raw colours = surfacetest::Pattern(platform::PixelFormat::Xrgb8888(), count, 5);
    const uint32_t alphas[] = {0, 1, 128, 254, 255};
    Raw values;
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t colour = i % 11 == 4 ? 0 : colours[i] & 0xFFFFFF;
        values.push_back(alphas[i % 5] << 24 | colour);
    }
    return values;
}

// Runs of black (with and without alpha) of 1, 2, 3, 5, 8 and 13 values between runs of
// colours that each have a single channel set, so that no channel alone makes it black.
Raw BlackRuns(size_t count)
{
    const int lengths[] = {1, 2, 3, 5, 8, 13};
    Raw values;
    for (size_t run = 0; values.size() < count; ++run)
    {
        const int length = lengths[run % 6];
        const bool black = run % 2 == 0;
        for (int k = 0; k < length && values.size() < count; ++k)
            values.push_back(black ? (k % 2 ? 0xFF000000 : 0x00000000)
                                   : 0x80000001u << (8 * (size_t(k) % 3)));
    }
    return values;
}

// Bright values that saturate every channel over a bright destination.
Raw Bright(size_t count)
{
    Raw values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(0xFF000000 | (0xF0 + uint32_t(i % 16)) * 0x010101u);
    return values;
}

Raw AllBlack(size_t count)
{
    return Raw(count, 0xFF000000);
}

void PrintTo(const RowPattern& pattern, std::ostream* out)
{
    *out << pattern.name;
}

const RowPattern kPatterns[] = {
    {"Mixed", Mixed},
    {"BlackRuns", BlackRuns},
    {"Bright", Bright},
    {"AllBlack", AllBlack},
};

// Destination pixels with every top byte; each case also runs over a bright destination.
Raw Destination(size_t count, bool bright)
{
    Raw pixels = surfacetest::Pattern(platform::PixelFormat::Xrgb8888(), count, 9);
    if (bright)
        for (uint32_t& pixel : pixels)
            pixel |= 0xE0E0E0;
    return pixels;
}

// The scales of a tinted add: the colour's channels times its alpha over 255.
struct Tint
{
    const char* name;
    std::optional<AddScales> scales;
};
const Tint kTints[] = {
    {"White", std::nullopt},
    {"Orange", AddScales{100, 50, 25}},
    {"Full", AddScales{255, 255, 255}},
    {"Nothing", AddScales{0, 0, 0}},
};

ByteFactors FactorsOf(const AddScales& scales)
{
    return {uint16_t(scales.blue), uint16_t(scales.green), uint16_t(scales.red), 0};
}

// The one-pixel formulas, black values skipped.
uint32_t AddOne(uint32_t dest, uint32_t value, const std::optional<AddScales>& scales)
{
    if ((value & 0xFFFFFF) == 0)
        return dest;
    return scales ? Dudi::SurfaceBlend::AddNativeScaled(kLayout, dest, value, *scales)
                  : Dudi::SurfaceBlend::AddNative(kLayout, dest, value);
}

using RowParam = std::tuple<Vectors, RowPattern>;

class SurfaceRowsTest : public testing::TestWithParam<RowParam>
{
protected:
    void SetUp() override
    {
        if (Width() == Vectors::Avx2 && Dudi::SurfaceRows::Widest() != Vectors::Avx2)
            GTEST_SKIP() << "the processor has no AVX2";
    }

    static Vectors Width() { return std::get<0>(GetParam()); }
    static Raw Values()
    {
        return std::get<1>(GetParam()).values(size_t(kLongestRow + kSourceOffsets));
    }

    // For every row length and both offsets: the row written by write(dest, values, count)
    // into a guarded buffer against the row expected(dest pixel, value) gives.
    template <typename Write, typename Expected>
    static void EveryRow(const Raw& values, const Raw& background, Write write, Expected expected)
    {
        for (int count = 0; count <= kLongestRow; ++count)
            for (int destOffset = 0; destOffset < kDestOffsets; ++destOffset)
                for (int sourceOffset = 0; sourceOffset < kSourceOffsets; ++sourceOffset)
                {
                    Raw row(background);
                    row.insert(row.begin(), size_t(destOffset), kGuard);
                    row.resize(size_t(destOffset + kLongestRow + kDestOffsets), kGuard);
                    Raw want(row);
                    for (int i = 0; i < count; ++i)
                        want[size_t(destOffset + i)] =
                            expected(row[size_t(destOffset + i)], values[size_t(sourceOffset + i)]);
                    write(row.data() + destOffset, values.data() + sourceOffset, count);
                    ASSERT_EQ(row, want)
                        << count << " pixels at offsets " << destOffset << " and " << sourceOffset;
                }
    }
};

TEST_P(SurfaceRowsTest, CopiesExactlyTheRow)
{
    const Raw values = Values();
    EveryRow(
        values, Destination(kLongestRow, false),
        [&](uint32_t* dest, const uint32_t* from, int count)
        { Dudi::SurfaceRows::Copy(Width(), dest, from, count); },
        [](uint32_t, uint32_t value) { return value; });
}

TEST_P(SurfaceRowsTest, AddsAsTheOnePixelFormulasDo)
{
    const Raw values = Values();
    for (const bool bright : {false, true})
        for (const Tint& tint : kTints)
        {
            SCOPED_TRACE(std::string(tint.name) + (bright ? " over bright" : ""));
            EveryRow(
                values, Destination(kLongestRow, bright),
                [&](uint32_t* dest, const uint32_t* from, int count)
                {
                    if (tint.scales)
                        Dudi::SurfaceRows::AddScaled(Width(), dest, from, count,
                                                     FactorsOf(*tint.scales));
                    else
                        Dudi::SurfaceRows::Add(Width(), dest, from, count);
                },
                [&](uint32_t dest, uint32_t value) { return AddOne(dest, value, tint.scales); });
        }
}

INSTANTIATE_TEST_SUITE_P(Widths, SurfaceRowsTest,
                         testing::Combine(testing::Values(Vectors::Sse2, Vectors::Avx2),
                                          testing::ValuesIn(kPatterns)),
                         [](const testing::TestParamInfo<RowParam>& info)
                         {
                             return std::string(std::get<0>(info.param) == Vectors::Avx2 ? "Avx2"
                                                                                         : "Sse2") +
                                    "_" + std::get<1>(info.param).name;
                         });

} // namespace
