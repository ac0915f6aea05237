// Software fills, lines, antialiased lines and coverage fills on surfaces of every layout:
// the exact pixels of each routine's arithmetic (golden values), drawn through the surface
// image onto surfaces whose rows are padded, at the edges of the surface.
#include "SurfaceTestSupport.h"

#include "graphics/DrawMode.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace
{

using Dudi::Color;
using Dudi::DRAWMODE_ADDITIVE;
using Dudi::DRAWMODE_NORMAL;
using Dudi::Rect;
using surfacetest::Golden;
using surfacetest::GoldenName;
using surfacetest::GoldenTest;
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

// Two fills on a 3 x 2 surface of the pattern: the top-left pixel, and the two right
// columns; the bottom-left pixel stays.
class SurfaceFillTest : public GoldenTest
{
};

// Draws both fills over a row-major 3 x 2 pattern, so the six values read back are indices 0 to 2
// for the top row and 3 to 5 for the bottom. Index 3, the bottom-left pixel, lies in neither
// rectangle, and every golden keeps it exactly as the pattern gave it, unused top bits included
// (0x8991, 0x30D08991).
TEST_P(SurfaceFillTest, FillsEachPixelWithTheRoutinesOwnArithmetic)
{
    // Each Golden carries the layout, the colour with its alpha, the draw mode and the six
    // expected raw values in read-back order.
    const Golden& c = GetParam();
    // A fresh rig for every case, built for the case's pixel format, so nothing drawn in one case
    // can leak into the next.
    SurfaceRig rig(c.layout.format);
    // The alpha-0 goldens show the pattern's colour bits (0xAE12, 0x5B4D, 0xD42E, then 0x9560,
    // 0x9F6C on RGB565). Once written, a pixel loses the bits outside its colour channels even at
    // alpha 0: 0xAE12 becomes 0x2E12 on kXrgb1555 and 0x0E12 on kXrgb4444, and the 32-bit values
    // come back with a zero top byte.
    auto image = rig.Image(3, 2, Pattern(c.layout.format, 6));
    // The goldens fit Rect as x, y, width, height. This rectangle covers only index 0, and (1, 0,
    // 2, 2) below covers indices 1, 2, 4 and 5.
    image->FillRect(Rect(0, 0, 1, 1), c.color, c.mode);
    // Columns 1 and 2 of both rows. The two rectangles do not overlap, so no pixel is blended
    // twice and each golden value is a single step of the routine's arithmetic.
    image->FillRect(Rect(1, 0, 2, 2), c.color, c.mode);
    // Checked after both fills, so neither FillRect call may leave mBits set.
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(SurfaceRig::Read(*image), c.expected);
}

// Eight cases for each of six layouts. In normal mode they are opaque white, opaque (10, 200, 77),
// half (200, 100, 50) and clear white; in additive mode they are opaque white, opaque (100, 50,
// 200), half white and clear (30, 200, 90). On 32 bits the normal goldens fit colour x alpha / 256
// + old x (256 - alpha) / 256 per channel, each part floored: half (200, 100, 50) over 0x3CAE12
// gives 100+30, 50+87, 25+9, which is 0x828922, and opaque (10, 200, 77) gives 9, 199, 76. The
// additive goldens add colour x alpha / 255 and clamp at 255: (100, 50, 200) turns 0x3CAE12 into
// 0xA0E0DA and 0xBAD42E into 0xFFFFF6.
INSTANTIATE_TEST_SUITE_P(
    Fills, SurfaceFillTest,
    testing::Values(
        Golden{kRgb565,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0xFFFF, 0xFFFF, 0xFFFF, 0x8991, 0xFFFF, 0xFFFF}},
        Golden{kRgb565,
               Color(10, 200, 77, 255),
               DRAWMODE_NORMAL,
               {0x0E29, 0x0E29, 0x0E29, 0x8991, 0x0E29, 0x0E29}},
        Golden{kRgb565,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0xB48C, 0x8B29, 0xCB8A, 0x8991, 0xAC23, 0xAD29}},
        Golden{kRgb565,
               Color(255, 255, 255, 0),
               DRAWMODE_NORMAL,
               {0xAE12, 0x5B4D, 0xD42E, 0x8991, 0x9560, 0x9F6C}},
        Golden{kRgb565,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0xFFFF, 0xFFFF, 0xFFFF, 0x8991, 0xFFFF, 0xFFFF}},
        Golden{kRgb565,
               Color(100, 50, 200, 255),
               DRAWMODE_ADDITIVE,
               {0xFF9F, 0xBCDF, 0xFDBF, 0x8991, 0xF6F9, 0xFFFF}},
        Golden{kRgb565,
               Color(255, 255, 255, 128),
               DRAWMODE_ADDITIVE,
               {0xFFFF, 0xDF5D, 0xFFFE, 0x8991, 0xFFF0, 0xFFFC}},
        Golden{kRgb565,
               Color(30, 200, 90, 0),
               DRAWMODE_ADDITIVE,
               {0xAE12, 0x5B4D, 0xD42E, 0x8991, 0x9560, 0x9F6C}},
        Golden{kXrgb1555,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0x7FFF, 0x7FFF, 0x7FFF, 0x8991, 0x7FFF, 0x7FFF}},
        Golden{kXrgb1555,
               Color(10, 200, 77, 255),
               DRAWMODE_NORMAL,
               {0x0709, 0x0709, 0x0709, 0x8991, 0x0709, 0x0709}},
        Golden{kXrgb1555,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x45CC, 0x5E69, 0x58CA, 0x8991, 0x3963, 0x3E69}},
        Golden{kXrgb1555,
               Color(255, 255, 255, 0),
               DRAWMODE_NORMAL,
               {0x2E12, 0x5B4D, 0x542E, 0x8991, 0x1560, 0x1F6C}},
        Golden{kXrgb1555,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0x7FFF, 0x7FFF, 0x7FFF, 0x8991, 0x7FFF, 0x7FFF}},
        Golden{kXrgb1555,
               Color(100, 50, 200, 255),
               DRAWMODE_ADDITIVE,
               {0x5EDF, 0x7FFF, 0x7CFF, 0x8991, 0x4639, 0x4FFF}},
        Golden{kXrgb1555,
               Color(255, 255, 255, 128),
               DRAWMODE_ADDITIVE,
               {0x6FFF, 0x7FFD, 0x7E3E, 0x8991, 0x5770, 0x5FFC}},
        Golden{kXrgb1555,
               Color(30, 200, 90, 0),
               DRAWMODE_ADDITIVE,
               {0x2E12, 0x5B4D, 0x542E, 0x8991, 0x1560, 0x1F6C}},
        Golden{kBgr565,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0xFFFF, 0xFFFF, 0xFFFF, 0x8991, 0xFFFF, 0xFFFF}},
        Golden{kBgr565,
               Color(10, 200, 77, 255),
               DRAWMODE_NORMAL,
               {0x4E21, 0x4E21, 0x4E21, 0x8991, 0x4E21, 0x4E21}},
        Golden{kBgr565,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x6C95, 0x4332, 0x8393, 0x8991, 0x642C, 0x6532}},
        Golden{kBgr565,
               Color(255, 255, 255, 0),
               DRAWMODE_NORMAL,
               {0xAE12, 0x5B4D, 0xD42E, 0x8991, 0x9560, 0x9F6C}},
        Golden{kBgr565,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0xFFFF, 0xFFFF, 0xFFFF, 0x8991, 0xFFFF, 0xFFFF}},
        Golden{kBgr565,
               Color(100, 50, 200, 255),
               DRAWMODE_ADDITIVE,
               {0xFF9E, 0xFCD9, 0xFDBA, 0x8991, 0xFEEC, 0xFFF8}},
        Golden{kBgr565,
               Color(255, 255, 255, 128),
               DRAWMODE_ADDITIVE,
               {0xFFFF, 0xDF5D, 0xFFFE, 0x8991, 0xFFF0, 0xFFFC}},
        Golden{kBgr565,
               Color(30, 200, 90, 0),
               DRAWMODE_ADDITIVE,
               {0xAE12, 0x5B4D, 0xD42E, 0x8991, 0x9560, 0x9F6C}},
        Golden{kXrgb4444,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0x0FFF, 0x0FFF, 0x0FFF, 0x8991, 0x0FFF, 0x0FFF}},
        Golden{kXrgb4444,
               Color(10, 200, 77, 255),
               DRAWMODE_NORMAL,
               {0x00B4, 0x00B4, 0x00B4, 0x8991, 0x00B4, 0x00B4}},
        Golden{kXrgb4444,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x0C22, 0x0A47, 0x0738, 0x8991, 0x0751, 0x0C57}},
        Golden{kXrgb4444,
               Color(255, 255, 255, 0),
               DRAWMODE_NORMAL,
               {0x0E12, 0x0B4D, 0x042E, 0x8991, 0x0560, 0x0F6C}},
        Golden{kXrgb4444,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0x0FFF, 0x0FFF, 0x0FFF, 0x8991, 0x0FFF, 0x0FFF}},
        Golden{kXrgb4444,
               Color(100, 50, 200, 255),
               DRAWMODE_ADDITIVE,
               {0x0F4E, 0x0F7F, 0x0A5F, 0x8991, 0x0B9C, 0x0F9F}},
        Golden{kXrgb4444,
               Color(255, 255, 255, 128),
               DRAWMODE_ADDITIVE,
               {0x0F9A, 0x0FCF, 0x0CAF, 0x8991, 0x0DE8, 0x0FEF}},
        Golden{kXrgb4444,
               Color(30, 200, 90, 0),
               DRAWMODE_ADDITIVE,
               {0x0E12, 0x0B4D, 0x042E, 0x8991, 0x0560, 0x0F6C}},
        Golden{kXrgb8888,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0x00FEFEFE, 0x00FEFEFE, 0x00FEFEFE, 0x30D08991, 0x00FEFEFE, 0x00FEFEFE}},
        Golden{kXrgb8888,
               Color(10, 200, 77, 255),
               DRAWMODE_NORMAL,
               {0x0009C74C, 0x0009C74C, 0x0009C74C, 0x30D08991, 0x0009C74C, 0x0009C74C}},
        Golden{kXrgb8888,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x00828922, 0x007B5F3F, 0x00C19C30, 0x30D08991, 0x00BE7C49, 0x0074814F}},
        Golden{kXrgb8888,
               Color(255, 255, 255, 0),
               DRAWMODE_NORMAL,
               {0x003CAE12, 0x002E5B4D, 0x00BAD42E, 0x30D08991, 0x00B59560, 0x00219F6C}},
        Golden{kXrgb8888,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x30D08991, 0x00FFFFFF, 0x00FFFFFF}},
        Golden{kXrgb8888,
               Color(100, 50, 200, 255),
               DRAWMODE_ADDITIVE,
               {0x00A0E0DA, 0x00928DFF, 0x00FFFFF6, 0x30D08991, 0x00FFC7FF, 0x0085D1FF}},
        Golden{kXrgb8888,
               Color(255, 255, 255, 128),
               DRAWMODE_ADDITIVE,
               {0x00BCFF92, 0x00AEDBCD, 0x00FFFFAE, 0x30D08991, 0x00FFFFE0, 0x00A1FFEC}},
        Golden{kXrgb8888,
               Color(30, 200, 90, 0),
               DRAWMODE_ADDITIVE,
               {0x003CAE12, 0x002E5B4D, 0x00BAD42E, 0x30D08991, 0x00B59560, 0x00219F6C}},
        Golden{kXbgr8888,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0x00FEFEFE, 0x00FEFEFE, 0x00FEFEFE, 0x30D08991, 0x00FEFEFE, 0x00FEFEFE}},
        Golden{kXbgr8888,
               Color(10, 200, 77, 255),
               DRAWMODE_NORMAL,
               {0x004CC709, 0x004CC709, 0x004CC709, 0x30D08991, 0x004CC709, 0x004CC709}},
        Golden{kXbgr8888,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x0037896D, 0x00305F8A, 0x00769C7B, 0x30D08991, 0x00737C94, 0x0029819A}},
        Golden{kXbgr8888,
               Color(255, 255, 255, 0),
               DRAWMODE_NORMAL,
               {0x003CAE12, 0x002E5B4D, 0x00BAD42E, 0x30D08991, 0x00B59560, 0x00219F6C}},
        Golden{kXbgr8888,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x30D08991, 0x00FFFFFF, 0x00FFFFFF}},
        Golden{kXbgr8888,
               Color(100, 50, 200, 255),
               DRAWMODE_ADDITIVE,
               {0x00FFE076, 0x00F68DB1, 0x00FFFF92, 0x30D08991, 0x00FFC7C4, 0x00E9D1D0}},
        Golden{kXbgr8888,
               Color(255, 255, 255, 128),
               DRAWMODE_ADDITIVE,
               {0x00BCFF92, 0x00AEDBCD, 0x00FFFFAE, 0x30D08991, 0x00FFFFE0, 0x00A1FFEC}},
        Golden{kXbgr8888,
               Color(30, 200, 90, 0),
               DRAWMODE_ADDITIVE,
               {0x003CAE12, 0x002E5B4D, 0x00BAD42E, 0x30D08991, 0x00B59560, 0x00219F6C}}),
    GoldenName());

// Both surfaces start black, so the old pixel contributes nothing. On 32 bits each channel is 255
// x 255 / 256 floored, that is 254. The 16-bit fill instead sets every channel bit.
TEST(SurfaceFill, FullWhiteIsFullOnSixteenBitsButTwoFiftyFourOnThirtyTwo)
{
    SurfaceRig narrow(kRgb565.format);
    // A single black pixel, so the result is the colour term alone.
    auto image = narrow.Image(1, 1, {0});
    image->FillRect(Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // Every bit of all three RGB565 channels is set.
    EXPECT_EQ(SurfaceRig::Read(*image), Raw{0xFFFF});

    SurfaceRig wide(kXrgb8888.format);
    auto screen = wide.Image(1, 1, {0});
    screen->FillRect(Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    // Each channel reads 0xFE and the unused top byte reads zero.
    EXPECT_EQ(SurfaceRig::Read(*screen), Raw{0x00FEFEFE});
}

// A diagonal from (0.5, 0.5) to (2.5, 2.2) over a 3 x 3 surface of the pattern.
class SurfaceLinePixelTest : public GoldenTest
{
};

// On the 3 x 3 pattern the line touches only the diagonal, indices 0, 4 and 8. Every golden leaves
// the other six exactly as patterned, top bits included, and clears the bits outside the colour
// channels on the three written pixels (0x00FEFEFE beside 0xD8484497).
TEST_P(SurfaceLinePixelTest, WritesEachPixelOfTheLine)
{
    const Golden& c = GetParam();
    SurfaceRig rig(c.layout.format);
    // Nine values for 3 x 3, row-major. With the third argument the values differ from the fill
    // test's pattern (index 1 is 0x4497 here, 0x5B4D there).
    auto image = rig.Image(3, 3, Pattern(c.layout.format, 9, 2));
    // The start lies in pixel (0, 0) and the end in pixel (2, 2). The goldens mark (1, 1) between
    // them and nothing else.
    image->DrawLine(0.5, 0.5, 2.5, 2.2, c.color, c.mode);
    EXPECT_EQ(SurfaceRig::Read(*image), c.expected);
}

// Four cases for each layout: opaque white and half (200, 100, 50), each in both modes. Opaque
// white in normal mode stops one step below each channel's top on every 16-bit layout: 0xF7DE on
// both 565 layouts, 0x7BDE on kXrgb1555 and 0x0EEE on kXrgb4444. The fill test gave every bit for
// the same colour. Additive white still saturates to all bits set.
INSTANTIATE_TEST_SUITE_P(
    Lines, SurfaceLinePixelTest,
    testing::Values(
        Golden{kRgb565,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0xF7DE, 0x4497, 0x53BA, 0x2B40, 0xF7DE, 0x3BF2, 0xB04D, 0x8876, 0xF7DE}},
        Golden{kRgb565,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x89E4, 0x4497, 0x53BA, 0x2B40, 0xD508, 0x3BF2, 0xB04D, 0x8876, 0x73CA}},
        Golden{kRgb565,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0xFFFF, 0x4497, 0x53BA, 0x2B40, 0xFFFF, 0x3BF2, 0xB04D, 0x8876, 0xFFFF}},
        Golden{kRgb565,
               Color(200, 100, 50, 128),
               DRAWMODE_ADDITIVE,
               {0xB246, 0x4497, 0x53BA, 0x2B40, 0xFFED, 0x3BF2, 0xB04D, 0x8876, 0x8E12}},
        Golden{kXrgb1555,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0x7BDE, 0x4497, 0x53BA, 0x2B40, 0x7BDE, 0x3BF2, 0xB04D, 0x8876, 0x7BDE}},
        Golden{kXrgb1555,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x5924, 0x4497, 0x53BA, 0x2B40, 0x6648, 0x3BF2, 0xB04D, 0x8876, 0x450A}},
        Golden{kXrgb1555,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0x7FFF, 0x4497, 0x53BA, 0x2B40, 0x7FFF, 0x3BF2, 0xB04D, 0x8876, 0x7FFF}},
        Golden{kXrgb1555,
               Color(200, 100, 50, 128),
               DRAWMODE_ADDITIVE,
               {0x7D86, 0x4497, 0x53BA, 0x2B40, 0x7FCD, 0x3BF2, 0xB04D, 0x8876, 0x5D52}},
        Golden{kBgr565,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0xF7DE, 0x4497, 0x53BA, 0x2B40, 0xF7DE, 0x3BF2, 0xB04D, 0x8876, 0xF7DE}},
        Golden{kBgr565,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x41ED, 0x4497, 0x53BA, 0x2B40, 0x8D11, 0x3BF2, 0xB04D, 0x8876, 0x2BD3}},
        Golden{kBgr565,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0xFFFF, 0x4497, 0x53BA, 0x2B40, 0xFFFF, 0x3BF2, 0xB04D, 0x8876, 0xFFFF}},
        Golden{kBgr565,
               Color(200, 100, 50, 128),
               DRAWMODE_ADDITIVE,
               {0x6A4F, 0x4497, 0x53BA, 0x2B40, 0xFFF6, 0x3BF2, 0xB04D, 0x8876, 0x461B}},
        Golden{kXrgb4444,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0x0EEE, 0x4497, 0x53BA, 0x2B40, 0x0EEE, 0x3BF2, 0xB04D, 0x8876, 0x0EEE}},
        Golden{kXrgb4444,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x0582, 0x4497, 0x53BA, 0x2B40, 0x0C26, 0x3BF2, 0xB04D, 0x8876, 0x0B68}},
        Golden{kXrgb4444,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0x0FFF, 0x4497, 0x53BA, 0x2B40, 0x0FFF, 0x3BF2, 0xB04D, 0x8876, 0x0FFF}},
        Golden{kXrgb4444,
               Color(200, 100, 50, 128),
               DRAWMODE_ADDITIVE,
               {0x06F4, 0x4497, 0x53BA, 0x2B40, 0x0F3B, 0x3BF2, 0xB04D, 0x8876, 0x0FBF}},
        Golden{kXrgb8888,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0x00FEFEFE, 0xD8484497, 0xCB8353BA, 0x9F7C2B40, 0x00FEFEFE, 0xEB403BF2, 0x6BFFB04D,
                0x233D8876, 0x00FEFEFE}},
        Golden{kXrgb8888,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x009C5A7A, 0xD8484497, 0xCB8353BA, 0x9F7C2B40, 0x00ACA91E, 0xEB403BF2, 0x6BFFB04D,
                0x233D8876, 0x008D4860}},
        Golden{kXrgb8888,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0x00FFFFFF, 0xD8484497, 0xCB8353BA, 0x9F7C2B40, 0x00FFFFFF, 0xEB403BF2, 0x6BFFB04D,
                0x233D8876, 0x00FFFFFF}},
        Golden{kXrgb8888,
               Color(200, 100, 50, 128),
               DRAWMODE_ADDITIVE,
               {0x00D582DC, 0xD8484497, 0xCB8353BA, 0x9F7C2B40, 0x00F4FF23, 0xEB403BF2, 0x6BFFB04D,
                0x233D8876, 0x00B75EA8}},
        Golden{kXbgr8888,
               Color(255, 255, 255, 255),
               DRAWMODE_NORMAL,
               {0x00FEFEFE, 0xD8484497, 0xCB8353BA, 0x9F7C2B40, 0x00FEFEFE, 0xEB403BF2, 0x6BFFB04D,
                0x233D8876, 0x00FEFEFE}},
        Golden{kXbgr8888,
               Color(200, 100, 50, 128),
               DRAWMODE_NORMAL,
               {0x00515AC5, 0xD8484497, 0xCB8353BA, 0x9F7C2B40, 0x0061A969, 0xEB403BF2, 0x6BFFB04D,
                0x233D8876, 0x004248AB}},
        Golden{kXbgr8888,
               Color(255, 255, 255, 255),
               DRAWMODE_ADDITIVE,
               {0x00FFFFFF, 0xD8484497, 0xCB8353BA, 0x9F7C2B40, 0x00FFFFFF, 0xEB403BF2, 0x6BFFB04D,
                0x233D8876, 0x00FFFFFF}},
        Golden{kXbgr8888,
               Color(200, 100, 50, 128),
               DRAWMODE_ADDITIVE,
               {0x008A82FF, 0xD8484497, 0xCB8353BA, 0x9F7C2B40, 0x00A9FF6E, 0xEB403BF2, 0x6BFFB04D,
                0x233D8876, 0x006C5EF3}}),
    GoldenName());

TEST(SurfaceLinePixel, OpaqueWhiteLosesTheTopOfEachSixteenBitChannel)
{
    // RGB565 only. Here the line and the fill disagree on opaque white, while on 32 bits both give
    // 0x00FEFEFE.
    SurfaceRig rig(kRgb565.format);
    // Black everywhere, so the two pixels the line misses must read back as 0.
    auto image = rig.Image(2, 2, {0, 0, 0, 0});
    // Integer end points: the line covers indices 0 and 3, the top-left and bottom-right pixels of
    // the 2 x 2 surface.
    image->DrawLine(0, 0, 1, 1, Color::White, DRAWMODE_NORMAL);
    // Red 30 of 31, green 62 of 63, blue 30 of 31.
    EXPECT_EQ(SurfaceRig::Read(*image), (Raw{30u << 11 | 62u << 5 | 30u, 0, 0, 0xF7DE}));
}

// Which pixels a Bresenham walk visits, on a 12 x 10 surface.
struct WalkCase
{
    // Names the case in the instantiated test names.
    const char* name;
    // End points in pixel units as doubles. Several cases pass the same segment in opposite
    // directions to show that the visited set does not depend on which end comes first.
    double x1, y1, x2, y2;
    // The expected (column, row) pairs. Being a set, it ignores order and repeat visits and checks
    // only which pixels end up non-zero.
    std::set<std::pair<int, int>> pixels;
};

// Parameterised over WalkCase rather than Golden, because only positions are compared, never pixel
// values.
class SurfaceLineWalkTest : public testing::TestWithParam<WalkCase>
{
};

// Runs every case on a 32-bit and a 16-bit layout. Both must visit exactly the same pixels, so the
// walk cannot depend on the pixel size.
TEST_P(SurfaceLineWalkTest, VisitsThePixelsOfTheWalk)
{
    const WalkCase& c = GetParam();
    // Only two layouts are tried, one 32-bit and one 16-bit.
    for (const Layout& layout : {kXrgb8888, kRgb565})
    {
        // A new rig inside the loop, because the rig is built for a single format.
        SurfaceRig rig(layout.format);
        // 120 zero pixels fill the 12 x 10 surface, so a pixel reads non-zero only if the walk
        // touched it.
        auto image = rig.Image(12, 10, Raw(120, 0));
        // Additive drawing over black can only raise channels, so the test uses a visited pixel's
        // non-zero value as the mark of a visit.
        image->DrawLine(c.x1, c.y1, c.x2, c.y2, Color(255, 255, 255, 128), DRAWMODE_ADDITIVE);
        // Collects the (column, row) of every marked pixel.
        std::set<std::pair<int, int>> drawn;
        const Raw raw = SurfaceRig::Read(*image);
        // Scans the row-major read-back: index i is column i % 12 and row i / 12, so index 39 is
        // (3, 3).
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i] != 0)
                drawn.insert({int(i % 12), int(i / 12)});
        // The layout name tells which of the two layouts strayed from the expected set.
        EXPECT_EQ(drawn, c.pixels) << layout.name;
    }
}

// ShallowBackwards swaps Shallow's ends and expects the same ten pixels. Steep steps down one row
// at a time, one pixel per row through row 7. SteepLeftward stops at row 6, well short of 9.9, and
// never reaches column 0. AcrossTheSurface visits one pixel in each of the twelve columns and runs
// from row 5 up to row 0.
INSTANTIATE_TEST_SUITE_P(
    Walks, SurfaceLineWalkTest,
    testing::Values(
        // The walk from the start's pixel stops where its next step down would leave the
        // box of the end points: row 4 lies below 3.9, so column 10 is not drawn.
        WalkCase{"Shallow",
                 0.2,
                 0.2,
                 10.7,
                 3.9,
                 {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 3}}},
        WalkCase{"ShallowBackwards",
                 10.7,
                 3.9,
                 0.2,
                 0.2,
                 {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 3}}},
        // The box is the end points' own: row 0 lies above 0.2, so the line rising to it
        // stops one row short.
        WalkCase{"ShallowRising",
                 0.2,
                 3.9,
                 10.7,
                 0.2,
                 {{0, 3}, {1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 1}, {6, 1}}},
        WalkCase{"Steep",
                 1.5,
                 0.5,
                 3.5,
                 7.9,
                 {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}, {3, 7}}},
        WalkCase{"SteepLeftward",
                 3.7,
                 0.2,
                 0.2,
                 9.9,
                 {{3, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 4}, {1, 5}, {1, 6}}},
        // From corner to corner of the surface.
        WalkCase{"AcrossTheSurface",
                 11.9,
                 0.0,
                 0.0,
                 5.5,
                 {{0, 5},
                  {1, 4},
                  {2, 4},
                  {3, 3},
                  {4, 3},
                  {5, 2},
                  {6, 2},
                  {7, 1},
                  {8, 1},
                  {9, 0},
                  {10, 0},
                  {11, 0}}}),
    displaytest::CaseName());

// Four antialiased lines over a 6 x 4 surface of the pattern: x-major, y-major leftward,
// y-major along the right edge (whose neighbours would lie past the last column) and
// x-major along the bottom edge (whose neighbours would lie below the last row).
class SurfaceLineAATest : public GoldenTest
{
};

// Only DRAWMODE_NORMAL is passed, so the Golden's mode is not used here. In every golden, indices
// 3, 5 and 14, that is (3, 0), (5, 0) and (2, 2), keep their patterned values with top bits, so
// none of the four lines and none of their neighbours reaches those pixels.
TEST_P(SurfaceLineAATest, SplitsTheColourBetweenPixelAndNeighbour)
{
    const Golden& c = GetParam();
    SurfaceRig rig(c.layout.format);
    // Twenty-four values for the 6 x 4 surface, row-major.
    auto image = rig.Image(6, 4, Pattern(c.layout.format, 24, 3));
    // x-major: 4.5 columns across against 1.6 rows down.
    image->DrawLineAA(0.3, 0.6, 4.8, 2.2, c.color, DRAWMODE_NORMAL);
    // y-major and leftward: x falls from 1.7 to 0.9 over 3.4 rows.
    image->DrawLineAA(1.7, 0.2, 0.9, 3.6, c.color, DRAWMODE_NORMAL);
    // y-major, ending at x = 5.9 in the last column, column 5.
    image->DrawLineAA(4.5, 0.5, 5.9, 3.5, c.color, DRAWMODE_NORMAL);
    // x-major within row 3, the last row.
    image->DrawLineAA(0.5, 3.4, 5.5, 3.9, c.color, DRAWMODE_NORMAL);
    // One read after all four lines, so a pixel touched by two lines shows both blends.
    EXPECT_EQ(SurfaceRig::Read(*image), c.expected);
}

// Two colours for each layout: opaque (255, 128, 0) and (40, 220, 180) at alpha 100.
INSTANTIATE_TEST_SUITE_P(
    LinesAA, SurfaceLineAATest,
    testing::Values(
        Golden{kRgb565,
               Color(255, 128, 0, 255),
               DRAWMODE_NORMAL,
               {0xDC21, 0xD3E0, 0xE21B, 0xDFB9, 0xD444, 0xAF41, 0xC3A5, 0xB422,
                0xDC01, 0xBBE7, 0x6392, 0xE403, 0xB483, 0x5D67, 0x8382, 0x6D47,
                0xE3C2, 0xE3C2, 0xD362, 0xE2E0, 0xB388, 0x8D23, 0xC22B, 0xDB41}},
        Golden{kRgb565,
               Color(40, 220, 180, 100),
               DRAWMODE_NORMAL,
               {0x764D, 0x1E8A, 0xE21D, 0xDFB9, 0x8610, 0xAF41, 0x8BE8, 0x06B0,
                0x466D, 0x2CDA, 0x2BD7, 0xBDAF, 0x5DEA, 0x066C, 0x8382, 0x4E0A,
                0x944B, 0x94B1, 0x4372, 0xAA47, 0x5415, 0x1E68, 0x9233, 0x830E}},
        Golden{kXrgb1555,
               Color(255, 128, 0, 255),
               DRAWMODE_NORMAL,
               {0x65E1, 0x6DC0, 0x69FB, 0xDFB9, 0x61C4, 0xAF41, 0x46E5, 0x5DE2,
                0x71E1, 0x6567, 0x4312, 0x7183, 0x71C3, 0x3247, 0x8382, 0x55E7,
                0x6E42, 0x6D82, 0x71A2, 0x6D80, 0x6E48, 0x4E23, 0x496B, 0x6D81}},
        Golden{kXrgb1555,
               Color(40, 220, 180, 100),
               DRAWMODE_NORMAL,
               {0x22AD, 0x1B0A, 0x69FD, 0xDFB9, 0x2E50, 0xAF41, 0x2388, 0x0AF0,
                0x42AD, 0x251A, 0x2B77, 0x5DCF, 0x5E2A, 0x0AAC, 0x8382, 0x4E0A,
                0x3B4B, 0x3911, 0x4212, 0x4D67, 0x5755, 0x1E88, 0x29B3, 0x35CE}},
        Golden{kBgr565,
               Color(255, 128, 0, 255),
               DRAWMODE_NORMAL,
               {0x1C39, 0x03FB, 0xD21D, 0xDFB9, 0x2C59, 0xAF41, 0x6BB0, 0x0439,
                0x0C1B, 0x0BFD, 0x239A, 0x4417, 0x2C94, 0x0572, 0x8382, 0x3D4D,
                0x33D8, 0x23DA, 0x0B7B, 0x42F4, 0x2B99, 0x1532, 0x6A36, 0x135A}},
        Golden{kBgr565,
               Color(40, 220, 180, 100),
               DRAWMODE_NORMAL,
               {0x9E48, 0x5683, 0xE21D, 0xDFB9, 0xA60C, 0xAF41, 0x9BE6, 0x3EAA,
                0x7667, 0x4CD6, 0x33D6, 0xDDAB, 0x7DE6, 0x166A, 0x8382, 0x5609,
                0xB447, 0xBCAC, 0x736C, 0xCA43, 0x7411, 0x3665, 0xAA30, 0xBB07}},
        Golden{kXrgb4444,
               Color(255, 128, 0, 255),
               DRAWMODE_NORMAL,
               {0x0E72, 0x0E60, 0x033D, 0xDFB9, 0x0E50, 0xAF41, 0x0CA5, 0x0C70,
                0x0D71, 0x0B63, 0x0697, 0x0D63, 0x0E53, 0x0EA7, 0x8382, 0x0717,
                0x0B72, 0x0C60, 0x0C70, 0x0C40, 0x0972, 0x0A83, 0x0671, 0x0C71}},
        Golden{kXrgb4444,
               Color(40, 220, 180, 100),
               DRAWMODE_NORMAL,
               {0x0AAB, 0x0887, 0x023E, 0xDFB9, 0x0A52, 0xAF41, 0x09C8, 0x0494,
                0x04CA, 0x037D, 0x02BA, 0x096C, 0x0B48, 0x0CCC, 0x8382, 0x051A,
                0x0299, 0x0354, 0x0195, 0x0734, 0x0297, 0x05A7, 0x0174, 0x00CB}},
        Golden{kXrgb8888,
               Color(255, 128, 0, 255),
               DRAWMODE_NORMAL,
               {0x00F2871F, 0x00F67807, 0x0023E538, 0x14E4DFB9, 0x00D68E0C, 0xAEFAAF41,
                0x008E9A7D, 0x00E76C19, 0x00E77C16, 0x00EE6C17, 0x005D4885, 0x00D2A216,
                0x00B97E0F, 0x00DB397D, 0xE9E08382, 0x00A46007, 0x00E09422, 0x00D08E09,
                0x00F87D12, 0x00EE9E00, 0x00EC7A3C, 0x00DD5253, 0x00979D45, 0x00F78919}},
        Golden{kXrgb8888,
               Color(40, 220, 180, 100),
               DRAWMODE_NORMAL,
               {0x008FBCAE, 0x00687C88, 0x000BF143, 0x14E4DFB9, 0x0052C656, 0xAEFAAF41,
                0x0046B1C4, 0x005C659E, 0x002C8EC2, 0x00936477, 0x001F45B9, 0x0053F36A,
                0x00459449, 0x00AD2DC9, 0xE9E08382, 0x007E6219, 0x006AD595, 0x000FD65B,
                0x008A9D9F, 0x009CE533, 0x00A98B9D, 0x009F49A9, 0x004CB77D, 0x0080DDD3}},
        Golden{kXbgr8888,
               Color(255, 128, 0, 255),
               DRAWMODE_NORMAL,
               {0x002387EE, 0x000B78F2, 0x0008E553, 0x14E4DFB9, 0x00198EC9, 0xAEFAAF41,
                0x002F9ADC, 0x00166CEA, 0x00057CF8, 0x00306CD6, 0x001648CD, 0x001CA2CB,
                0x001E7EAA, 0x007939DF, 0xE9E08382, 0x00656046, 0x002194E0, 0x00008ED8,
                0x001A7DF0, 0x003C9EB2, 0x00547AD4, 0x005E52D2, 0x00319DAA, 0x001589FB}},
        Golden{kXbgr8888,
               Color(40, 220, 180, 100),
               DRAWMODE_NORMAL,
               {0x00BCBC81, 0x00A77C48, 0x0010F13E, 0x14E4DFB9, 0x007BC62D, 0xAEFAAF41,
                0x005AB1B0, 0x00936566, 0x005D8E91, 0x00BC644E, 0x002F45A9, 0x007AF343,
                0x00669427, 0x00C32DB3, 0xE9E08382, 0x008B620C, 0x0093D56C, 0x003CD62E,
                0x00C59D65, 0x00C2E50C, 0x00CA8B7C, 0x00BB498E, 0x0062B767, 0x00BCDD98}}),
    GoldenName());

TEST(SurfaceLineAA, APointIsDrawnTwiceAndAdditiveLinesNotAtAll)
{
    // 32-bit, so the 65 / 256 arithmetic in the comments can be followed byte by byte.
    SurfaceRig rig(kXrgb8888.format);
    // Both pixels start alike, so any change to the right one would show up against its unchanged
    // twin.
    auto image = rig.Image(2, 1, {0x00204080, 0x00204080});
    // First and last pixel both take the weight 255 - 64 of the start's fractions.
    image->DrawLineAA(0.5, 0.5, 0.75, 0.8, Color(0, 0, 0, 255), DRAWMODE_NORMAL);
    // Black keeps 65 / 256 of each channel: 0x20, 0x40, 0x80 become 8, 16, 32, then 2, 4, 8.
    EXPECT_EQ(SurfaceRig::Read(*image), (Raw{0x00020408, 0x00204080}));
    // Additive white running across both pixels, from (0.2, 0.2) to (1.9, 0.7).
    image->DrawLineAA(0.2, 0.2, 1.9, 0.7, Color::White, DRAWMODE_ADDITIVE);
    // The values are unchanged from the normal draw above: the additive antialiased line writes
    // nothing to either pixel.
    EXPECT_EQ(SurfaceRig::Read(*image), (Raw{0x00020408, 0x00204080}));
}

TEST(SurfaceLineAA, StepsThatOvershootTheEndNeverReachAnotherRow)
{
    // The steps carry this line one column past its end, to x = -1: that would be the
    // end of the row above (its padding), or, on the first row, before the surface.
    for (const surfacetest::Layout& layout : {kXrgb8888, kRgb565})
    {
        // Adds the layout name to every failure inside the loop.
        SCOPED_TRACE(layout.name);
        // A fresh rig for each layout, since the rig is built for one format.
        SurfaceRig rig(layout.format);
        // An 8 x 8 black surface, so any pixel a line reaches reads non-zero.
        auto image = rig.Image(8, 8, Raw(64, 0));
        // Runs leftward and down from (5.99, 0.99) and ends in column 0 of row 7, where one more
        // step would land at x = -1.
        image->DrawLineAA(5.99, 0.99, 0.5, 7.0, Color::White, DRAWMODE_NORMAL);
        // Runs rightward from (0.5, 0.01) into the last column and down to row 7.
        image->DrawLineAA(0.5, 0.01, 7.99, 7.9, Color::White, DRAWMODE_NORMAL);
        const Raw pixels = SurfaceRig::Read(*image); // checks the padding of every row
        // Index 56 is column 0 of row 7, the first line's end pixel. Stopping short of x = -1 must
        // still leave this last real pixel drawn.
        EXPECT_NE(pixels[size_t(7 * 8)], 0u);
    }
}

// Two spans over a 4 x 3 surface of the pattern, each pixel with its own coverage byte; the
// mode is not looked at.
class SurfaceCoverageTest : public GoldenTest
{
};

// In every golden only five pixels change: indices 1, 2 and 3 (row 0, columns 1 to 3) and 8, 9
// (row 2, columns 0 and 1). The rest keep their patterned values with top bits, such as 0x7A902082
// and 0x670D3594. The goldens thus fit each Span as row, first column and count.
TEST_P(SurfaceCoverageTest, BlendsTheColourByEachPixelsCoverage)
{
    const Golden& c = GetParam();
    SurfaceRig rig(c.layout.format);
    // Twelve values for the 4 x 3 surface, row-major, from a pattern that differs from the other
    // tests' patterns.
    auto image = rig.Image(4, 3, Pattern(c.layout.format, 12, 4));
    // One byte per pixel of the 4 x 3 surface. The entries run from 0 to 255, so both extremes and
    // near-extremes (1, 254) are present.
    const uint8_t coverage[12] = {0, 255, 128, 7, 200, 1, 2, 3, 90, 254, 60, 30};
    // Two spans on different rows, with row 1 between them left untouched.
    const Dudi::Span spans[2] = {Dudi::Span{0, 1, 3}, Dudi::Span{2, 0, 2}};
    // All six goldens pass DRAWMODE_ADDITIVE with alpha 200.
    image->FillScanLinesWithCoverage(spans, 2, c.color, c.mode, coverage, 0, 0, 4, 3);
    // Compared as raw values, top bits included, so a write outside the spans would show in the
    // kept pixels.
    EXPECT_EQ(SurfaceRig::Read(*image), c.expected);
}

// The same colour, (250, 120, 30) at alpha 200, in additive mode for every layout. Only the
// expected values change from layout to layout.
INSTANTIATE_TEST_SUITE_P(Coverage, SurfaceCoverageTest,
                         testing::Values(Golden{kRgb565,
                                                Color(250, 120, 30, 200),
                                                DRAWMODE_ADDITIVE,
                                                {0x2082, 0xDC62, 0xE494, 0x1BCE, 0x3594, 0x7C2B,
                                                 0x29AB, 0x6192, 0x82E3, 0xDB48, 0x0078, 0x27B2}},
                                         Golden{kXrgb1555,
                                                Color(250, 120, 30, 200),
                                                DRAWMODE_ADDITIVE,
                                                {0x2082, 0x6622, 0x6574, 0x1BCE, 0x3594, 0x7C2B,
                                                 0x29AB, 0x6192, 0x6663, 0x61E8, 0x0078, 0x27B2}},
                                         Golden{kBgr565,
                                                Color(250, 120, 30, 200),
                                                DRAWMODE_ADDITIVE,
                                                {0x2082, 0x3477, 0x8C9E, 0x1BCF, 0x3594, 0x7C2B,
                                                 0x29AB, 0x6192, 0x4AEA, 0x335D, 0x0078, 0x27B2}},
                                         Golden{kXrgb4444,
                                                Color(250, 120, 30, 200),
                                                DRAWMODE_ADDITIVE,
                                                {0x2082, 0x0C71, 0x0D59, 0x0BDE, 0x3594, 0x7C2B,
                                                 0x29AB, 0x6192, 0x0592, 0x0D73, 0x0078, 0x27B2}},
                                         Golden{kXrgb8888,
                                                Color(250, 120, 30, 200),
                                                DRAWMODE_ADDITIVE,
                                                {0x7A902082, 0x00E08133, 0x0067B545, 0x008C1DEA,
                                                 0x670D3594, 0xF6457C2B, 0x61C629AB, 0x3A906192,
                                                 0x00EA677D, 0x00E27E39, 0x531B0078, 0x519727B2}},
                                         Golden{kXbgr8888,
                                                Color(250, 120, 30, 200),
                                                DRAWMODE_ADDITIVE,
                                                {0x7A902082, 0x003581DE, 0x0011B59B, 0x00871DEF,
                                                 0x670D3594, 0xF6457C2B, 0x61C629AB, 0x3A906192,
                                                 0x00AD67BA, 0x00377EE4, 0x531B0078, 0x519727B2}}),
                         GoldenName());

} // namespace
