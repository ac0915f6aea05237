// What the software surface drawing tests share: the surface layouts they run on, and a
// display of one layout with a surface image whose raw pixels the test sets and reads.
// Every surface row is padded past the image's width; the padding holds a mark that no
// drawing may change, and reading the pixels checks it.
#pragma once

#include "DisplayTestSupport.h"

#include "graphics/DDImage.h"
#include "graphics/DrawMode.h"
#include "platform/video/LockedArea.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace surfacetest
{

using Raw = std::vector<uint32_t>;

struct Layout
{
    const char* name;
    platform::PixelFormat format;
};

// 565 and 555 in red-green-blue order take the fast packed paths; 565 in blue-green-red
// order takes the packed paths that do not care for the order; 4444 has masks no fast path
// knows; 32-bit XRGB and XBGR differ in the channel order.
inline const Layout kRgb565{"Rgb565", platform::PixelFormat::Rgb565()};
inline const Layout kXrgb1555{"Xrgb1555", platform::PixelFormat::Xrgb1555()};
inline const Layout kBgr565{"Bgr565", platform::PixelFormat::Bgr565()};
inline const Layout kXrgb4444{"Xrgb4444", platform::PixelFormat::Xrgb4444()};
inline const Layout kXrgb8888{"Xrgb8888", platform::PixelFormat::Xrgb8888()};
inline const Layout kXbgr8888{"Xbgr8888", platform::PixelFormat::Xbgr8888()};

inline std::vector<Layout> AllLayouts()
{
    return {kRgb565, kXrgb1555, kBgr565, kXrgb4444, kXrgb8888, kXbgr8888};
}

constexpr uint8_t kPaddingMark = 0xA5;

// A display on a desktop of the layout.
class SurfaceRig
{
public:
    explicit SurfaceRig(const platform::PixelFormat& format) : mRig(displaytest::Desktop(format))
    {
        EXPECT_EQ(mRig.InitWindowed(), Dudi::RESULT_OK);
    }

    Dudi::DDInterface& Display() { return mRig.mDisplay; }
    imagetest::FakeImageHost& Images() { return mRig.mImages; }

    // A new opaque surface image of width x height whose surface holds the raw pixels
    // (row after row) and the padding mark; its memory copies are dropped.
    std::unique_ptr<Dudi::DDImage> Image(int width, int height, const Raw& raw)
    {
        auto image = std::make_unique<Dudi::DDImage>(&mRig.mDisplay);
        imagetest::FillWith(*image, width, height, 0xFF000000);
        EXPECT_NE(image->GetSurface(), nullptr);
        SetRaw(*image, raw);
        return image;
    }

    static void SetRaw(Dudi::DDImage& image, const Raw& raw)
    {
        EXPECT_EQ(raw.size(), image.PixelCount());
        ASSERT_TRUE(image.LockSurface());
        const platform::LockedArea& area = image.mLockedSurfaceDesc;
        const size_t bytes = size_t(area.format.bitCount / 8);
        for (int y = 0; y < area.height; ++y)
        {
            uint8_t* row = area.bits + size_t(y) * size_t(area.pitch);
            for (int x = 0; x < area.width; ++x)
                std::memcpy(row + size_t(x) * bytes, &raw[size_t(y * area.width + x)], bytes);
            std::memset(row + size_t(area.width) * bytes, kPaddingMark,
                        size_t(area.pitch) - size_t(area.width) * bytes);
        }
        image.UnlockSurface();
        image.DeleteAllNonSurfaceData();
    }

    // The raw surface pixels, row after row; fails the test when the padding changed.
    static Raw Read(Dudi::DDImage& image)
    {
        Raw raw;
        EXPECT_TRUE(image.LockSurface());
        const platform::LockedArea& area = image.mLockedSurfaceDesc;
        const size_t bytes = size_t(area.format.bitCount / 8);
        EXPECT_GT(size_t(area.pitch), size_t(area.width) * bytes) << "the pitch has no padding";
        for (int y = 0; y < area.height; ++y)
        {
            const uint8_t* row = area.bits + size_t(y) * size_t(area.pitch);
            for (int x = 0; x < area.width; ++x)
            {
                uint32_t value = 0;
                std::memcpy(&value, row + size_t(x) * bytes, bytes);
                raw.push_back(value);
            }
            for (size_t at = size_t(area.width) * bytes; at < size_t(area.pitch); ++at)
                EXPECT_EQ(row[at], kPaddingMark) << "padding of row " << y << " changed";
        }
        image.UnlockSurface();
        return raw;
    }

private:
    displaytest::DisplayRig mRig;
};

// A case of golden pixels: on a surface of the layout, drawing with the colour and mode
// leaves the raw pixels expected.
struct Golden
{
    Layout layout;
    Dudi::Color color;
    int mode;
    Raw expected;
};

class GoldenTest : public testing::TestWithParam<Golden>
{
};

// Names a golden case after its layout, mode and colour.
struct GoldenName
{
    std::string operator()(const testing::TestParamInfo<Golden>& info) const
    {
        const Golden& c = info.param;
        return std::string(c.layout.name) + (c.mode == 0 ? "Normal" : "Additive") + "_" +
               std::to_string(c.color.mRed) + "_" + std::to_string(c.color.mGreen) + "_" +
               std::to_string(c.color.mBlue) + "_" + std::to_string(c.color.mAlpha);
    }
};

// A colour and draw mode to run a test on every layout with, and the name of each run.
struct ColourMode
{
    Dudi::Color color;
    int mode;
};
using LayoutColourMode = std::tuple<Layout, ColourMode>;
struct LayoutColourModeName
{
    std::string operator()(const testing::TestParamInfo<LayoutColourMode>& info) const
    {
        const ColourMode& c = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) +
               (c.mode == Dudi::DRAWMODE_NORMAL ? "Normal" : "Additive") + "_" +
               std::to_string(c.color.mRed) + "_" + std::to_string(c.color.mGreen) + "_" +
               std::to_string(c.color.mBlue) + "_" + std::to_string(c.color.mAlpha);
    }
};

// Raw pixels that differ from each other in every channel: a mix of the index, kept to
// the layout's bits per pixel (bits outside the channel masks included).
inline Raw Pattern(const platform::PixelFormat& format, size_t count, uint32_t seed = 1)
{
    Raw raw;
    uint32_t state = seed * 0x9E3779B9u + 0x7F4A7C15u;
    for (size_t i = 0; i < count; ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        raw.push_back(format.bitCount == 16 ? state & 0xFFFF : state);
    }
    return raw;
}

// ARGB words of the given alphas in turn, with colours mixed from the index.
inline imagetest::Words Argb(size_t count, const std::vector<uint32_t>& alphas, uint32_t seed = 7)
{
    const Raw colours = Pattern(platform::PixelFormat::Xrgb8888(), count, seed);
    imagetest::Words words;
    for (size_t i = 0; i < count; ++i)
        words.push_back(alphas[i % alphas.size()] << 24 | (colours[i] & 0xFFFFFF));
    return words;
}

} // namespace surfacetest
