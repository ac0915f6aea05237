// Software blits onto surfaces of every layout: the copy and the cached blend from memory
// images (straight and mirrored, white and tinted), the additive blit, and the direct blend
// of volatile sources, with golden pixels from each path's arithmetic; and the four- and
// eight-pixel forms of the hot blends against the one-pixel forms on wide sources.
#include "SurfaceTestSupport.h"

#include "graphics/DrawMode.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace
{

using Dudi::Color;
using Dudi::DRAWMODE_ADDITIVE;
using Dudi::DRAWMODE_NORMAL;
using Dudi::MemoryImage;
using Dudi::Rect;
using imagetest::Words;
using surfacetest::kBgr565;
using surfacetest::kRgb565;
using surfacetest::kXbgr8888;
using surfacetest::kXrgb1555;
using surfacetest::kXrgb4444;
using surfacetest::kXrgb8888;
using surfacetest::Layout;
using surfacetest::Pattern;
using surfacetest::Raw;
using surfacetest::SurfaceRig;

// A sprite of every class of pixel: opaque, transparent (of a bright and of a black colour),
// alpha 128, 1, 254, 64 and 200, and opaque black.
const Words kSprite = {0xFF102030, 0x00FFFFFF, 0x80F0E0D0, 0xFFFFFFFF, 0x01FFFFFF,
                       0xFE806040, 0x00000000, 0xFF000000, 0x40FF00FF, 0xC8123456};

// The sprite inside a larger source, at (2, 1), among pixels that must not be read.
constexpr int kSourceWidth = 8;
// Columns 2 to 6 and rows 1 and 2 of the 8-wide, 4-row source; everything else holds the opaque
// filler 0xFFABCDEF. A blit reading outside the rectangle would write filler colour and miss the
// golden values.
const Rect kSpriteRect(2, 1, 5, 2);

// Builds the 32-word source: filler everywhere, the sprite's ten words placed five to a row.
void FillSource(MemoryImage& source)
{
    Words words(kSourceWidth * 4, 0xFFABCDEF);
    // kSprite[0..4] go to row 1 and kSprite[5..9] to row 2. For example, sprite pixel (4, 1) is
    // kSprite[9], written to word (1 + 1) * 8 + 4 + 2 = 22.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            words[size_t((y + 1) * kSourceWidth + x + 2)] = kSprite[size_t(y * 5 + x)];
    // Width 8 makes the 32 words four rows.
    imagetest::Fill(source, kSourceWidth, words);
}

// The sprite blitted at (1, 1) onto a 6 x 3 surface of the pattern: it reaches the right
// and the bottom edge.
struct BlitCase
{
    // The destination's pixel format and the name used in the test names.
    Layout layout;
    // The colour given to Blt or BltMirror: the cases use opaque white, a grey, a faded white and
    // two tints.
    Color color;
    // DRAWMODE_NORMAL or DRAWMODE_ADDITIVE, chosen by the instantiation the case belongs to.
    int mode;
    // Selects BltMirror instead of Blt, with the same position and rectangle.
    bool mirror;
    // The 6 x 3 destination read back row by row, 18 native values. Row 0 and column 0 lie outside
    // the blit at (1, 1), so values 0 to 6 and 12 are the background pattern in every case.
    Raw expected;
};

// Gives each case a readable suffix such as the layout's name followed by
// NormalMirror_255_160_80_200. Within one instantiation no two cases share layout, mode, mirror
// and colour, so the names stay unique as the test framework requires, and they use only letters,
// digits and underscores.
std::string BlitName(const testing::TestParamInfo<BlitCase>& info)
{
    const BlitCase& c = info.param;
    // The colour goes in as red, green, blue, alpha, the same order as the Color constructor's
    // arguments in the cases.
    return std::string(c.layout.name) + (c.mode == DRAWMODE_NORMAL ? "Normal" : "Additive") +
           (c.mirror ? "Mirror" : "") + "_" + std::to_string(c.color.mRed) + "_" +
           std::to_string(c.color.mGreen) + "_" + std::to_string(c.color.mBlue) + "_" +
           std::to_string(c.color.mAlpha);
}

// Shared by the normal, additive and direct instantiations through Draw.
class SurfaceBlitTest : public testing::TestWithParam<BlitCase>
{
protected:
    // Blits the source as the case says and reads the surface back.
    Raw Draw(MemoryImage& source)
    {
        const BlitCase& c = GetParam();
        // A fresh rig and image for every draw, so the second, palettised draw of a test starts
        // from the same background as the first.
        SurfaceRig rig(c.layout.format);
        // 18 pattern pixels fill the 6 x 3 image exactly, the same for every case of a layout.
        auto image = rig.Image(6, 3, Pattern(c.layout.format, 18, 5));
        // Cleared first, so the check below proves that this call marked the source drawn and not
        // an earlier one.
        source.mDrawn = false;
        if (c.mirror)
            image->BltMirror(&source, 1, 1, kSpriteRect, c.color, c.mode);
        else
            image->Blt(&source, 1, 1, kSpriteRect, c.color, c.mode);
        EXPECT_TRUE(source.mDrawn);
        // The destination holds no pixel array of its own after the blit; the result is read from
        // its surface.
        EXPECT_EQ(image->mBits, nullptr);
        return SurfaceRig::Read(*image);
    }
};

// Opaque runs are copied, transparent ones skipped, the rest blended from the premultiplied
// native values; a palettised source draws the same through its palette.
TEST_P(SurfaceBlitTest, BlendsTheSpriteThroughItsNativeValuesAndRuns)
{
    MemoryImage source(nullptr);
    FillSource(source);
    EXPECT_EQ(Draw(source), GetParam().expected);
    // The source holds 11 distinct words, the ten sprite pixels and the filler, and palettising
    // must succeed. The second draw must then give the same pixels from the palettised form.
    ASSERT_TRUE(source.Palletize());
    EXPECT_EQ(Draw(source), GetParam().expected);
}

// 60 cases: six layouts, each with five colours, each unmirrored and mirrored.
INSTANTIATE_TEST_SUITE_P(
    Normal, SurfaceBlitTest,
    testing::Values(
        BlitCase{kRgb565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x1106, 0xA379, 0x9BBC,
                  0xFFFF, 0x282D, 0x1D33, 0x7AE7, 0xD7A7, 0x0000, 0xAB94, 0x324A}},
        BlitCase{kRgb565,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0883, 0xA379, 0x59F6,
                  0x7BEF, 0x282D, 0x1D33, 0x3963, 0xD7A7, 0x0000, 0x8B90, 0x31A6}},
        BlitCase{kRgb565,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x83C3, 0xA379, 0x599D,
                  0xBC99, 0x304E, 0x1D33, 0x5103, 0xD7A7, 0x5950, 0x9431, 0x93E9}},
        BlitCase{kRgb565,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x39A1, 0xA379, 0x81D6,
                  0xE46C, 0x304E, 0x1D33, 0x6962, 0xD7A7, 0x2065, 0xA3CF, 0x5285}},
        BlitCase{kRgb565,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x00C2, 0xA379, 0x32D5,
                  0x262E, 0x282D, 0x1D33, 0x1223, 0xD7A7, 0x0000, 0x7390, 0x2A05}},
        BlitCase{kRgb565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xCD81, 0xFFFF, 0x9BBC,
                  0xA2B7, 0x1106, 0x1D33, 0x1148, 0xDDAD, 0x0000, 0x94D1, 0x7AE7}},
        BlitCase{kRgb565,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xCD81, 0x7BEF, 0x59F6,
                  0xA2B7, 0x0883, 0x1D33, 0x10A4, 0xBDA9, 0x0000, 0x94D1, 0x3963}},
        BlitCase{kRgb565,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0xBCFA, 0x599D,
                  0xA2B7, 0x208A, 0x1D33, 0x2864, 0xCEA9, 0x5950, 0x94D1, 0xAC08}},
        BlitCase{kRgb565,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0xE48C, 0x81D6,
                  0xA2B7, 0x1084, 0x1D33, 0x1882, 0xDE27, 0x2065, 0x94D1, 0x8A83}},
        BlitCase{kRgb565,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xCDA1, 0x262E, 0x32D5,
                  0xA2B7, 0x00C2, 0x1D33, 0x08E4, 0xA5A9, 0x0000, 0x94D1, 0x1243}},
        BlitCase{kXrgb1555,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0886, 0xA379, 0x5DFC,
                  0x7FFF, 0x2C2D, 0x1D33, 0x3D67, 0xD7A7, 0x0000, 0x2C94, 0x14CA}},
        BlitCase{kXrgb1555,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0443, 0xA379, 0x3D16,
                  0x3DEF, 0x2C2D, 0x1D33, 0x1CA3, 0xD7A7, 0x0000, 0x1C90, 0x1486}},
        BlitCase{kXrgb1555,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x3523, 0xA379, 0x48DD,
                  0x4319, 0x304E, 0x1D33, 0x3C83, 0xD7A7, 0x0D50, 0x1CB1, 0x3909}},
        BlitCase{kXrgb1555,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x18A1, 0xA379, 0x5516,
                  0x666C, 0x304E, 0x1D33, 0x3CA2, 0xD7A7, 0x0465, 0x288F, 0x20A5}},
        BlitCase{kXrgb1555,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0062, 0xA379, 0x2975,
                  0x130E, 0x2C2D, 0x1D33, 0x0903, 0xD7A7, 0x0000, 0x1490, 0x10A5}},
        BlitCase{kXrgb1555,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x51A1, 0x7FFF, 0x5DFC,
                  0xA2B7, 0x0886, 0x1D33, 0x10A8, 0x5EAD, 0x0000, 0x94D1, 0x3D67}},
        BlitCase{kXrgb1555,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x51A1, 0x3DEF, 0x3D16,
                  0xA2B7, 0x0443, 0x1D33, 0x1044, 0x4EA9, 0x0000, 0x94D1, 0x1CA3}},
        BlitCase{kXrgb1555,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x55C2, 0x437A, 0x48DD,
                  0xA2B7, 0x1C4A, 0x1D33, 0x2C24, 0x5729, 0x0D50, 0x94D1, 0x4928}},
        BlitCase{kXrgb1555,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x55C2, 0x66AC, 0x5516,
                  0xA2B7, 0x1044, 0x1D33, 0x1C42, 0x5EE7, 0x0465, 0x94D1, 0x40E3}},
        BlitCase{kXrgb1555,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x51A1, 0x130E, 0x2975,
                  0xA2B7, 0x0062, 0x1D33, 0x0C64, 0x46A9, 0x0000, 0x94D1, 0x0903}},
        BlitCase{kBgr565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x3102, 0xA379, 0x8BBE,
                  0xFFFF, 0x282D, 0x1D33, 0x3AEF, 0xD7A7, 0x0000, 0xAB94, 0x6A43}},
        BlitCase{kBgr565,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x1881, 0xA379, 0x51F7,
                  0x7BEF, 0x282D, 0x1D33, 0x1967, 0xD7A7, 0x0000, 0x8B90, 0x49A2}},
        BlitCase{kBgr565,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x8BC1, 0xA379, 0x599D,
                  0xBC99, 0x304E, 0x1D33, 0x3906, 0xD7A7, 0x5950, 0x9431, 0xA3E7}},
        BlitCase{kBgr565,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x39A2, 0xA379, 0x41DE,
                  0x5C7D, 0x304E, 0x1D33, 0x196C, 0xD7A7, 0x2065, 0x83D3, 0x6284}},
        BlitCase{kBgr565,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x10C0, 0xA379, 0x52D1,
                  0x7624, 0x282D, 0x1D33, 0x1A22, 0xD7A7, 0x0000, 0x8B8E, 0x4A02}},
        BlitCase{kBgr565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xCD81, 0xFFFF, 0x8BBE,
                  0xA2B7, 0x3102, 0x1D33, 0x4941, 0xDDAD, 0x0000, 0x94D1, 0x3AEF}},
        BlitCase{kBgr565,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xCD81, 0x7BEF, 0x51F7,
                  0xA2B7, 0x1881, 0x1D33, 0x28A0, 0xBDA9, 0x0000, 0x94D1, 0x1967}},
        BlitCase{kBgr565,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0xBCFA, 0x599D,
                  0xA2B7, 0x2889, 0x1D33, 0x4061, 0xCEA9, 0x5950, 0x94D1, 0x940B}},
        BlitCase{kBgr565,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0x5C9D, 0x41DE,
                  0xA2B7, 0x1084, 0x1D33, 0x2881, 0xB62B, 0x2065, 0x94D1, 0x3A8D}},
        BlitCase{kBgr565,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xCDA1, 0x7624, 0x52D1,
                  0xA2B7, 0x10C0, 0x1D33, 0x28E0, 0xBDA6, 0x0000, 0x94D1, 0x1A42}},
        BlitCase{kXrgb4444,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0123, 0xA379, 0x079D,
                  0x0FFF, 0x003D, 0x1D33, 0x0753, 0xD7A7, 0x0000, 0x0794, 0x0126}},
        BlitCase{kXrgb4444,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0011, 0xA379, 0x036A,
                  0x0777, 0x003D, 0x1D33, 0x0321, 0xD7A7, 0x0000, 0x0592, 0x0114}},
        BlitCase{kXrgb4444,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0382, 0xA379, 0x026E,
                  0x07CA, 0x004E, 0x1D33, 0x0212, 0xD7A7, 0x0636, 0x05B2, 0x0328}},
        BlitCase{kXrgb4444,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0131, 0xA379, 0x056A,
                  0x0C95, 0x004E, 0x1D33, 0x0521, 0xD7A7, 0x0212, 0x06A1, 0x0114}},
        BlitCase{kXrgb4444,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0011, 0xA379, 0x017A,
                  0x02B7, 0x003D, 0x1D33, 0x0131, 0xD7A7, 0x0000, 0x0392, 0x0124}},
        BlitCase{kXrgb4444,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x04B1, 0x0FFF, 0x079D,
                  0xA2B7, 0x0123, 0x1D33, 0x0024, 0x0979, 0x0000, 0x94D1, 0x0753}},
        BlitCase{kXrgb4444,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x04B1, 0x0777, 0x036A,
                  0xA2B7, 0x0011, 0x1D33, 0x0012, 0x0777, 0x0000, 0x94D1, 0x0321}},
        BlitCase{kXrgb4444,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x05C2, 0x07AB, 0x026E,
                  0xA2B7, 0x0039, 0x1D33, 0x0002, 0x0797, 0x0636, 0x94D1, 0x0537}},
        BlitCase{kXrgb4444,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x05C2, 0x0C85, 0x056A,
                  0xA2B7, 0x0013, 0x1D33, 0x0001, 0x0886, 0x0212, 0x94D1, 0x0622}},
        BlitCase{kXrgb4444,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x04B1, 0x02B7, 0x017A,
                  0xA2B7, 0x0011, 0x1D33, 0x0012, 0x0577, 0x0000, 0x94D1, 0x0131}},
        BlitCase{kXrgb8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0xFF102030, 0x1DE3A379, 0x80859097, 0xFFFFFFFF, 0x0132304E,
                  0xC9451D33, 0xFE805F3F, 0xAFCDD7A7, 0xFF000000, 0x40F16FDC, 0xC833564C}},
        BlitCase{kXrgb8888,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x00081018, 0x1DE3A379, 0x00495863, 0x007F7F7F, 0x0032304E,
                  0xC9451D33, 0x0040301F, 0xAFCDD7A7, 0x00000000, 0x00D16FBC, 0x002C422A}},
        BlitCase{kXrgb8888,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x005C8E88, 0x1DE3A379, 0x00435F75, 0x0079C6D3, 0x0032304E,
                  0xC9451D33, 0x00864C19, 0xAFCDD7A7, 0x00125D37, 0x00ED85D5, 0x007DA337}},
        BlitCase{kXrgb8888,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x002B3E36, 0x1DE3A379, 0x006D5D53, 0x00CF9F65, 0x0032304E,
                  0xC9451D33, 0x00813C0F, 0xAFCDD7A7, 0x00062113, 0x00EF77B7, 0x004E6620}},
        BlitCase{kXrgb8888,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x00021916, 0x1DE3A379, 0x001F7760, 0x0027C777, 0x0031304E,
                  0xC9451D33, 0x00144A1D, 0xAFCDD7A7, 0x00000000, 0x00BB6FBA, 0x00284D28}},
        BlitCase{kXrgb8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x018ED5C2, 0xFFFFFFFF, 0x80859097, 0x1224A2B7, 0xFF102030,
                  0xC9451D33, 0xC82C3643, 0x40D9A1BD, 0xFF000000, 0x4BEC94D1, 0xFE80603F}},
        BlitCase{kXrgb8888,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008DD4C1, 0x007F7F7F, 0x00495863, 0x1224A2B7, 0x00081018,
                  0xC9451D33, 0x00252221, 0x00B9A19D, 0x00000000, 0x4BEC94D1, 0x0040311F}},
        BlitCase{kXrgb8888,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008ED5C2, 0x00EDC6AD, 0x00435F75, 0x1224A2B7, 0x00242942,
                  0xC9451D33, 0x00653C1B, 0x00D1C2AF, 0x00125D37, 0x4BEC94D1, 0x009BA732}},
        BlitCase{kXrgb8888,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008ED5C2, 0x00F8A058, 0x006D5D53, 0x1224A2B7, 0x00171A1C,
                  0xC9451D33, 0x00402C11, 0x00D6AD95, 0x00062113, 0x4BEC94D1, 0x00895D18}},
        BlitCase{kXrgb8888,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008DD4C1, 0x0027C777, 0x001F7760, 0x1224A2B7, 0x00021916,
                  0xC9451D33, 0x00202D1F, 0x00A3A19B, 0x00000000, 0x4BEC94D1, 0x00154B1D}},
        BlitCase{kXbgr8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0xFF302010, 0x1DE3A379, 0x807590A7, 0xFFFFFFFF, 0x0132304E,
                  0xC9451D33, 0xFE405F7F, 0xAFCDD7A7, 0xFF000000, 0x40F16FDC, 0xC8685617}},
        BlitCase{kXbgr8888,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x00181008, 0x1DE3A379, 0x0041586B, 0x007F7F7F, 0x0032304E,
                  0xC9451D33, 0x0020303F, 0xAFCDD7A7, 0x00000000, 0x00D16FBC, 0x00474210}},
        BlitCase{kXbgr8888,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x00698E7C, 0x1DE3A379, 0x003D5F7B, 0x0079C6D3, 0x0032304E,
                  0xC9451D33, 0x006D4C32, 0xAFCDD7A7, 0x00125D37, 0x00ED85D5, 0x0092A322}},
        BlitCase{kXbgr8888,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x002A3E36, 0x1DE3A379, 0x00295D97, 0x00459FEF, 0x0032304E,
                  0xC9451D33, 0x002D3C63, 0xAFCDD7A7, 0x00062113, 0x00CD77DA, 0x0053661B}},
        BlitCase{kXbgr8888,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x00161902, 0x1DE3A379, 0x003D7742, 0x0077C727, 0x0032304D,
                  0xC9451D33, 0x001E4A13, 0xAFCDD7A7, 0x00000000, 0x00CF6FA6, 0x00454D0B}},
        BlitCase{kXbgr8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x018ED5C2, 0xFFFFFFFF, 0x807590A7, 0x1224A2B7, 0xFF302010,
                  0xC9451D33, 0xC861360E, 0x40D9A1BD, 0xFF000000, 0x4BEC94D1, 0xFE40607F}},
        BlitCase{kXbgr8888,
                 Color(128, 128, 128, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008DD4C1, 0x007F7F7F, 0x0041586B, 0x1224A2B7, 0x00181008,
                  0xC9451D33, 0x003F2207, 0x00B9A19D, 0x00000000, 0x4BEC94D1, 0x0020313F}},
        BlitCase{kXbgr8888,
                 Color(255, 255, 255, 100),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008ED5C2, 0x00EDC6AD, 0x003D5F7B, 0x1224A2B7, 0x00312935,
                  0xC9451D33, 0x007A3C06, 0x00D1C2AF, 0x00125D37, 0x4BEC94D1, 0x0082A74B}},
        BlitCase{kXbgr8888,
                 Color(255, 160, 80, 200),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008ED5C2, 0x006FA0E1, 0x00295D97, 0x1224A2B7, 0x00161A1D,
                  0xC9451D33, 0x00462C0B, 0x00B4ADB8, 0x00062113, 0x4BEC94D1, 0x00355D6C}},
        BlitCase{kXbgr8888,
                 Color(40, 200, 120, 255),
                 DRAWMODE_NORMAL,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008DD4C1, 0x0077C727, 0x003D7742, 0x1224A2B7, 0x00161902,
                  0xC9451D33, 0x003D2D02, 0x00B7A187, 0x00000000, 0x4BEC94D1, 0x001E4B14}}),
    BlitName);

// 24 cases: six layouts, each with opaque white and a half-alpha tint, each unmirrored and
// mirrored.
INSTANTIATE_TEST_SUITE_P(
    Additive, SurfaceBlitTest,
    testing::Values(
        BlitCase{kRgb565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xE6C8, 0xA379, 0xBBDF,
                  0xFFFF, 0x304E, 0x1D33, 0xBAE9, 0xD7A7, 0x9A5B, 0xD4D9, 0xDE72}},
        BlitCase{kRgb565,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5E2, 0xA379, 0x68FF,
                  0xFC3A, 0x304E, 0x1D33, 0x6882, 0xD7A7, 0x9A5B, 0xACD1, 0xD54A}},
        BlitCase{kRgb565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0xFFFF, 0xBBDF,
                  0xA2B7, 0x4154, 0x1D33, 0x494A, 0xFFAF, 0x9A5B, 0x94D1, 0xFFF1}},
        BlitCase{kRgb565,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0xFCFC, 0x68FF,
                  0xA2B7, 0x306E, 0x1D33, 0x4022, 0xEFA7, 0x9A5B, 0x94D1, 0xFDAA}},
        BlitCase{kXrgb1555,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x5E48, 0xA379, 0x7E1F,
                  0x7FFF, 0x304E, 0x1D33, 0x7D69, 0xD7A7, 0x9A5B, 0x34D9, 0x59D2}},
        BlitCase{kXrgb1555,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x55C2, 0xA379, 0x549F,
                  0x537A, 0x304E, 0x1D33, 0x5442, 0xD7A7, 0x9A5B, 0x20D1, 0x552A}},
        BlitCase{kXrgb1555,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0x7FFF, 0x7E1F,
                  0xA2B7, 0x38D4, 0x1D33, 0x44AA, 0x77AF, 0x9A5B, 0x94D1, 0x7E91}},
        BlitCase{kXrgb1555,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0x53FC, 0x549F,
                  0xA2B7, 0x304E, 0x1D33, 0x4002, 0x63A7, 0x9A5B, 0x94D1, 0x696A}},
        BlitCase{kBgr565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xFEC4, 0xA379, 0xABDF,
                  0xFFFF, 0x304E, 0x1D33, 0x7AF1, 0xD7A7, 0x9A5B, 0xD4D9, 0xFE6B}},
        BlitCase{kBgr565,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5E2, 0xA379, 0x48FF,
                  0xBC3F, 0x304E, 0x1D33, 0x4087, 0xD7A7, 0x9A5B, 0x94D4, 0xD54A}},
        BlitCase{kBgr565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0xFFFF, 0xABDF,
                  0xA2B7, 0x6150, 0x1D33, 0x8143, 0xFFAF, 0x9A5B, 0x94D1, 0xFFF9}},
        BlitCase{kBgr565,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0xBCFF, 0x48FF,
                  0xA2B7, 0x306E, 0x1D33, 0x4022, 0xD7AA, 0x9A5B, 0x94D1, 0xD5AF}},
        BlitCase{kXrgb4444,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x06E5, 0xA379, 0x07CF,
                  0x0FFF, 0x304E, 0x1D33, 0x0755, 0xD7A7, 0x9A5B, 0x08D5, 0x054E}},
        BlitCase{kXrgb4444,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x05C2, 0xA379, 0x026F,
                  0x07D8, 0x304E, 0x1D33, 0x0202, 0xD7A7, 0x9A5B, 0x05D1, 0x052A}},
        BlitCase{kXrgb4444,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0x0FFF, 0x07CF,
                  0xA2B7, 0x016F, 0x1D33, 0x0026, 0x0BAB, 0x9A5B, 0x94D1, 0x0C7D}},
        BlitCase{kXrgb4444,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0xD5C2, 0x089A, 0x026F,
                  0xA2B7, 0x004E, 0x1D33, 0x0002, 0x08A7, 0x9A5B, 0x94D1, 0x072A}},
        BlitCase{kXrgb8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x009EF5F2, 0x1DE3A379, 0x0092B0C7, 0x00FFFFFF, 0x0033314F,
                  0xC9451D33, 0x00FF9F41, 0xAFCDD7A7, 0xB21E9A5B, 0x00FF94FF, 0x00BBFD6D}},
        BlitCase{kXrgb8888,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x0094DBC6, 0x1DE3A379, 0x00485569, 0x0087D3CF, 0x0032304E,
                  0xC9451D33, 0x00BB5208, 0xAFCDD7A7, 0xB21E9A5B, 0x00FF94D7, 0x00B2DC30}},
        BlitCase{kXrgb8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008FD6C3, 0x00FFFFFF, 0x0092B0C7, 0x1224A2B7, 0x0042507E,
                  0xC9451D33, 0x00986845, 0x00FFD7E7, 0xB21E9A5B, 0x4BEC94D1, 0x00FFFF69}},
        BlitCase{kXrgb8888,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008ED5C2, 0x00FFD491, 0x00485569, 0x1224A2B7, 0x00383652,
                  0xC9451D33, 0x008F4708, 0x00E6D7AD, 0xB21E9A5B, 0x4BEC94D1, 0x00DEE730}},
        BlitCase{kXbgr8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x00BEF5D2, 0x1DE3A379, 0x0082B0D7, 0x00FFFFFF, 0x0033314F,
                  0xC9451D33, 0x00C99F81, 0xAFCDD7A7, 0xB21E9A5B, 0x00FF94FF, 0x00F0FD38}},
        BlitCase{kXbgr8888,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x0092DBC8, 0x1DE3A379, 0x0024558D, 0x003CD3FF, 0x0032304E,
                  0xC9451D33, 0x00905233, 0xAFCDD7A7, 0xB21E9A5B, 0x00F294EA, 0x00B3DC2F}},
        BlitCase{kXbgr8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008FD6C3, 0x00FFFFFF, 0x0082B0D7, 0x1224A2B7, 0x0062505E,
                  0xC9451D33, 0x00CD6810, 0x00FFD7E7, 0xB21E9A5B, 0x4BEC94D1, 0x00ECFFA9}},
        BlitCase{kXbgr8888,
                 Color(200, 100, 50, 128),
                 DRAWMODE_ADDITIVE,
                 true,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x008ED5C2, 0x00FBD4DC, 0x0024558D, 0x1224A2B7, 0x00363654,
                  0xC9451D33, 0x00904707, 0x00D3D7C0, 0xB21E9A5B, 0x4BEC94D1, 0x00B3E75B}}),
    BlitName);

// An empty subclass, so the direct cases form their own suite and run only the volatile test below
// with their own golden values.
class SurfaceDirectBlitTest : public SurfaceBlitTest
{
};

// A volatile source is blended straight from its ARGB pixels, every pixel of it.
TEST_P(SurfaceDirectBlitTest, BlendsEveryPixelOfAVolatileSource)
{
    MemoryImage source(nullptr);
    FillSource(source);
    // Must be set before the first draw, so the blit takes the direct path from the start.
    source.SetVolatile(true);
    EXPECT_EQ(Draw(source), GetParam().expected);
    // With an opaque white colour, the direct path builds neither the native alpha cache nor the
    // run map; contrast the tinted volatile test further down.
    EXPECT_EQ(source.mNativeAlphaData, nullptr);
    EXPECT_EQ(source.mRLAlphaData, nullptr);
    ASSERT_TRUE(source.Palletize());
    // The palettised volatile source must blend to the same pixels.
    EXPECT_EQ(Draw(source), GetParam().expected);
}

// Six cases, one per layout, all opaque white, normal mode and unmirrored.
INSTANTIATE_TEST_SUITE_P(
    Direct, SurfaceDirectBlitTest,
    testing::Values(
        BlitCase{kRgb565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x1125, 0xA379, 0x9BBC,
                  0xF7BE, 0x304E, 0x1D33, 0x7AE7, 0xD7A7, 0x0000, 0xAB94, 0x3A6A}},
        BlitCase{kXrgb1555,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0885, 0x2379, 0x5DFC,
                  0x7BDE, 0x304E, 0x1D33, 0x4167, 0x57A7, 0x0000, 0x2C94, 0x18CA}},
        BlitCase{kBgr565,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x2901, 0xA379, 0x839E,
                  0xF7DE, 0x304E, 0x1D33, 0x3AEF, 0xD7A7, 0x0000, 0xAB94, 0x6A63}},
        BlitCase{kXrgb4444,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xE096, 0x98C1, 0x809A, 0xE407, 0xDF35, 0x0942, 0x4963, 0x0012, 0x0379, 0x079D,
                  0x0EEE, 0x004E, 0x1D33, 0x0753, 0x07A7, 0x0000, 0x0694, 0x0126}},
        BlitCase{kXrgb8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x00102030, 0x00E3A379, 0x00859097, 0x00FEFEFE, 0x0032304E,
                  0xC9451D33, 0x00805F3F, 0x00CDD7A7, 0x00000000, 0x00F06FDC, 0x0033574C}},
        BlitCase{kXbgr8888,
                 Color(255, 255, 255, 255),
                 DRAWMODE_NORMAL,
                 false,
                 {0xD4FCE096, 0x552E98C1, 0x40E9809A, 0x6FA5E407, 0xB788DF35, 0x21AB0942,
                  0x50EE4963, 0x002F2010, 0x00E3A379, 0x007590A7, 0x00FDFEFE, 0x0032304E,
                  0xC9451D33, 0x00405F7F, 0x00CDD7A7, 0x00000100, 0x00F06FDC, 0x00695617}}),
    BlitName);

// A wide source of long runs (partial alphas rising and falling, opaque, transparent, and
// some black pixels), shifted row by row so that runs start at every offset.
Words WideSource(int width, int height)
{
    // One pattern colour per source pixel, 225 for 45 x 5.
    const Raw colours = Pattern(platform::PixelFormat::Xrgb8888(), size_t(width * height), 11);
    Words words;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Each row starts three steps further along the alpha profile. With width 45, pixel 0
            // of row 1 has at = 3 and of row 4 has at = 12, so the opaque run that starts at x =
            // 12 in row 0 starts at x = 9 in row 1 and at x = 0 in row 4.
            const int at = (x + 3 * y) % width;
            // at 0 to 11 rises 10, 30, up to 230; 12 to 24 are opaque, 13 pixels; 25 to 28 are
            // clear, 4 pixels; from 29 the alpha falls 250, 235 and so on, to 25 at at = 44. The
            // multiplication happens before the modulo.
            uint32_t alpha = at < 12   ? uint32_t(10 + at * 20)
                             : at < 25 ? 255
                             : at < 29 ? 0
                                       : uint32_t(250 - (at - 29) * 15 % 240);
            uint32_t colour = colours[size_t(y * width + x)] & 0xFFFFFF;
            // Columns 3, 10, 17, 24, 31 and 38 are black whatever their alpha.
            if (x % 7 == 3)
                colour = 0;
            // Alpha in the top byte, colour in the low 24 bits.
            words.push_back(alpha << 24 | colour);
        }
    return words;
}

// The same row reversed, row by row.
Words Flipped(const Words& words, int width)
{
    // Works on a copy; the input stays as it was.
    Words flipped(words);
    // Steps one row at a time and reverses that row in place; the size must be a whole number of
    // rows.
    for (size_t row = 0; row < words.size(); row += size_t(width))
        std::reverse(flipped.begin() + ptrdiff_t(row), flipped.begin() + ptrdiff_t(row) + width);
    return flipped;
}

// Each parameter pairs a layout with a colour and a draw mode.
class SurfaceWideBlitTest : public testing::TestWithParam<surfacetest::LayoutColourMode>
{
};

// A blit writes left to right in groups of pixels; mirrored, the flipped source is written
// pixel by pixel from the right: both must leave the same pixels.
TEST_P(SurfaceWideBlitTest, GroupsOfPixelsBlendAsSinglePixelsDo)
{
    const Layout& layout = std::get<0>(GetParam());
    const surfacetest::ColourMode& c = std::get<1>(GetParam());
    // 45 is five groups of eight plus 5, or eleven groups of four plus 1, so the grouped forms
    // leave a remainder at the end of every row.
    constexpr int kWidth = 45;
    constexpr int kHeight = 5;
    SurfaceRig rig(layout.format);
    // 350 background pixels fill the 50 x 7 destination.
    const Raw background = Pattern(layout.format, 50 * 7, 13);
    MemoryImage source(nullptr);
    imagetest::Fill(source, kWidth, WideSource(kWidth, kHeight));
    MemoryImage flipped(nullptr);
    // Mirroring the flipped source puts each pixel of the original at the same destination pixel
    // as the straight blit of the original.
    imagetest::Fill(flipped, kWidth, Flipped(WideSource(kWidth, kHeight), kWidth));
    const Rect all(0, 0, kWidth, kHeight);

    auto straight = rig.Image(50, 7, background);
    // At (2, 1) the 45 x 5 source ends at column 46 and row 5, inside the 50 x 7 image, so nothing
    // is clipped and both blits write the same area.
    straight->Blt(&source, 2, 1, all, c.color, c.mode);
    auto mirrored = rig.Image(50, 7, background);
    mirrored->BltMirror(&flipped, 2, 1, all, c.color, c.mode);
    const Raw drawn = SurfaceRig::Read(*straight);
    EXPECT_EQ(drawn, SurfaceRig::Read(*mirrored));
    // Without this, two blits that drew nothing would also compare equal.
    EXPECT_NE(drawn, background);
}

// 36 cases: every layout with four normal and two additive colour modes.
INSTANTIATE_TEST_SUITE_P(
    Blends, SurfaceWideBlitTest,
    testing::Combine(
        testing::ValuesIn(surfacetest::AllLayouts()),
        testing::Values(surfacetest::ColourMode{Color::White, DRAWMODE_NORMAL},
                        surfacetest::ColourMode{Color(255, 160, 80, 200), DRAWMODE_NORMAL},
                        surfacetest::ColourMode{Color(40, 200, 120, 255), DRAWMODE_NORMAL},
                        surfacetest::ColourMode{Color(90, 90, 90, 255), DRAWMODE_NORMAL},
                        surfacetest::ColourMode{Color::White, DRAWMODE_ADDITIVE},
                        surfacetest::ColourMode{Color(200, 100, 50, 128), DRAWMODE_ADDITIVE})),
    surfacetest::LayoutColourModeName());

TEST(SurfaceBlit, RunsLongerThanTheMapCountsAreCopiedWhole)
{
    // 300 opaque pixels in a row: the run map says 255, then 45.
    for (const Layout& layout : {kRgb565, kXrgb8888})
    {
        SurfaceRig rig(layout.format);
        MemoryImage source(nullptr);
        // 300 words, one row with no break in opacity.
        const Words words = surfacetest::Argb(300, {255});
        imagetest::Fill(source, 300, words);
        // The first map entry stops at 255, and the next entry, at index 255 where the rest of the
        // run begins, holds the other 45: 255 + 45 = 300.
        EXPECT_EQ(source.GetRLAlphaData()[0], 255);
        EXPECT_EQ(source.GetRLAlphaData()[255], 45);
        // A 300 x 1 destination of zeros, so every pixel the blit misses would show as 0.
        auto image = rig.Image(300, 1, Raw(300, 0));
        image->Blt(&source, 0, 0, Rect(0, 0, 300, 1), Color::White, DRAWMODE_NORMAL);
        Raw expected;
        for (uint32_t word : words)
            expected.push_back(layout.format.bitCount == 16 ? layout.format.Pack(word) : word);
        EXPECT_EQ(SurfaceRig::Read(*image), expected) << layout.name;
    }
}

// A source with only opaque pixels is copied row by row without its runs; once its pixels
// change to have clear and partial ones, those are skipped and blended again. The mirrored
// blit of the flipped source always walks the runs and must leave the same pixels.
TEST(SurfaceBlit, AnOpaqueSourceIsCopiedWholeUntilItsPixelsChange)
{
    constexpr int kWidth = 37;
    constexpr int kHeight = 3;
    for (const Layout& layout : surfacetest::AllLayouts())
    {
        SurfaceRig rig(layout.format);
        const Raw background = Pattern(layout.format, 40 * 5, 7);
        // 111 colours, one per pixel of the 37 x 3 source.
        const Raw colours = Pattern(platform::PixelFormat::Xrgb8888(), kWidth * kHeight, 3);
        Words opaque;
        for (uint32_t colour : colours)
            opaque.push_back(0xFF000000 | colour);
        Words mixed = opaque;
        // Word 5 is row 0, column 5, made fully clear.
        mixed[5] &= 0xFFFFFF;
        // Word 40 is row 1, column 3 (40 = 37 + 3), given alpha 0x80.
        mixed[40] = (mixed[40] & 0xFFFFFF) | 0x80000000;
        const Rect all(0, 0, kWidth, kHeight);
        MemoryImage source(nullptr);
        MemoryImage flipped(nullptr);
        // Both destinations are made once, outside the inner loop, so the mixed blit lands on top
        // of the opaque blit's result and the straight and mirrored images get the same sequence.
        auto straight = rig.Image(40, 5, background);
        auto mirrored = rig.Image(40, 5, background);
        for (const Words& words : {opaque, mixed})
        {
            // The same MemoryImage objects are refilled, so the second pass checks that a source
            // already blitted as all opaque is treated by its new pixels.
            imagetest::Fill(source, kWidth, words);
            imagetest::Fill(flipped, kWidth, Flipped(words, kWidth));
            straight->Blt(&source, 2, 1, all, Color::White, DRAWMODE_NORMAL);
            mirrored->BltMirror(&flipped, 2, 1, all, Color::White, DRAWMODE_NORMAL);
            // Compared after each pass: the first shows the whole-row copy equals the run walk,
            // the second that the changed pixels are skipped and blended again.
            EXPECT_EQ(SurfaceRig::Read(*straight), SurfaceRig::Read(*mirrored)) << layout.name;
        }
        // On a fresh image the clear pixel keeps the background, the others are drawn.
        auto fresh = rig.Image(40, 5, background);
        fresh->Blt(&source, 2, 1, all, Color::White, DRAWMODE_NORMAL);
        const Raw drawn = SurfaceRig::Read(*fresh);
        // The clear pixel, source (5, 0), lands at destination (7, 1), word 1 * 40 + 7 = 47.
        EXPECT_EQ(drawn[1 * 40 + 2 + 5], background[1 * 40 + 2 + 5]) << layout.name;
        EXPECT_NE(drawn[1 * 40 + 2 + 6], background[1 * 40 + 2 + 6]) << layout.name;
    }
}

TEST(SurfaceBlit, AddingBlackChangesNothingAndWhiteOnWhiteFillsEveryMask)
{
    for (const Layout& layout : surfacetest::AllLayouts())
    {
        SurfaceRig rig(layout.format);
        // Every bit of a pixel set, whatever the layout's width.
        const uint32_t full = layout.format.bitCount == 16 ? 0xFFFF : 0xFFFFFFFF;
        // Only the bits that belong to a colour channel.
        const uint32_t masks =
            layout.format.redMask | layout.format.greenMask | layout.format.blueMask;
        MemoryImage black(nullptr);
        imagetest::FillWith(black, 4, 2, 0xFF000000);
        MemoryImage white(nullptr);
        imagetest::FillWith(white, 4, 2, 0xFFFFFFFF);
        // Starting from all bits set shows which bits additive drawing leaves and which it clears.
        auto image = rig.Image(4, 2, Raw(8, full));
        image->Blt(&black, 0, 0, Rect(0, 0, 4, 2), Color::White, DRAWMODE_ADDITIVE);
        // Adding opaque black changes no bit, including bits outside the colour masks.
        EXPECT_EQ(SurfaceRig::Read(*image), Raw(8, full)) << layout.name;
        image->Blt(&white, 0, 0, Rect(0, 0, 4, 2), Color::White, DRAWMODE_ADDITIVE);
        // Adding white onto all bits set leaves each channel at its full mask and clears the bits
        // outside the masks. For a layout whose masks fill the pixel, such as 565, masks equals
        // full.
        EXPECT_EQ(SurfaceRig::Read(*image), Raw(8, masks)) << layout.name;
    }
}

// Kept as the design has it: on the 565 and 555 layouts the destination is kept by a 5-bit
// factor, so a pixel of alpha 1 darkens white by a thirty-second where 32 bits lose 1/256.
TEST(SurfaceBlit, AnAlmostClearPixelStillDarkensASixteenBitSurface)
{
    MemoryImage source(nullptr);
    // One pixel of alpha 1 and black colour.
    imagetest::Fill(source, 1, {0x01000000});
    SurfaceRig narrow(kRgb565.format);
    auto image = narrow.Image(1, 1, {0xFFFF});
    image->Blt(&source, 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // White in 565 is 31, 63, 31; keeping 31/32 of each gives 30, 61, 30 after truncation.
    EXPECT_EQ(SurfaceRig::Read(*image), Raw{30u << 11 | 61u << 5 | 30u});
    SurfaceRig wide(kXrgb8888.format);
    auto screen = wide.Image(1, 1, {0x00FFFFFF});
    screen->Blt(&source, 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // 255 * 255 / 256 truncates to 254, 0xFE, in each channel; the top byte goes from 0 to 1.
    EXPECT_EQ(SurfaceRig::Read(*screen), Raw{0x01FEFEFE});
}

TEST(SurfaceBlit, AVolatileSourceWithAColourTakesTheCachedBlend)
{
    // Two 16-bit layouts and one 32-bit layout.
    for (const Layout& layout : {kRgb565, kXrgb8888, kXrgb4444})
    {
        SurfaceRig rig(layout.format);
        const Raw background = Pattern(layout.format, 18, 5);
        MemoryImage steady(nullptr);
        FillSource(steady);
        MemoryImage changing(nullptr);
        FillSource(changing);
        // Volatile, but the tint below takes the blit off the direct path.
        changing.SetVolatile(true);
        const Color tint(255, 160, 80, 200);
        auto cached = rig.Image(6, 3, background);
        cached->Blt(&steady, 1, 1, kSpriteRect, tint, DRAWMODE_NORMAL);
        auto image = rig.Image(6, 3, background);
        image->Blt(&changing, 1, 1, kSpriteRect, tint, DRAWMODE_NORMAL);
        // The volatile source gives exactly the pixels of the steady source through the cached
        // blend.
        EXPECT_EQ(SurfaceRig::Read(*image), SurfaceRig::Read(*cached)) << layout.name;
        // Unlike the untinted volatile draws above, this blit builds the native alpha cache.
        EXPECT_NE(changing.mNativeAlphaData, nullptr);
    }
}

TEST(SurfaceBlit, ACopyFromASurfaceThatCannotBeBlittedIsDrawnFromItsPixels)
{
    // A system-memory destination takes no surface blit from video memory.
    for (const Layout& layout : {kRgb565, kXrgb8888})
    {
        SurfaceRig rig(layout.format);
        // An image tied to the rig's display, so it can be given a surface.
        Dudi::DDImage source(&rig.Display());
        const Words words = {0xFF102030, 0x00FFFFFF, 0xFFF0E0D0, 0xFF000000};
        imagetest::Fill(source, 2, words);
        source.SetVideoMemory(true);
        // Only with a surface does the blit take the surface-to-surface route that the destination
        // refuses.
        ASSERT_NE(source.GetSurface(), nullptr);
        // 0x1234 fits both widths, so one fill value serves 16- and 32-bit layouts.
        auto image = rig.Image(3, 2, Raw(6, 0x1234));
        // Placed at (1, 0): source column 0 goes to destination column 1 and column 1 to column 2;
        // column 0 is untouched.
        image->Blt(&source, 1, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
        const auto native = [&](uint32_t word) { return layout.format.Pack(word); };
        const uint32_t opaque = layout.format.bitCount == 32 ? 0xFF000000 : 0;
        // Word 1 is source pixel 0; word 2 keeps 0x1234 because source pixel 1 has alpha 0; words
        // 4 and 5 are source pixels 2 and 3. On 32-bit layouts the drawn pixels also have 0xFF in
        // the top byte.
        EXPECT_EQ(SurfaceRig::Read(*image),
                  (Raw{0x1234, native(words[0]) | opaque, 0x1234, 0x1234, native(words[2]) | opaque,
                       native(words[3]) | opaque}))
            << layout.name;
    }
}

TEST(SurfaceBlit, ASurfaceSourceThatMustNotBeLockedDrawsNothing)
{
    // Its pixels live only on a surface that may not be locked, so there is nothing to
    // build the blend's caches from.
    SurfaceRig rig(kXrgb8888.format);
    // A surface-backed source of one colour with alpha 0.
    auto source = rig.Image(2, 2, Raw(4, 0x00A0B0C0));
    // Forbids locking the source, so its pixels cannot be read to build the blend's caches.
    source->mNoLock = true;
    auto image = rig.Image(2, 2, Raw(4, 0x00102030));
    // A half-alpha tint in both modes, so neither blit can be a plain copy.
    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
        image->Blt(source.get(), 0, 0, Rect(0, 0, 2, 2), Color(200, 100, 50, 128), mode);
    // No cache was built from the unlockable source.
    EXPECT_EQ(source->mNativeAlphaData, nullptr);
    // The destination keeps its pixels in both modes.
    EXPECT_EQ(SurfaceRig::Read(*image), Raw(4, 0x00102030));
}

TEST(SurfaceBlit, ASourceThatIsNoMemoryImageDrawsNothing)
{
    SurfaceRig rig(kXrgb8888.format);
    auto image = rig.Image(2, 2, Raw(4, 0x00102030));
    Dudi::Image plain;
    // A bare Image, 2 x 2 by its fields, with no pixel storage a blit could read.
    plain.mWidth = plain.mHeight = 2;
    image->Blt(&plain, 0, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_NORMAL);
    // The mirrored additive form is refused the same way as the straight normal one.
    image->BltMirror(&plain, 0, 0, Rect(0, 0, 2, 2), Color::White, DRAWMODE_ADDITIVE);
    // The source is still marked drawn, though neither blit wrote a pixel.
    EXPECT_TRUE(plain.mDrawn);
    EXPECT_EQ(SurfaceRig::Read(*image), Raw(4, 0x00102030));
}

} // namespace
