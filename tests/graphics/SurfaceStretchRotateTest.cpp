// Software stretches and rotated blits onto surfaces of every layout, with golden pixels:
// nearest-pixel stretches enlarging, reducing, clipped and mirrored, by the surface blit for
// surface sources; float-position and rotated blits filtered from 2 x 2 source pixels and
// cut to the source rectangle and the clip; and matrix and triangle drawing through the
// rasteriser on the surface's memory.
#include "SurfaceTestSupport.h"

#include "graphics/DrawMode.h"
#include "graphics/Transform2D.h"
#include "raster/SWTriTable.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace
{

using Dudi::Color;
using Dudi::DRAWMODE_ADDITIVE;
using Dudi::DRAWMODE_NORMAL;
using Dudi::MemoryImage;
using Dudi::Rect;
using imagetest::Words;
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

// A 6 x 4 source of opaque, clear, half-clear and black pixels.
const Words kSource = {0xFF102030, 0xFFF0F0F0, 0x80F0E0D0, 0xFFFFFFFF, 0x00FFFFFF, 0xFF00FF00,
                       0xFE806040, 0x00000000, 0xFF000000, 0x40FF00FF, 0xC8123456, 0xFF0000FF,
                       0xFFFF0000, 0xFF445566, 0x20FFFFFF, 0xFF808080, 0xFFFFFF00, 0x10203040,
                       0xFF00FFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xE0E0E0E0, 0xFF000080, 0xFF008000};

// Draws onto a 7 x 5 surface of the pattern and reads it back.
template <typename Draw>
Raw DrawOnSurface(const Golden& c, uint32_t seed, Draw draw)
{
    // The rig is built for the case's pixel format and lives only for this call. The surface image
    // made here is read back before the rig and image go out of scope.
    SurfaceRig rig(c.layout.format);
    // The 7 * 5 = 35 pattern words fill the surface, one per pixel, from the given seed. Pixels
    // that a draw leaves alone keep these words, so the same words recur at the same positions
    // across a suite's cases. The stretch suites pass seed 8 and the rotate suites pass seed 6,
    // which is why their untouched words differ from each other.
    auto image = rig.Image(7, 5, Pattern(c.layout.format, 35, seed));
    // The source is a memory image, not a surface, so these goldens cover drawing from memory onto
    // a surface. The case with a surface as source is checked separately, with a DDImage source.
    MemoryImage source(nullptr);
    // Fill lays kSource out 6 words to a row, so its 24 words give 24 / 6 = 4 rows. That is the 6
    // x 4 source that every source rectangle in the golden suites is cut from.
    imagetest::Fill(source, 6, kSource);
    // The callback gets the surface image first and the source second, and may call any blit on
    // them. The surface is read only after the callback returns, so everything the callback draws
    // is in the result.
    draw(*image, source);
    // Returns the surface as raw words in its own layout, 35 of them in row order. Each Golden's
    // expected list holds exactly this.
    return SurfaceRig::Read(*image);
}

// Stretches with the fast flag onto a surface image.
Raw Stretch(const Golden& c, const Rect& dest, const Rect& src, const Rect& clip)
{
    // Seed 8 fixes the background under both suites that call this helper, and the final true is
    // passed on every call made through it. The mirrored stretch calls StretchBltMirror directly
    // and passes false in that place.
    return DrawOnSurface(c, 8,
                         [&](Dudi::DDImage& image, MemoryImage& source)
                         { image.StretchBlt(&source, dest, src, clip, c.color, c.mode, true); });
}

// Each parameter is a Golden: the layout, the tint colour, the draw mode and the 35 expected words
// of the 7 x 5 surface.
class SurfaceStretchEnlargedTest : public GoldenTest
{
};
TEST_P(SurfaceStretchEnlargedTest, SamplesTheNearestSourcePixels)
{
    // The source rectangle (1, 0, 4, 3) is stretched into (1, 0, 6, 5): 4 columns cover 6 and 3
    // rows cover 5. Each destination pixel repeats one nearby source pixel rather than blending
    // several. The destination spans columns 1 to 6 and all five rows, so column 0 keeps the
    // pattern. The words at indices 0, 7, 14, 21 and 28 are the same in every case of one pixel
    // size.
    EXPECT_EQ(Stretch(GetParam(), Rect(1, 0, 6, 5), Rect(1, 0, 4, 3), Rect(0, 0, 7, 5)),
              GetParam().expected);
}
// Six layouts, each paired with white and a tint in normal mode and with white and another tint in
// additive mode, give 24 cases. Each case lists its 35 words in row order, 7 per row.
INSTANTIATE_TEST_SUITE_P(
    Stretch, SurfaceStretchEnlargedTest,
    testing::Values(Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0xF79E, 0xF79E, 0x7EDC, 0xB539, 0xFFFF, 0x84F7, 0xE5FF, 0xF79E,
                            0xF79E, 0xBD3B, 0xC61C, 0xFFFF, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x0000,
                            0x0000, 0x43BE, 0x0ACD, 0x6B33, 0x9B2C, 0x8845, 0x0000, 0x0000, 0xE212,
                            0x29CD, 0x7E66, 0x42AC, 0x42AC, 0xC175, 0x9BA9, 0x8410, 0xFFE0}},
                    Golden{kRgb565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0xCCCD, 0xC4A7, 0x65B5, 0xA3B2, 0xF548, 0x84F7, 0xE5FF, 0xE52C,
                            0xBC69, 0xABB4, 0xBCD5, 0xCCA9, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x28A5,
                            0x18E0, 0x3BFA, 0x136C, 0x6B33, 0x9B2C, 0x8845, 0x18A1, 0x18C3, 0xDA2D,
                            0x418A, 0x7E66, 0x4A87, 0x5142, 0xB8F3, 0x9B46, 0x6307, 0xEC24}},
                    Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0xFFFF, 0xFFFE, 0x87FF, 0xEEDF, 0xFFFF, 0x84F7, 0xE5FF, 0xFFFF,
                            0xFFFF, 0xFEDF, 0xFFFF, 0xFFFF, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0xD378,
                            0x7482, 0x4CFF, 0x2FFF, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xFAD6,
                            0xA3DF, 0x7E66, 0xAFFF, 0xDB0C, 0xD998, 0xB42A, 0x87FF, 0xFFF3}},
                    Golden{kRgb565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0xAE9E, 0x95E2, 0x375F, 0x9BFA, 0xFFE7, 0x84F7, 0xE5FF, 0xFFFC,
                            0x650C, 0xABFE, 0xC5BF, 0xA5AB, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0xD378,
                            0x7482, 0x24FE, 0x279B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xF2CE,
                            0x9AB7, 0x7E66, 0x8674, 0xB0E1, 0xC0B4, 0x9B46, 0x35F1, 0xFB53}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x7BDE, 0x7BDE, 0x431C, 0x7779, 0x7FFF, 0x84F7, 0xE5FF, 0x7BDE,
                            0x7BDE, 0x3F7B, 0x4A5C, 0x7FFF, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x0000,
                            0x0000, 0x28BE, 0x094D, 0x6B33, 0x9B2C, 0x8845, 0x0000, 0x0000, 0x6212,
                            0x092D, 0x7E66, 0x214C, 0x214C, 0x40F5, 0x1F29, 0x4210, 0x7FE0}},
                    Golden{kXrgb1555,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x720D, 0x69E7, 0x3675, 0x72D2, 0x7668, 0x84F7, 0xE5FF, 0x6E6C,
                            0x5E89, 0x2ED4, 0x3D75, 0x6DE9, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x10A5,
                            0x1800, 0x20BA, 0x118C, 0x6B33, 0x9B2C, 0x8845, 0x00A1, 0x00C3, 0x5E2D,
                            0x0D4A, 0x7E66, 0x3107, 0x1CA2, 0x3CB3, 0x1B06, 0x3127, 0x6E44}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x7FFF, 0x7FFE, 0x4BFF, 0x7FFF, 0x7FFF, 0x84F7, 0xE5FF, 0x7FFF,
                            0x7FFF, 0x3FFF, 0x5ADF, 0x7FFF, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x5378,
                            0x7482, 0x2CFF, 0x2BFF, 0x6B33, 0x9B2C, 0x8845, 0x1309, 0x13D0, 0x7AD6,
                            0x1F3F, 0x7E66, 0x7F3F, 0x39AC, 0x4918, 0x23AA, 0x473F, 0x7FF3}},
                    Golden{kXrgb1555,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x7DDE, 0x6922, 0x22FF, 0x7F9A, 0x7F87, 0x84F7, 0xE5FF, 0x7BBC,
                            0x37EC, 0x179E, 0x315F, 0x74EB, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x5378,
                            0x7482, 0x18FE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x1309, 0x13D0, 0x66CE,
                            0x1A97, 0x7E66, 0x7A14, 0x2481, 0x3C94, 0x1726, 0x1D91, 0x7293}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0xF79E, 0xF79E, 0x6EDE, 0xA53B, 0xFFFF, 0x84F7, 0xE5FF, 0xF79E,
                            0xF79E, 0xAD3D, 0xB61E, 0xFFFF, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x0000,
                            0x0000, 0x43BE, 0x42C6, 0x6B33, 0x9B2C, 0x8845, 0x0000, 0x0000, 0xE212,
                            0x61C6, 0x7E66, 0x62A8, 0x62A8, 0xC175, 0x9BA9, 0x8410, 0x07FF}},
                    Golden{kBgr565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x4CDD, 0x44B7, 0x1DBE, 0x5BBA, 0x6D59, 0x84F7, 0xE5FF, 0x653D,
                            0x3C79, 0x63BD, 0x74DE, 0x4CB9, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x28A5,
                            0x18E0, 0x13FE, 0x1B6B, 0x6B33, 0x9B2C, 0x8845, 0x18A1, 0x18C3, 0xBA31,
                            0x4989, 0x7E66, 0x2A8A, 0x3946, 0xA8F5, 0x8B48, 0x1B10, 0x2C3C}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0xFFFF, 0xFFFE, 0x77FF, 0xDEDF, 0xFFFF, 0x84F7, 0xE5FF, 0xFFFF,
                            0xFFFF, 0xEEDF, 0xFFFF, 0xFFFF, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0xD378,
                            0x7482, 0x4CFF, 0x67FC, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xFAD6,
                            0xDBD8, 0x7E66, 0xCFFB, 0xFB08, 0xD998, 0xB42A, 0x87FF, 0xC7FF}},
                    Golden{kBgr565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x669F, 0x4DEB, 0x175F, 0x7BFE, 0xFFF0, 0x84F7, 0xE5FF, 0xDFFF,
                            0x1D15, 0x8BFF, 0xA5BF, 0x5DB4, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0xD378,
                            0x7482, 0x0CFF, 0x279B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDAD1,
                            0x9AB7, 0x7E66, 0x7676, 0xA0E3, 0xB8B5, 0x9347, 0x0DF6, 0xC35F}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x0FFF, 0x0FFF, 0x0ECD, 0x089A, 0x0FFF, 0x84F7, 0xE5FF, 0x0FFF,
                            0x0FFF, 0x089C, 0x0D7D, 0x0FFF, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x0000,
                            0x0000, 0x0DBE, 0x0136, 0x6B33, 0x9B2C, 0x8845, 0x0000, 0x0000, 0x0B9E,
                            0x0235, 0x7E66, 0x0456, 0x0456, 0x0995, 0x0437, 0x0888, 0x0FF0}},
                    Golden{kXrgb4444,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x0C76, 0x0E93, 0x0EA9, 0x0766, 0x0D94, 0x84F7, 0xE5FF, 0x0F75,
                            0x0E95, 0x0769, 0x0D49, 0x0C75, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x0011,
                            0x0010, 0x0CCC, 0x0235, 0x6B33, 0x9B2C, 0x8845, 0x0001, 0x0020, 0x0B9C,
                            0x0343, 0x7E66, 0x0552, 0x0431, 0x0894, 0x0425, 0x0741, 0x0BA0}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x0FFF, 0x0FFF, 0x0FFF, 0x0ACF, 0x0FFF, 0x84F7, 0xE5FF, 0x0FFF,
                            0x0FFF, 0x0ACF, 0x0F8F, 0x0FFF, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x0378,
                            0x0482, 0x0FFF, 0x079F, 0x6B33, 0x9B2C, 0x8845, 0x0309, 0x03D0, 0x0ECF,
                            0x0ABB, 0x7E66, 0x0FF9, 0x0CB6, 0x0AB6, 0x0548, 0x0DB8, 0x0FF3}},
                    Golden{kXrgb4444,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x0A5D, 0x0FA1, 0x0FCE, 0x0569, 0x0BE5, 0x84F7, 0xE5FF, 0x0F3B,
                            0x0FCB, 0x056D, 0x0F2E, 0x0949, 0x3BCA, 0x40D2, 0xB646, 0x2FF0, 0x0378,
                            0x0482, 0x0DFE, 0x077B, 0x6B33, 0x9B2C, 0x8845, 0x0309, 0x03D0, 0x0BCE,
                            0x0A97, 0x7E66, 0x0EF3, 0x0960, 0x0894, 0x0326, 0x0840, 0x06F3}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0xFFF0F0F0, 0xFFF0F0F0, 0x80A477C7, 0x80A0A994, 0xFFFFFFFF,
                            0x754F84F7, 0x3FF5E5FF, 0xFFF0F0F0, 0xFFF0F0F0, 0x80AEB196, 0x80DFBE77,
                            0xFFFFFFFF, 0xF5C93BCA, 0x84B240D2, 0x59A4B646, 0x22EE2FF0, 0xFF000000,
                            0xFF000000, 0x407F09FE, 0xC837305D, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0xFF000000, 0xFF000000, 0x4060A3DA, 0xC8184964, 0xAC277E66, 0xFF445566,
                            0xFF445566, 0x20F8C1A1, 0x205FA041, 0xFF808080, 0xFFFFFF00}},
                    Golden{kXrgb8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x00EC8747, 0x00D38256, 0x00933F8C, 0x008F7C4F, 0x00E3AE68,
                            0x754F84F7, 0x3FF5E5FF, 0x00BBA23F, 0x00EB775F, 0x00A08651, 0x00DB962B,
                            0x00F18B46, 0xF5C93BCA, 0x84B240D2, 0x59A4B646, 0x22EE2FF0, 0x00052E1A,
                            0x0032191C, 0x007509DB, 0x00552240, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x002D2001, 0x002B202D, 0x0054AFB5, 0x001D4F4B, 0xAC277E66, 0x0056414D,
                            0x00674A2D, 0x00F7B58D, 0x0059942A, 0x00873F29, 0x00F1A62E}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x00FFFFFF, 0x00FFFFFF, 0x00D17EFF, 0x00C9E3C1, 0x00FFFFFF,
                            0x754F84F7, 0x3FF5E5FF, 0x00F2FFFF, 0x00FFFBFF, 0x00E5F3C5, 0x00FFFF86,
                            0x00FFFFFF, 0xF5C93BCA, 0x84B240D2, 0x59A4B646, 0x22EE2FF0, 0x001BD378,
                            0x00E97482, 0x00940CFF, 0x00CD4FBE, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x00D29309, 0x00C693D0, 0x006BDAFF, 0x003EC2DA, 0xAC277E66, 0x00DCC2FF,
                            0x00FFEDC6, 0x00FFD8B4, 0x0068B346, 0x00FF85B0, 0x00FFFFD3}},
                    Golden{kXrgb8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x00FF8353, 0x00CA6A97, 0x008723C8, 0x007F8863, 0x00E2FFDC,
                            0x754F84F7, 0x3FF5E5FF, 0x005FFD31, 0x00FF39C1, 0x009B9867, 0x00FCB228,
                            0x00FF7540, 0xF5C93BCA, 0x84B240D2, 0x59A4B646, 0x22EE2FF0, 0x001BD378,
                            0x00E97482, 0x006D0CFF, 0x00C42E81, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x00D29309, 0x00C693D0, 0x0044DAD4, 0x0035A19D, 0xAC277E66, 0x00B27DFC,
                            0x00FEA869, 0x00FFBE97, 0x00549929, 0x00D21E3C, 0x00FFF2D3}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0xFFF0F0F0, 0xFFF0F0F0, 0x809477D7, 0x8090A9A4, 0xFFFFFFFF,
                            0x754F84F7, 0x3FF5E5FF, 0xFFF0F0F0, 0xFFF0F0F0, 0x809EB1A6, 0x80CFBE87,
                            0xFFFFFFFF, 0xF5C93BCA, 0x84B240D2, 0x59A4B646, 0x22EE2FF0, 0xFF000000,
                            0xFF000000, 0x407F09FE, 0xC86C3028, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0xFF000000, 0xFF000000, 0x4060A3DA, 0xC84D492F, 0xAC277E66, 0xFF665544,
                            0xFF665544, 0x20F8C1A1, 0x205FA041, 0xFF808080, 0xFF00FFFF}},
                    Golden{kXbgr8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x006A87C8, 0x005182D7, 0x004F3FD1, 0x004A7C93, 0x0059AEF2,
                            0x754F84F7, 0x3FF5E5FF, 0x003AA2C1, 0x006A77E0, 0x005B8696, 0x00969670,
                            0x00678BCF, 0xF5C93BCA, 0x84B240D2, 0x59A4B646, 0x22EE2FF0, 0x00052E1A,
                            0x0032191C, 0x005309FE, 0x005A223A, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x002D2001, 0x002B202D, 0x0032AFD7, 0x00224F45, 0xAC277E66, 0x0039416A,
                            0x004A4A4A, 0x00E6B59E, 0x0048943B, 0x00423F6E, 0x002AA6F5}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x00FFFFFF, 0x00FFFFFF, 0x00C17EFF, 0x00B9E3D1, 0x00FFFFFF,
                            0x754F84F7, 0x3FF5E5FF, 0x00F2FFFF, 0x00FFFBFF, 0x00D5F3D5, 0x00FFFF96,
                            0x00FFFFFF, 0xF5C93BCA, 0x84B240D2, 0x59A4B646, 0x22EE2FF0, 0x001BD378,
                            0x00E97482, 0x00940CFF, 0x00FF4F89, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x00D29309, 0x00C693D0, 0x006BDAFF, 0x0073C2A5, 0xAC277E66, 0x00FEC2FF,
                            0x00FFEDA4, 0x00FFD8B4, 0x0068B346, 0x00FF85B0, 0x00C0FFFF}},
                    Golden{kXbgr8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x00F68399, 0x00846ADD, 0x006323EC, 0x005B8887, 0x0097FFFF,
                            0x754F84F7, 0x3FF5E5FF, 0x0019FD77, 0x00F239FF, 0x0077988B, 0x00D8B24C,
                            0x00D9758B, 0xF5C93BCA, 0x84B240D2, 0x59A4B646, 0x22EE2FF0, 0x001BD378,
                            0x00E97482, 0x005A0CFF, 0x00C52E80, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x00D29309, 0x00C693D0, 0x0031DAE7, 0x0036A19C, 0xAC277E66, 0x00A17DFF,
                            0x00EDA87A, 0x00FABEA0, 0x004B9932, 0x00AC1E62, 0x00C0F2FF}}),
    GoldenName());

class SurfaceStretchReducedTest : public GoldenTest
{
};
TEST_P(SurfaceStretchReducedTest, SamplesTheNearestSourcePixels)
{
    // The whole 6 x 4 source goes into (0, 1, 3, 2): 6 columns fall to 3 and 4 rows fall to 2, so
    // each destination pixel takes one source pixel and skips its neighbour. Only the six pixels
    // at columns 0 to 2 of rows 1 and 2 (indices 7 to 9 and 14 to 16) lie inside the destination.
    // The other 29 keep the pattern, which is why most words are the same in every case.
    EXPECT_EQ(Stretch(GetParam(), Rect(0, 1, 3, 2), Rect(0, 0, 6, 4), Rect(0, 0, 7, 5)),
              GetParam().expected);
}
// The same 24 layout, colour and mode combinations as the enlarged suite.
INSTANTIATE_TEST_SUITE_P(
    Stretch, SurfaceStretchReducedTest,
    testing::Values(Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x1106, 0xDF1A,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0xF800, 0xBE69, 0xFFE0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x39C8, 0xD5F2,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0xC823, 0xB626, 0xCD83, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xF6FF, 0xFFFF,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0xF8D2, 0xD74A, 0xFFF0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE61F, 0xF7BB,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0xA0D2, 0xBE66, 0x8FF0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x0886, 0x635A,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x7C00, 0x3E69, 0x7FE0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x1CA8, 0x5EB2,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x6C23, 0x3A46, 0x6AA3, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x6E7F, 0x7FFF,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x7CD2, 0x46CA, 0x7FF0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x65FF, 0x635B,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x70D2, 0x3A46, 0x5FF0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x3102, 0xCF1C,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x001F, 0xBE69, 0x07FF, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x39C8, 0x95FB,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x083C, 0xA628, 0x0D9B, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xFEFF, 0xFFFF,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x40DF, 0xD74A, 0x2FFF, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE61F, 0xD7BF,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x40DE, 0xB667, 0x2FFC, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x0123, 0x0E7B,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x0F00, 0x0757, 0x0FF0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x0144, 0x0E47,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x0B20, 0x0645, 0x0FA0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x06FF, 0x0F8F,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x0FD2, 0x0868, 0x0FF0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0x05FF, 0x0F2A,
                            0x0BAA, 0x835D, 0x9D1E, 0x4428, 0x3BCA, 0x05D2, 0x0646, 0x0FF0, 0xD378,
                            0x7482, 0x0CFE, 0x277B, 0x6B33, 0x9B2C, 0x8845, 0x9309, 0x93D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0xFF102030, 0x8079D775, 0xCFDB0BAA, 0x7B6D835D, 0xABCE9D1E,
                            0x75C14428, 0xF5C93BCA, 0xFFFF0000, 0x20AFBF5D, 0xFFFFFF00, 0x051BD378,
                            0x91E97482, 0x50540CFE, 0xE8BF277B, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x67D29309, 0x83C693D0, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x00424143, 0x005EB429, 0xCFDB0BAA, 0x7B6D835D, 0xABCE9D1E,
                            0x75C14428, 0xF5C93BCA, 0x00EE0E2D, 0x00ACB346, 0x00FB8634, 0x051BD378,
                            0x91E97482, 0x50540CFE, 0xE8BF277B, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x67D29309, 0x83C693D0, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x00FFFFFF, 0x007AFF82, 0xCFDB0BAA, 0x7B6D835D, 0xABCE9D1E,
                            0x75C14428, 0xF5C93BCA, 0x00FF40D2, 0x00C4D666, 0x00FFFFF0, 0x051BD378,
                            0x91E97482, 0x50540CFE, 0xE8BF277B, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x67D29309, 0x83C693D0, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x00FBEBFF, 0x0030E424, 0xCFDB0BAA, 0x7B6D835D, 0xABCE9D1E,
                            0x75C14428, 0xF5C93BCA, 0x00FF40D2, 0x00B0BC49, 0x00FF60F0, 0x051BD378,
                            0x91E97482, 0x50540CFE, 0xE8BF277B, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x67D29309, 0x83C693D0, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0xFF302010, 0x8069D785, 0xCFDB0BAA, 0x7B6D835D, 0xABCE9D1E,
                            0x75C14428, 0xF5C93BCA, 0xFF0000FF, 0x20AFBF5D, 0xFF00FFFF, 0x051BD378,
                            0x91E97482, 0x50540CFE, 0xE8BF277B, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x67D29309, 0x83C693D0, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x00414144, 0x001AB46D, 0xCFDB0BAA, 0x7B6D835D, 0xABCE9D1E,
                            0x75C14428, 0xF5C93BCA, 0x00260EF5, 0x009BB358, 0x003486FB, 0x051BD378,
                            0x91E97482, 0x50540CFE, 0xE8BF277B, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x67D29309, 0x83C693D0, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x00FFFFFF, 0x006AFF92, 0xCFDB0BAA, 0x7B6D835D, 0xABCE9D1E,
                            0x75C14428, 0xF5C93BCA, 0x00B240FF, 0x00C4D666, 0x00EEFFFF, 0x051BD378,
                            0x91E97482, 0x50540CFE, 0xE8BF277B, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x67D29309, 0x83C693D0, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x00F9EBFF, 0x000CE448, 0xCFDB0BAA, 0x7B6D835D, 0xABCE9D1E,
                            0x75C14428, 0xF5C93BCA, 0x00B240FF, 0x00A7BC52, 0x00EE60FF, 0x051BD378,
                            0x91E97482, 0x50540CFE, 0xE8BF277B, 0x86586B33, 0xECF79B2C, 0xEDD08845,
                            0x67D29309, 0x83C693D0, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}}),
    GoldenName());

// The destination reaches past every edge of the clip, which cuts the source in proportion.
class SurfaceStretchClippedTest : public GoldenTest
{
};
TEST_P(SurfaceStretchClippedTest, DrawsOnlyInsideTheClip)
{
    // The destination (-2, -1, 9, 7) runs from column -2 to 6 and from row -1 to 5. The clip (1,
    // 1, 5, 3) keeps columns 1 to 5 and rows 1 to 3. So 3 columns go on the left, 1 on the right,
    // 2 rows at the top and 2 at the bottom. The stretch must drop the matching share of the 5 x 3
    // source (9 destination columns per 5 source columns, 7 rows per 3) rather than squeeze it
    // into the clip. Only the 15 clip pixels may change, and indices 7 and 13 keep the pattern in
    // every case.
    EXPECT_EQ(Stretch(GetParam(), Rect(-2, -1, 9, 7), Rect(1, 1, 5, 3), Rect(1, 1, 5, 3)),
              GetParam().expected);
}
// The same 24 combinations as the other stretch suites.
INSTANTIATE_TEST_SUITE_P(
    Stretch, SurfaceStretchClippedTest,
    testing::Values(Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x0000,
                            0x42AF, 0xA27D, 0x2A4E, 0x1229, 0x3BCA, 0x40D2, 0xBE69, 0x8410, 0x8410,
                            0xFFE0, 0xFFE0, 0x277B, 0x6B33, 0xA3AE, 0x8410, 0x8410, 0xFFE0, 0xFFE0,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x2985,
                            0x3AE9, 0x9A99, 0x428D, 0x1A25, 0x3BCA, 0x40D2, 0xB626, 0x6BA7, 0x92A9,
                            0xDCC0, 0xC4E6, 0x277B, 0x6B33, 0xA34B, 0x8204, 0x8285, 0xE4A3, 0xF463,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0xCF1A,
                            0x4BB2, 0xC35F, 0xA65F, 0x4D70, 0x3BCA, 0x40D2, 0xD74A, 0xAFFF, 0xFF7F,
                            0xFFE2, 0xFFFE, 0x277B, 0x6B33, 0xBC30, 0xFC55, 0xFF19, 0xFFF0, 0xFFEE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0xCF1A,
                            0x23AA, 0x9B5D, 0x9D3E, 0x4448, 0x3BCA, 0x40D2, 0xBE66, 0x5FF1, 0xFC39,
                            0xD602, 0x6E7E, 0x277B, 0x6B33, 0xA34C, 0xB906, 0xC3CA, 0xF550, 0xFC4E,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x0000,
                            0x26AF, 0x227D, 0x08CE, 0x10A9, 0x3BCA, 0x40D2, 0x3E69, 0x4210, 0x4210,
                            0x7FE0, 0x7FE0, 0x277B, 0x6B33, 0x272E, 0x4210, 0x4210, 0x7FE0, 0x7FE0,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x10A5,
                            0x1EE9, 0x1A99, 0x0CAD, 0x1C45, 0x3BCA, 0x40D2, 0x3A46, 0x39C7, 0x41A9,
                            0x7A00, 0x6206, 0x277B, 0x6B33, 0x230B, 0x3104, 0x35A5, 0x66A3, 0x7663,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x4F1A,
                            0x2BB2, 0x235F, 0x21BF, 0x48D0, 0x3BCA, 0x40D2, 0x46CA, 0x6FFF, 0x7FFF,
                            0x7FE2, 0x7FFE, 0x277B, 0x6B33, 0x2BB0, 0x4A55, 0x53F9, 0x7FF0, 0x7FEE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x4F1A,
                            0x17AA, 0x0F5D, 0x1D1E, 0x4428, 0x3BCA, 0x40D2, 0x3A46, 0x47F1, 0x6BD9,
                            0x7D42, 0x3DBE, 0x277B, 0x6B33, 0x1F2C, 0x20A6, 0x2B6A, 0x43F0, 0x7F8E,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x0000,
                            0x42AF, 0xA27D, 0x6247, 0x4A22, 0x3BCA, 0x40D2, 0xBE69, 0x8410, 0x8410,
                            0x07FF, 0x07FF, 0x277B, 0x6B33, 0xA3AE, 0x8410, 0x8410, 0x07FF, 0x07FF,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x2985,
                            0x12EE, 0x729D, 0x4A8C, 0x2A23, 0x3BCA, 0x40D2, 0xA628, 0x23B0, 0x4AB1,
                            0x1CD8, 0x04FE, 0x277B, 0x6B33, 0x934D, 0x3A0D, 0x3A8E, 0x1CBB, 0x2C7B,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0xCF1A,
                            0x4BB2, 0xC35F, 0xDE5F, 0x8569, 0x3BCA, 0x40D2, 0xD74A, 0xAFFF, 0xFF7F,
                            0x77FF, 0x0FFF, 0x277B, 0x6B33, 0xBC30, 0xFC55, 0xFF19, 0x97FF, 0xDFFF,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0xCF1A,
                            0x0BAD, 0x835F, 0x9D3E, 0x4448, 0x3BCA, 0x40D2, 0xB667, 0x37F6, 0xDC3E,
                            0x760E, 0x0E7F, 0x277B, 0x6B33, 0x9B4D, 0x910B, 0x9BCF, 0x955C, 0xDC5A,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x0000,
                            0x0C7B, 0x063D, 0x0227, 0x0025, 0x3BCA, 0x40D2, 0x0757, 0x0888, 0x0888,
                            0x0FF0, 0x0FF0, 0x277B, 0x6B33, 0x0B3C, 0x0888, 0x0888, 0x0FF0, 0x0FF0,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x0302,
                            0x0B89, 0x054B, 0x0516, 0x0114, 0x3BCA, 0x40D2, 0x0645, 0x0971, 0x0653,
                            0x0C90, 0x0EA3, 0x277B, 0x6B33, 0x0B2B, 0x0843, 0x0633, 0x0CA0, 0x0D93,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x0F1A,
                            0x0FAE, 0x075F, 0x0D3F, 0x044C, 0x3BCA, 0x40D2, 0x0868, 0x0FF8, 0x0BFF,
                            0x0FF2, 0x0FFE, 0x277B, 0x6B33, 0x0D4E, 0x0FCD, 0x0B8F, 0x0FF0, 0x0FFE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0DA3, 0x553C, 0x3C80, 0x0EBE, 0x7359, 0xE6C4, 0x84F7, 0xE5FF, 0x0F1A,
                            0x0CAA, 0x045D, 0x0D1E, 0x0428, 0x3BCA, 0x40D2, 0x0646, 0x0FF0, 0x0688,
                            0x09A2, 0x0FFE, 0x277B, 0x6B33, 0x0B2C, 0x0B55, 0x0619, 0x08F0, 0x0FEE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x3FF5E5FF, 0xFF000000, 0x40E408BF, 0x40916285, 0xC83B4A49,
                            0xC838364B, 0xF5C93BCA, 0x84B240D2, 0x20AFBF5D, 0xFF808080, 0xFF808080,
                            0xFFFFFF00, 0xFFFFFF00, 0xE8BF277B, 0x86586B33, 0x20F8A746, 0xFF808080,
                            0xFF808080, 0xFFFFFF00, 0xFFFFFF00, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x3FF5E5FF, 0x00002D05, 0x00E20898, 0x0089695A, 0x005B501B,
                            0x00562E1F, 0xF5C93BCA, 0x84B240D2, 0x00ACB346, 0x00984853, 0x00696C39,
                            0x00FA951C, 0x00D97F37, 0xE8BF277B, 0x86586B33, 0x00F79B2F, 0x00915C2E,
                            0x00915E20, 0x00F29C2D, 0x00D0AC2D, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x3FF5E5FF, 0x0002CF1A, 0x00FF0BEA, 0x00AD839D, 0x00DCC561,
                            0x00CF6C6B, 0xF5C93BCA, 0x84B240D2, 0x00C4D666, 0x00FFAFFF, 0x009BFFF8,
                            0x00FFFF82, 0x00FFFFFE, 0xE8BF277B, 0x86586B33, 0x00FFBB4C, 0x00FFFFC5,
                            0x00FFFF89, 0x00FFFFD0, 0x00FFFFCE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x3FF5E5FF, 0x0002CF1A, 0x00F40BB0, 0x00868363, 0x00D3A424,
                            0x00C64B2E, 0xF5C93BCA, 0x84B240D2, 0x00B0BC49, 0x00FF48FC, 0x004DEC84,
                            0x00FFA582, 0x00B73DFE, 0xE8BF277B, 0x86586B33, 0x00FFA12F, 0x00FFA151,
                            0x00FFAC15, 0x00FFC4D0, 0x008EFFCE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x3FF5E5FF, 0xFF000000, 0x40E408BF, 0x40916285, 0xC8704A14,
                            0xC86D3616, 0xF5C93BCA, 0x84B240D2, 0x20AFBF5D, 0xFF808080, 0xFF808080,
                            0xFF00FFFF, 0xFF00FFFF, 0xE8BF277B, 0x86586B33, 0x20F8A746, 0xFF808080,
                            0xFF808080, 0xFF00FFFF, 0xFF00FFFF, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x3FF5E5FF, 0x00002D05, 0x00BF08BA, 0x0067697C, 0x00605016,
                            0x005B2E1A, 0xF5C93BCA, 0x84B240D2, 0x009BB358, 0x00534898, 0x00246C7E,
                            0x003295E3, 0x00127FFE, 0xE8BF277B, 0x86586B33, 0x00E69B40, 0x004C5C73,
                            0x004C5E65, 0x002B9CF4, 0x0009ACF4, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x3FF5E5FF, 0x0002CF1A, 0x00FF0BEA, 0x00AD839D, 0x00FFC52C,
                            0x00FF6C36, 0xF5C93BCA, 0x84B240D2, 0x00C4D666, 0x00FFAFFF, 0x009BFFF8,
                            0x00E9FFFF, 0x0054FFFF, 0xE8BF277B, 0x86586B33, 0x00FFBB4C, 0x00FFFFC5,
                            0x00FFFF89, 0x00C6FFFF, 0x002BFFFF, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0xBF8B0DA3, 0x19DF553C, 0x9C6D3C80, 0x44590EBE, 0xD4517359, 0xBD7FE6C4,
                            0x754F84F7, 0x3FF5E5FF, 0x0002CF1A, 0x00E10BC3, 0x00738376, 0x00D4A423,
                            0x00C74B2D, 0xF5C93BCA, 0x84B240D2, 0x00A7BC52, 0x00FA48FF, 0x0027ECAA,
                            0x00E9A5E5, 0x00543DFF, 0xE8BF277B, 0x86586B33, 0x00FAA138, 0x00DCA177,
                            0x00DEAC3B, 0x00C6C4FF, 0x002BFFFF, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}}),
    GoldenName());

// Mirrored, clipping the destination's right edge takes away the source's left side; clear
// source pixels leave the surface as it was.
class SurfaceStretchMirrorTest : public GoldenTest
{
};
TEST_P(SurfaceStretchMirrorTest, WritesEachRowFromItsRightEnd)
{
    // The case's colour and mode go straight to the call. The expected words are compared only
    // after the whole drawing is read back.
    const Golden& c = GetParam();
    // Uses the same seed as the Stretch helper, so the background matches that of the other
    // stretch suites.
    const Raw drawn =
        DrawOnSurface(c, 8,
                      [&](Dudi::DDImage& image, MemoryImage& source)
                      {
                          // The destination (-2, 0, 8, 6) spans columns -2 to 5 and rows 0 to 5,
                          // and the clip (0, 0, 5, 4) keeps columns 0 to 4 and rows 0 to 3.
                          // Mirrored, the source's right end lands at the destination's left. So
                          // the two columns cut on the left remove part of the source's right
                          // side, and the one column cut on the right removes part of its left
                          // side. Here 6 columns spread over 8 and 4 rows over 6. Columns 5 and 6
                          // and all of row 4 keep the pattern in every golden.
                          image.StretchBltMirror(&source, Rect(-2, 0, 8, 6), Rect(0, 0, 6, 4),
                                                 Rect(0, 0, 5, 4), c.color, c.mode, false);
                      });
    // The whole 7 x 5 surface is compared, so a row written from the wrong end shows up as words
    // in mirrored positions.
    EXPECT_EQ(drawn, c.expected);
}
// The same 24 combinations, with the clipped, mirrored destination.
INSTANTIATE_TEST_SUITE_P(
    Stretch, SurfaceStretchMirrorTest,
    testing::Values(Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xFFFF, 0xFFFF, 0x95CD, 0xF79E, 0x1106, 0xE6C4, 0x84F7, 0xFFFF, 0xFFFF,
                            0x7D52, 0xF79E, 0x1106, 0x4428, 0x3BCA, 0x7095, 0xC4AC, 0x0000, 0xD378,
                            0x7AE7, 0x0CFE, 0x277B, 0x8A56, 0xB251, 0x0000, 0x9309, 0x7AE7, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0xC508, 0xD4ED, 0x7C63, 0xBD0D, 0x2126, 0xE6C4, 0x84F7, 0xF52E, 0xED6D,
                            0x63E9, 0xD44D, 0x2988, 0x4428, 0x3BCA, 0x6090, 0xBD06, 0x09A3, 0xD378,
                            0x7262, 0x0CFE, 0x277B, 0x8291, 0xAA8B, 0x1801, 0x9309, 0x7A25, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0xFFFF, 0xFFFF, 0xB7ED, 0xFFFF, 0x845F, 0xE6C4, 0x84F7, 0xFFFF, 0xFFFF,
                            0x8737, 0xFFFF, 0xAE1F, 0x4428, 0x3BCA, 0x80DA, 0xF64E, 0x2FF0, 0xD378,
                            0xEF69, 0x0CFE, 0x277B, 0xAB3B, 0xDB34, 0x8845, 0x9309, 0xFEB7, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kRgb565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x6F26, 0xB6BF, 0x6521, 0x67FF, 0x7379, 0xE6C4, 0x84F7, 0xFF7F, 0xFFFD,
                            0x344B, 0xDCBF, 0x9D3E, 0x4428, 0x3BCA, 0x58D2, 0xCE46, 0x2FF0, 0xD378,
                            0x9D02, 0x0CFE, 0x277B, 0x8333, 0xB32C, 0x8845, 0x9309, 0xBC50, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7FFF, 0x7FFF, 0x5A0D, 0x7BDE, 0x0886, 0xE6C4, 0x84F7, 0x7FFF, 0x7FFF,
                            0x4392, 0x7BDE, 0x0886, 0x4428, 0x3BCA, 0x5095, 0x45AC, 0x0000, 0xD378,
                            0x3D67, 0x0CFE, 0x277B, 0x6E56, 0x3251, 0x0000, 0x9309, 0x3D67, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x6228, 0x722D, 0x5123, 0x626D, 0x1CE6, 0xE6C4, 0x84F7, 0x764E, 0x728D,
                            0x3309, 0x5E8D, 0x0C68, 0x4428, 0x3BCA, 0x4C90, 0x41C6, 0x08C3, 0xD378,
                            0x48C2, 0x0CFE, 0x277B, 0x6E91, 0x2E8B, 0x0001, 0x9309, 0x3185, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7FFF, 0x7FFF, 0x7A4D, 0x7FFF, 0x7BDF, 0xE6C4, 0x84F7, 0x7FFF, 0x7FFF,
                            0x47F7, 0x7BFF, 0x259F, 0x4428, 0x3BCA, 0x60DA, 0x564E, 0x2FF0, 0xD378,
                            0x7DE9, 0x0CFE, 0x277B, 0x7F3B, 0x3B34, 0x0845, 0x9309, 0x4FF7, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb1555,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x3E66, 0x7DFF, 0x50C1, 0x3B5F, 0x7359, 0xE6C4, 0x84F7, 0x7EBF, 0x7FDD,
                            0x1FEB, 0x2FFF, 0x1D1E, 0x4428, 0x3BCA, 0x4CD2, 0x4246, 0x2FF0, 0xD378,
                            0x7CC2, 0x0CFE, 0x277B, 0x7733, 0x272C, 0x0845, 0x9309, 0x27F0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xFFFF, 0xFFFF, 0x85CF, 0xF79E, 0x3102, 0xE6C4, 0x84F7, 0xFFFF, 0xFFFF,
                            0x6D54, 0xF79E, 0x3102, 0x4428, 0x3BCA, 0x7095, 0xC4AC, 0x0000, 0xD378,
                            0x3AEF, 0x0CFE, 0x277B, 0x8A56, 0xB251, 0x0000, 0x9309, 0x3AEF, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x3D18, 0x4CFE, 0x3C6B, 0x3D1E, 0x2127, 0xE6C4, 0x84F7, 0x6D3F, 0x657D,
                            0x1BF1, 0x545D, 0x2988, 0x4428, 0x3BCA, 0x4094, 0x9D0B, 0x09A3, 0xD378,
                            0x226C, 0x0CFE, 0x277B, 0x6295, 0x8A8F, 0x1801, 0x9309, 0x2A2F, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0xFFFF, 0xFFFF, 0xA7EF, 0xFFFF, 0xA45B, 0xE6C4, 0x84F7, 0xFFFF, 0xFFFF,
                            0x7739, 0xFFFF, 0xCE1F, 0x4428, 0x3BCA, 0x80DA, 0xF64E, 0x2FF0, 0xD378,
                            0xAF71, 0x0CFE, 0x277B, 0xAB3B, 0xDB34, 0x8845, 0x9309, 0xCEBF, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kBgr565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x272F, 0x6EBF, 0x4525, 0x1FFF, 0x7379, 0xE6C4, 0x84F7, 0xFF7F, 0xE7FF,
                            0x144F, 0x94BF, 0x9D3E, 0x4428, 0x3BCA, 0x40D5, 0xB649, 0x2FF0, 0xD378,
                            0x7507, 0x0CFE, 0x277B, 0x6B36, 0x9B2F, 0x8845, 0x9309, 0x9455, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x0FFF, 0x0FFF, 0x0DB6, 0x0FFF, 0x0123, 0xE6C4, 0x84F7, 0x0FFF, 0x0FFF,
                            0x0CCB, 0x0FFF, 0x0123, 0x4428, 0x3BCA, 0x0495, 0x0838, 0x0000, 0xD378,
                            0x0753, 0x0CFE, 0x277B, 0x0C26, 0x0C1D, 0x0000, 0x9309, 0x0753, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x0E94, 0x0C76, 0x0C81, 0x0E96, 0x0122, 0xE6C4, 0x84F7, 0x0CA6, 0x0F75,
                            0x0C97, 0x0C86, 0x0313, 0x4428, 0x3BCA, 0x03A2, 0x0735, 0x0330, 0xD378,
                            0x0641, 0x0CFE, 0x277B, 0x0B23, 0x0B1A, 0x0101, 0x9309, 0x0650, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x0FFF, 0x0FFF, 0x0FF6, 0x0FFF, 0x047C, 0xE6C4, 0x84F7, 0x0FFF, 0x0FFF,
                            0x0FFF, 0x0FFF, 0x0E3F, 0x4428, 0x3BCA, 0x04D6, 0x0A4A, 0x0FF0, 0xD378,
                            0x0BD5, 0x0CFE, 0x277B, 0x0F37, 0x0F2F, 0x0845, 0x9309, 0x0AF3, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb4444,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x0FC4, 0x0A5D, 0x0E90, 0x0FDF, 0x0359, 0xE6C4, 0x84F7, 0x0AFF, 0x0F3B,
                            0x0DBA, 0x087E, 0x0D1E, 0x4428, 0x3BCA, 0x01D2, 0x0746, 0x0FF0, 0xD378,
                            0x0682, 0x0CFE, 0x277B, 0x0C33, 0x0C2C, 0x0845, 0x9309, 0x05D0, 0xDACE,
                            0x9A97, 0x7E66, 0x6DF3, 0x9860, 0xB894, 0x9326, 0x0530, 0xC1D3}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xFFFFFFFF, 0xFFFFFFFF, 0x80AE8EA8, 0xFFF0F0F0, 0xFF102030, 0xBD7FE6C4,
                            0x754F84F7, 0xFFFFFFFF, 0xFFFFFFFF, 0x80E575BD, 0xFFF0F0F0, 0xFF102030,
                            0x75C14428, 0xF5C93BCA, 0x40C530DD, 0x40BB8874, 0xFF000000, 0x051BD378,
                            0xFE805F40, 0x50540CFE, 0xE8BF277B, 0x40825066, 0x40F97461, 0xFF000000,
                            0x67D29309, 0xFE806040, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x00E57F61, 0x00F88F4A, 0x00A05B67, 0x00CE7863, 0x001E281F, 0xBD7FE6C4,
                            0x754F84F7, 0x00FCAE75, 0x00C7A943, 0x00E33D80, 0x00D3914E, 0x00393112,
                            0x75C14428, 0xF5C93BCA, 0x00C133B8, 0x00B59247, 0x00340A34, 0x051BD378,
                            0x0097482C, 0x50540CFE, 0xE8BF277B, 0x00785638, 0x00F87C32, 0x002D1D0F,
                            0x67D29309, 0x008F4F3D, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x00FFFFFF, 0x00FFFFFF, 0x00E5ACE8, 0x00FFFEFF, 0x00619389, 0xBD7FE6C4,
                            0x754F84F7, 0x00FFFFFF, 0x00FFFFFF, 0x00FF7BFF, 0x00FFFFFF, 0x00DEBD4E,
                            0x75C14428, 0xF5C93BCA, 0x00F240FF, 0x00E4B686, 0x00EE2FF0, 0x051BD378,
                            0x00FFD3C1, 0x50540CFE, 0xE8BF277B, 0x00986B73, 0x00FF9B6C, 0x00D08845,
                            0x67D29309, 0x00FFF2FF, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXrgb8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x00EE3EBB, 0x00FF8654, 0x009B518A, 0x00B63CD5, 0x0057795D, 0xBD7FE6C4,
                            0x754F84F7, 0x00FFFFFF, 0x0065FF32, 0x00FF20B4, 0x00CAB174, 0x00D4A322,
                            0x75C14428, 0xF5C93BCA, 0x00CB40D8, 0x00BDB64C, 0x00EE2FF0, 0x051BD378,
                            0x00FF8688, 0x50540CFE, 0xE8BF277B, 0x00716B39, 0x00FF9B32, 0x00D08845,
                            0x67D29309, 0x00F7A5D6, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0xFFFFFFFF, 0xFFFFFFFF, 0x809E8EB8, 0xFFF0F0F0, 0xFF302010, 0xBD7FE6C4,
                            0x754F84F7, 0xFFFFFFFF, 0xFFFFFFFF, 0x80D575CD, 0xFFF0F0F0, 0xFF302010,
                            0x75C14428, 0xF5C93BCA, 0x40C530DD, 0x40BB8874, 0xFF000000, 0x051BD378,
                            0xFE405F80, 0x50540CFE, 0xE8BF277B, 0x40825066, 0x40F97461, 0xFF000000,
                            0x67D29309, 0xFE406080, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x005C7FEA, 0x006E8FD4, 0x005B5BAB, 0x004D78E5, 0x001D281F, 0xBD7FE6C4,
                            0x754F84F7, 0x0073AEFF, 0x003EA9CC, 0x009E3DC5, 0x005191CF, 0x00383113,
                            0x75C14428, 0xF5C93BCA, 0x009E33DA, 0x0093926A, 0x00340A34, 0x051BD378,
                            0x00434880, 0x50540CFE, 0xE8BF277B, 0x0056565B, 0x00D67C55, 0x002D1D0F,
                            0x67D29309, 0x003B4F91, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x00FFFFFF, 0x00FFFFFF, 0x00D5ACF8, 0x00FFFEFF, 0x00819369, 0xBD7FE6C4,
                            0x754F84F7, 0x00FFFFFF, 0x00FFFFFF, 0x00FF7BFF, 0x00FFFFFF, 0x00FEBD2E,
                            0x75C14428, 0xF5C93BCA, 0x00F240FF, 0x00E4B686, 0x00EE2FF0, 0x051BD378,
                            0x00FFD3FF, 0x50540CFE, 0xE8BF277B, 0x00986B73, 0x00FF9B6C, 0x00D08845,
                            0x67D29309, 0x00FFF2FF, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}},
                    Golden{kXbgr8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x00A33EFF, 0x00F7869F, 0x007751AE, 0x00703CFF, 0x0055795F, 0xBD7FE6C4,
                            0x754F84F7, 0x00FFFFFF, 0x001AFF7D, 0x00E520D8, 0x0084B1BA, 0x00D2A324,
                            0x75C14428, 0xF5C93BCA, 0x00B840EB, 0x00AAB65F, 0x00EE2FF0, 0x051BD378,
                            0x00EF86B3, 0x50540CFE, 0xE8BF277B, 0x005E6B4C, 0x00FD9B45, 0x00D08845,
                            0x67D29309, 0x00CCA5FF, 0x662BDACE, 0xB3309A97, 0xAC277E66, 0x3E986DF3,
                            0x57E49860, 0x59F7B894, 0x72489326, 0x65A00530, 0xC5C0C1D3}}),
    GoldenName());

// Each parameter pairs a layout with a colour and mode. The expected surface is computed inside
// the test, not stored.
class SurfaceFilteredStretchTest : public testing::TestWithParam<surfacetest::LayoutColourMode>
{
};

// The filtered stretch is drawn band by band onto the surface: it must leave what blitting
// the whole stretched image does, here widened and shortened, cut by the clip on every
// side and tall enough for several bands.
TEST_P(SurfaceFilteredStretchTest, DrawsWhatBlittingTheWholeStretchedImageDraws)
{
    // The layout decides both the surface packing and the packing of the background pattern.
    const Layout& layout = std::get<0>(GetParam());
    // This colour and mode are used by the call under test and by the reference blit, and by
    // nothing else.
    const surfacetest::ColourMode& c = std::get<1>(GetParam());
    // The surface is 310 x 130 = 40300 pixels, and the background pattern below is sized from
    // these constants, so they must change together.
    constexpr int kWidth = 310;
    constexpr int kHeight = 130;
    // One rig serves both the surface under test and the expected surface, so both have the same
    // layout.
    SurfaceRig rig(layout.format);
    // A seed 5 background holds one word per surface pixel in the layout's own packing. It is also
    // where the expected surface starts, so both surfaces begin identical.
    const Raw background = Pattern(layout.format, kWidth * kHeight, 5);
    // These 8000 words are packed as 32-bit only to get varied colour channels. Their top byte is
    // replaced below, and the result is a source of 40 columns by 200 rows.
    const Raw colours = Pattern(platform::PixelFormat::Xrgb8888(), 40 * 200, 9);
    Words words;
    // Each source word is a chosen alpha placed over the pattern's low 24 bits. Multiples of 7 get
    // alpha 0, other multiples of 5 get 255, and the rest get i * 37 % 256. For example, i = 1
    // gives 37, i = 5 gives 255, i = 8 gives 296 % 256 = 40, and i = 35 gives 0 because the test
    // for 7 comes first. The shift binds tighter than the bitwise or, so the alpha lands in bits
    // 24 to 31.
    for (size_t i = 0; i < colours.size(); ++i)
        words.push_back(uint32_t(i % 7 == 0   ? 0
                                 : i % 5 == 0 ? 255
                                              : i * 37 % 256)
                            << 24 |
                        (colours[i] & 0xFFFFFF));
    MemoryImage source(nullptr);
    // With a width of 40, the 8000 words become a 40 x 200 source.
    imagetest::Fill(source, 40, words);
    // The destination (-5, -3, 320, 140) starts left of and above the surface and ends at column
    // 314 and row 136, past the right and bottom edges too.
    const Rect dest(-5, -3, 320, 140);
    // The source rectangle (3, 5, 30, 190) lies inside the 40 x 200 source. Its 30 columns become
    // 320, which widens it, and its 190 rows become 140, which shortens it.
    const Rect src(3, 5, 30, 190);
    // The clip (2, 1, 300, 125) covers columns 2 to 301 and rows 1 to 125. It lies inside the
    // destination on all four sides, so the clip cuts every edge of the stretch, not the surface.
    const Rect clip(2, 1, 300, 125);

    auto image = rig.Image(kWidth, kHeight, background);
    // This is the draw under test. It passes the case's tint and mode and false as the last
    // argument, where the nearest-pixel suites pass true.
    image->StretchBlt(&source, dest, src, clip, c.color, c.mode, false);

    // Because the clip lies inside the destination, shown is the clip itself, (2, 1, 300, 125):
    // the part of the stretch that reaches the surface.
    const Rect shown = clip.Intersection(dest);
    MemoryImage stretched(nullptr);
    // This 300 x 125 memory image holds only the shown part, so its pixel (0, 0) corresponds to
    // surface pixel (2, 1).
    stretched.Create(shown.mWidth, shown.mHeight);
    // The destination is shifted by dest minus shown, (-7, -4), so each source pixel lands where
    // it would relative to shown, and the clip is the whole temporary image. It is drawn in white
    // and normal mode so that the case's tint and mode are applied only once, by the blit below.
    stretched.StretchBlt(
        &source, Rect(dest.mX - shown.mX, dest.mY - shown.mY, dest.mWidth, dest.mHeight), src,
        Rect(0, 0, shown.mWidth, shown.mHeight), Color::White, DRAWMODE_NORMAL, false);
    // A second surface starts from the same background.
    auto expected = rig.Image(kWidth, kHeight, background);
    // The stretched image is blitted at (2, 1) with the case's colour and mode. This two-step
    // result is the reference that the direct stretch must match word for word.
    expected->Blt(&stretched, shown.mX, shown.mY, Rect(0, 0, shown.mWidth, shown.mHeight), c.color,
                  c.mode);

    // Both surfaces are read back in their own layout, so equality is exact at all 40300 pixels.
    // That includes the pixels outside the clip, which must stay background in both.
    const Raw drawn = SurfaceRig::Read(*image);
    EXPECT_EQ(drawn, SurfaceRig::Read(*expected));
    // Rules out the two sides being equal only because nothing was drawn.
    EXPECT_NE(drawn, background);
}

// Every layout from AllLayouts is tried against four colour and mode pairs: white and a tint in
// each mode.
INSTANTIATE_TEST_SUITE_P(
    Filtered, SurfaceFilteredStretchTest,
    testing::Combine(
        testing::ValuesIn(surfacetest::AllLayouts()),
        testing::Values(surfacetest::ColourMode{Color::White, DRAWMODE_NORMAL},
                        surfacetest::ColourMode{Color(255, 160, 80, 200), DRAWMODE_NORMAL},
                        surfacetest::ColourMode{Color::White, DRAWMODE_ADDITIVE},
                        surfacetest::ColourMode{Color(200, 100, 50, 128), DRAWMODE_ADDITIVE})),
    surfacetest::LayoutColourModeName());

// The only parameter is a layout. The test walks through its own sources and clips.
class SurfaceSameSizeStretchTest : public testing::TestWithParam<Layout>
{
};

// A stretch to the image's own size, whole or cut by the clip on every side, draws what a
// blit of the same source pixels draws, for sources with partial alpha, with clear pixels
// only, and opaque.
TEST_P(SurfaceSameSizeStretchTest, DrawsWhatABlitOfTheSamePixelsDraws)
{
    const Layout& layout = GetParam();
    // One rig makes both the stretched surface and the reference surface, so they share a layout.
    SurfaceRig rig(layout.format);
    // A 9 x 7 = 63 word background from seed 3, drawn fresh for each surface.
    const Raw background = Pattern(layout.format, 9 * 7, 3);
    // Three variants of the same 6 x 4 words: as given, keyed to all-or-nothing alpha, and opaque.
    Words keyed = kSource;
    Words opaque = kSource;
    // A word whose alpha is below 128 becomes 0 in full, and every other word gets alpha 255. So
    // 0x40FF00FF becomes 0, and 0x80F0E0D0, whose alpha is exactly 128, becomes 0xFFF0E0D0. The
    // shift is applied before the comparison.
    for (uint32_t& word : keyed)
        word = word >> 24 < 128 ? 0 : word | 0xFF000000u;
    // Keeps every colour and forces alpha 255, so the clear 0x00000000 becomes opaque black,
    // 0xFF000000.
    for (uint32_t& word : opaque)
        word |= 0xFF000000u;
    // Three sources times two clips make six drawings, each on new surfaces, so no drawing can
    // leak into the next.
    for (const Words& words : {kSource, keyed, opaque})
        for (const Rect& clip : {Rect(0, 0, 9, 7), Rect(3, 2, 3, 2)})
        {
            MemoryImage source(nullptr);
            // A new source for each drawing, from the current words, 6 to a row as before.
            imagetest::Fill(source, 6, words);
            auto stretched = rig.Image(9, 7, background);
            // The destination (2, 1, 6, 4) is the same size as the source rectangle (0, 0, 6, 4),
            // so the stretch is one to one. It passes true as the last argument.
            stretched->StretchBlt(&source, Rect(2, 1, 6, 4), Rect(0, 0, 6, 4), clip, Color::White,
                                  DRAWMODE_NORMAL, true);
            // For the whole clip, shown is (2, 1, 6, 4) itself. For clip (3, 2, 3, 2), which lies
            // inside the destination on every side, shown is (3, 2, 3, 2).
            const Rect shown = clip.Intersection(Rect(2, 1, 6, 4));
            auto blitted = rig.Image(9, 7, background);
            // The reference is a plain blit of the same pixels. Its source rectangle is shown
            // moved back by the destination's (2, 1): (1, 1, 3, 2) for the small clip and (0, 0,
            // 6, 4) for the whole one.
            blitted->Blt(&source, shown.mX, shown.mY,
                         Rect(shown.mX - 2, shown.mY - 1, shown.mWidth, shown.mHeight),
                         Color::White, DRAWMODE_NORMAL);
            const Raw drawn = SurfaceRig::Read(*stretched);
            // The message names only the clip's origin; which of the three sources was in use is
            // not reported.
            EXPECT_EQ(drawn, SurfaceRig::Read(*blitted)) << "clip " << clip.mX << ", " << clip.mY;
            // Rules out the equality holding only because neither call changed the surface.
            EXPECT_NE(drawn, background);
        }
}

// Each case is named by the layout's name alone, since the layout is the only parameter.
INSTANTIATE_TEST_SUITE_P(Stretch, SurfaceSameSizeStretchTest,
                         testing::ValuesIn(surfacetest::AllLayouts()),
                         [](const testing::TestParamInfo<Layout>& info)
                         { return std::string(info.param.name); });

TEST(SurfaceStretch, ASurfaceSourceIsStretchedByTheSurfaceBlitWithItsKey)
{
    // One 16-bit layout and one 32-bit layout.
    for (const Layout& layout : {kRgb565, kXrgb8888})
    {
        SurfaceRig rig(layout.format);
        // Built on the rig's display, so the source is a surface image like the destination, not a
        // memory image.
        Dudi::DDImage source(&rig.Display());
        // A 3 x 1 source: opaque, fully clear, opaque.
        imagetest::Fill(source, 3, {0xFF102030, 0x00000000, 0xFFF0E0D0});
        // A 6 x 1 surface with every word set to 0x1234, a value that is not among the packed
        // source colours in the expectation below.
        auto image = rig.Image(6, 1, Raw(6, 0x1234));
        // Three columns are doubled into six, so each source pixel fills two destination pixels.
        // The clear middle pixel must leave both of its pixels at 0x1234.
        image->StretchBlt(&source, Rect(0, 0, 6, 1), Rect(0, 0, 3, 1), Rect(0, 0, 6, 1),
                          Color::White, DRAWMODE_NORMAL, true);
        // The source must still hold its surface after the call.
        EXPECT_NE(source.mSurface, nullptr);
        // Pack puts an ARGB word into the layout's own pixel packing, the form in which Read
        // returns surface words.
        const uint32_t first = layout.format.Pack(0xFF102030);
        const uint32_t last = layout.format.Pack(0xFFF0E0D0);
        // Names the layout on failure, since both layouts run in one test.
        EXPECT_EQ(SurfaceRig::Read(*image), (Raw{first, first, 0x1234, 0x1234, last, last}))
            << layout.name;
    }
}

// Draws a rotated blit onto a surface image.
Raw Rotate(const Golden& c, const Rect& src, float x, float y, const Rect& clip, double angle,
           float centreX, float centreY)
{
    // Seed 6 fixes the background under the float-position and rotated suites. The call takes the
    // position, source rectangle, clip, colour, mode, then the angle and the centre of turning.
    return DrawOnSurface(
        c, 6,
        [&](Dudi::DDImage& image, MemoryImage& source)
        { image.BltRotated(&source, x, y, src, clip, c.color, c.mode, angle, centreX, centreY); });
}

// At a fractional position each pixel mixes two columns and two rows of the source; only
// pixels whose 2 x 2 neighbourhood lies inside the source rectangle are drawn.
class SurfaceFloatBlitTest : public GoldenTest
{
};
TEST_P(SurfaceFloatBlitTest, FiltersBetweenNeighbouringPixels)
{
    const Golden& c = GetParam();
    // The blit goes to position (1.5, 0.25) with source (1, 1, 4, 3). Its 4 columns give 3
    // neighbouring pairs and its 3 rows give 2, so 3 x 2 = 6 pixels are drawn, at columns 2 to 4
    // of rows 1 and 2. In the goldens, those six words (indices 9 to 11 and 16 to 18) are the only
    // ones that vary between cases.
    const Raw drawn = DrawOnSurface(
        c, 6,
        [&](Dudi::DDImage& image, MemoryImage& source)
        { image.BltF(&source, 1.5f, 0.25f, Rect(1, 1, 4, 3), Rect(0, 0, 7, 5), c.color, c.mode); });
    EXPECT_EQ(drawn, c.expected);
}
// The same 24 combinations, listed under the Rotate prefix.
INSTANTIATE_TEST_SUITE_P(
    Rotate, SurfaceFloatBlitTest,
    testing::Values(Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x5C89, 0x51D1, 0x9527, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xDF1A, 0xBEB9,
                            0x7BD1, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x6CE5, 0x48EC, 0x73E3, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xD4E8, 0xA50B,
                            0x7A89, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xAFED, 0x69BC, 0x9FED, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xFFFF, 0xE7FF,
                            0xFE7F, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9FA8, 0x4855, 0x4E47, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xFF2A, 0x7773,
                            0xBB95, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x1A29, 0x34F1, 0x4A67, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x6B7A, 0x6739,
                            0x39F1, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x1645, 0x306C, 0x3D63, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x5E28, 0x5A2B,
                            0x31A9, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x23ED, 0x4CDC, 0x5B8D, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x7FFF, 0x7FFF,
                            0x47FF, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x1B88, 0x3C35, 0x31C7, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x628A, 0x56F3,
                            0x2735, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x74A7, 0x51D1, 0x3D32, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xDF1A, 0xC6D9,
                            0x8BCF, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x5CE7, 0x20F1, 0x0BF0, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x6CF5, 0x3D18,
                            0x4290, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xBFEB, 0x69BC, 0x47F8, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xFFFF, 0xE7FF,
                            0xFE7F, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x97A9, 0x3058, 0x164E, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xCF31, 0x4779,
                            0x9B99, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x0556, 0x0436, 0x0993, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0DCD, 0x0CCB,
                            0x0778, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x0554, 0x0312, 0x0852, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0D65, 0x0B72,
                            0x0573, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x089A, 0x0338, 0x0DE9, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0FBF, 0x0FFB,
                            0x08FB, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x0788, 0x0115, 0x0877, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0F29, 0x0A92,
                            0x04F4, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00657170, 0x00524F4A, 0x00AE954C,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00D6E2CD, 0x00DBC3CD,
                            0x007B8096, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x006C6C5B, 0x0046371A, 0x00AE4D31,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00BF9E33, 0x00D56D55,
                            0x006E6063, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00AFC1B8, 0x00666955, 0x00FFA7A4,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00FFFFD3, 0x00FFEFFF,
                            0x00BFFFFF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00999F8C, 0x003F3B1B, 0x00EA316D,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00C0E51B, 0x00FF5A83,
                            0x0077A9FF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00717063, 0x00514F4A, 0x005695A4,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00DAE1C9, 0x00DAC3CC,
                            0x008B8086, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x005C6C6B, 0x0024373C, 0x00494D96,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00559E9D, 0x00726DB8,
                            0x0034609D, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00BBC1AC, 0x00666955, 0x00EDA7FC,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00FFFFCF, 0x00FFEFFF,
                            0x00CFFFFF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x008F9F96, 0x002C3B2E, 0x00B631A1,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0085E556, 0x00D65AB9,
                            0x0056A9FF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}}),
    GoldenName());

// At a whole position the first source column is dropped and an opaque white pixel weighs
// 254: it comes out 253, 254 or 255 by what lay under it.
class SurfaceWholeBlitTest : public GoldenTest
{
};
TEST_P(SurfaceWholeBlitTest, DropsTheFirstColumnAndWeighsExactPixels254)
{
    // With angle 0 and the centre at the origin, the 6 x 4 source goes to the whole position (1,
    // 1), from where it would reach column 6 and row 4. Row 0 and row 4 keep the pattern in every
    // golden, as does index 8, row 1 column 1.
    EXPECT_EQ(Rotate(GetParam(), Rect(0, 0, 6, 4), 1, 1, Rect(0, 0, 7, 5), 0.0, 0, 0),
              GetParam().expected);
}
// The same 24 combinations.
INSTANTIATE_TEST_SUITE_P(
    Rotate, SurfaceWholeBlitTest,
    testing::Values(Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xEF7D, 0x8B76, 0xFFFF, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x0000,
                            0xA236, 0x1AAE, 0x8BA9, 0x3CC8, 0xD4ED, 0x42AC, 0xCB32, 0x7BEF, 0xFFE0,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xDD48, 0x71AF, 0xC508, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x0963,
                            0xA251, 0x330E, 0x8BA9, 0x3CC8, 0xD4ED, 0x41C6, 0xCAD0, 0x8349, 0xF562,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xFFFF, 0x9B5F, 0xFFFF, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x3671,
                            0xC2FA, 0x6FBF, 0x8BA9, 0x3CC8, 0xD4ED, 0x953C, 0xE374, 0xFFFF, 0xFFEC,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xEFEA, 0x58B6, 0x76EA, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x3671,
                            0xA2F4, 0x6EBF, 0x8BA9, 0x3CC8, 0xD4ED, 0x7332, 0xDAD2, 0xCF3F, 0xFFEC,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x77BD, 0x51B6, 0x7FFF, 0x0EC9, 0xFDE4, 0x6D6A, 0xF324, 0x3E08, 0x0000,
                            0x2A36, 0x192E, 0x8BA9, 0x3CC8, 0xD4ED, 0x214C, 0x52B2, 0x3DEF, 0x7FE0,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x6288, 0x48CF, 0x6628, 0x0EC9, 0xFDE4, 0x6D6A, 0xF324, 0x3E08, 0x0883,
                            0x2651, 0x2D2E, 0x8BA9, 0x3CC8, 0xD4ED, 0x2926, 0x5290, 0x3969, 0x7A82,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x7FFF, 0x659F, 0x7FFF, 0x0EC9, 0xFDE4, 0x6D6A, 0xF324, 0x3E08, 0x3671,
                            0x2AFA, 0x6F1F, 0x8BA9, 0x3CC8, 0xD4ED, 0x77DC, 0x5AF4, 0x5FFF, 0x7FEC,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x43EA, 0x4456, 0x462A, 0x0EC9, 0xFDE4, 0x6D6A, 0xF324, 0x3E08, 0x3671,
                            0x1AF4, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x66D2, 0x56B2, 0x3ABF, 0x7FCC,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xEF7D, 0x7B78, 0xFFFF, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x0000,
                            0xA236, 0x52A7, 0x8BA9, 0x3CC8, 0xD4ED, 0x62A8, 0xCB32, 0x7BEF, 0x07FF,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x5D58, 0x31B7, 0x3D19, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x0963,
                            0x7A56, 0x3B0D, 0x8BA9, 0x3CC8, 0xD4ED, 0x29C9, 0xBAD2, 0x3B52, 0x357A,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xFFFF, 0x8B5F, 0xFFFF, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x3671,
                            0xC2FA, 0xA7BF, 0x8BA9, 0x3CC8, 0xD4ED, 0xB538, 0xE374, 0xFFFF, 0xEFFF,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0xA7F3, 0x38BA, 0x2EF3, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x3671,
                            0x92F6, 0x6EBF, 0x8BA9, 0x3CC8, 0xD4ED, 0x6334, 0xD2D3, 0xAF3F, 0xEFF8,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x0EEE, 0x0768, 0x0FFF, 0x0EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0E08, 0x0000,
                            0x04B6, 0x0347, 0x8BA9, 0x3CC8, 0xD4ED, 0x0456, 0x02A2, 0x0777, 0x0FF0,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x0C84, 0x0534, 0x0D84, 0x0EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0E08, 0x0110,
                            0x04C3, 0x0546, 0x8BA9, 0x3CC8, 0xD4ED, 0x0541, 0x0291, 0x0744, 0x0F72,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x0FFF, 0x066A, 0x0FFF, 0x0EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0E08, 0x0671,
                            0x04F6, 0x0EAF, 0x8BA9, 0x3CC8, 0xD4ED, 0x0DF6, 0x02B2, 0x0CDF, 0x0FEC,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x0CA9, 0x0225, 0x0A88, 0x0EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0E08, 0x0671,
                            0x03F4, 0x0E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x0BB1, 0x02B2, 0x088E, 0x0F2C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00EFEFEF, 0x008A8771, 0x00FEFDFD,
                            0x00828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0072BE08, 0x00010000,
                            0x00756EF6, 0x00464066, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x00455566,
                            0x0064D7BB, 0x007F807F, 0x00FDFE00, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00D89658, 0x00735325, 0x00EC8055,
                            0x00828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0072BE08, 0x002C0C19,
                            0x006B76D4, 0x006E3E4E, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x00633D40,
                            0x005ECDA8, 0x006C633B, 0x00DBB202, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00FFFFFF, 0x009C9E7B, 0x00FFFFFF,
                            0x00828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0072BE08, 0x00C43671,
                            0x008692FF, 0x00FF95E0, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x00FFADFF,
                            0x006CEFCF, 0x00A9FFFC, 0x00FFFF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00E7C59F, 0x0054451F, 0x00FF467F,
                            0x00828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0072BE08, 0x00C43671,
                            0x006192FA, 0x00FF75A5, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x00EA6ABA,
                            0x005AD7B4, 0x005CBE8A, 0x00C5FF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00EFEFEF, 0x007A8781, 0x00FEFDFD,
                            0x00828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0072BE08, 0x00010000,
                            0x00756EF5, 0x007A4030, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x00665444,
                            0x0063D6BA, 0x007F807F, 0x0000FEFD, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x005996D7, 0x00305368, 0x006580DC,
                            0x00828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0072BE08, 0x002C0C19,
                            0x004A76F5, 0x00743E48, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x00473D5C,
                            0x004ECDB8, 0x0028637F, 0x0016B2C7, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00FFFFFF, 0x008C9E8B, 0x00FFFFFF,
                            0x00828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0072BE08, 0x00C43671,
                            0x008692FF, 0x00FF95AB, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x00FFADF3,
                            0x006CEFCF, 0x00A9FFFC, 0x0063FFFF, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x00A2C5E4, 0x00304543, 0x00C846C9,
                            0x00828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0072BE08, 0x00C43671,
                            0x004F92FF, 0x00FF75A4, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x00D96ACB,
                            0x0051D7BD, 0x0037BEAF, 0x0063FF6E, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}}),
    GoldenName());

// Turned by 30 degrees about the source's middle, cut by every edge of the surface.
class SurfaceTurnedBlitTest : public GoldenTest
{
};
TEST_P(SurfaceTurnedBlitTest, MapsEachPixelBackIntoTheSource)
{
    // std::acos(-1.0) is pi, so the angle is pi / 6. The centre (3, 2) is the middle of the 6 x 4
    // source, and the position (0.5, 0.5) is fractional. The clip is the whole surface, so only
    // the surface edges cut the drawing.
    EXPECT_EQ(Rotate(GetParam(), Rect(0, 0, 6, 4), 0.5f, 0.5f, Rect(0, 0, 7, 5),
                     std::acos(-1.0) / 6, 3, 2),
              GetParam().expected);
}
// The same 24 combinations.
INSTANTIATE_TEST_SUITE_P(
    Rotate, SurfaceTurnedBlitTest,
    testing::Values(Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x0A0C, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x2163, 0x53EF,
                            0xBDA6, 0x6E9F, 0x8BA9, 0x3CC8, 0xA38A, 0x426C, 0xC414, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x0A84, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x4A22, 0x4C4C,
                            0xB366, 0x6E9F, 0x8BA9, 0x3CC8, 0xAB87, 0x4A0A, 0xC30D, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x1651, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xC689, 0x6F58,
                            0xFFF8, 0x6E9F, 0x8BA9, 0x3CC8, 0xFE10, 0x73D5, 0xFD5C, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x1588, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x4E91,
                            0xD3F4, 0x6E9F, 0x8BA9, 0x3CC8, 0xED0D, 0x62D1, 0xF333, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x04CC, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0C83, 0x398F,
                            0x5AE6, 0x6E9F, 0x8BA9, 0x3CC8, 0x450A, 0x35CC, 0x56B4, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x08C4, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x18C2, 0x35AC,
                            0x4A06, 0x6E9F, 0x8BA9, 0x3CC8, 0x48C7, 0x3DCA, 0x524D, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x15D1, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x4229, 0x52D8,
                            0x67F8, 0x6E9F, 0x8BA9, 0x3CC8, 0x7170, 0x6735, 0x7BFC, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x1568, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x3E08, 0x4271,
                            0x3374, 0x6E9F, 0x8BA9, 0x3CC8, 0x60ED, 0x5EB1, 0x62F3, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x5A22, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x2963, 0x5410,
                            0x35B7, 0x6E9F, 0x8BA9, 0x3CC8, 0x838E, 0x4A6B, 0xC414, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x1283, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x3A24, 0x2C50,
                            0x3376, 0x6E9F, 0x8BA9, 0x3CC8, 0x7B8D, 0x3A0C, 0x9313, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x6647, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xC689, 0x6F58,
                            0xB7FF, 0x6E9F, 0x8BA9, 0x3CC8, 0xEE14, 0x7BD4, 0xFD5C, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x1D87, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x3694,
                            0x93FC, 0x6E9F, 0x8BA9, 0x3CC8, 0xD510, 0x5AD2, 0xDB36, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x0136, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0212, 0x0654,
                            0x0BC2, 0x6E9F, 0x8BA9, 0x3CC8, 0x0588, 0x0662, 0x06A6, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x0133, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0502, 0x0651,
                            0x0891, 0x6E9F, 0x8BA9, 0x3CC8, 0x0597, 0x0670, 0x0582, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x057B, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0E08, 0x0984,
                            0x0CF5, 0x6E9F, 0x8BA9, 0x3CC8, 0x07FE, 0x0BC2, 0x06F6, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3015, 0x0567, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0x0E08, 0x0771,
                            0x06F4, 0x6E9F, 0x8BA9, 0x3CC8, 0x05ED, 0x0AB1, 0x03B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0xAD263015, 0x00302576,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00252E14, 0x00A33B7B,
                            0x00B8BE3F, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0x00758F93, 0x0080517F,
                            0x0083C5B5, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0xAD263015, 0x004C183F,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00354706, 0x00A93053,
                            0x009F8150, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0x00719395, 0x00914670,
                            0x0077AE84, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0xAD263015, 0x00B935C5,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0087D21A, 0x00FF56B4,
                            0x00FBFFFF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0x00A8FCFF, 0x00F181DE,
                            0x00A9FFFF, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0xAD263015, 0x00B31B70,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x007AC209, 0x00DE3C77,
                            0x008EB4F8, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0x007EDCF0, 0x00DD61B5,
                            0x0072E3BA, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0xAD263015, 0x00842520,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00222E17, 0x00A23A7A,
                            0x0031BEC6, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0x00508FB7, 0x008C5072,
                            0x0083C5B5, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0xAD263015, 0x005B1830,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x00294712, 0x00853077,
                            0x001F81D0, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0x004393C3, 0x0082467F,
                            0x0047AEB4, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0xAD263015, 0x00FF3570,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0084D21D, 0x00FF56B4,
                            0x0074FFFF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0x0083FCFF, 0x00FD81D2,
                            0x00A9FFFF, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0xAD263015, 0x00B91B6A,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x0073C210, 0x00CA3C8B,
                            0x004DB4FF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0x0067DCFF, 0x00D461BE,
                            0x0057E3D5, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}}),
    GoldenName());

// Turned back by two radians, cut by a clip that leaves out the surface's first column.
class SurfaceTurnedBackBlitTest : public GoldenTest
{
};
TEST_P(SurfaceTurnedBackBlitTest, MapsEachPixelBackIntoTheSource)
{
    // The source (1, 0, 5, 4) leaves out the source's first column, and the centre (2.5, 1.5) is
    // the middle of that 5 x 4 rectangle. The negative angle turns the opposite way from the 30
    // degree case. Column 0 (indices 0, 7, 14, 21 and 28) keeps the pattern in every golden.
    EXPECT_EQ(Rotate(GetParam(), Rect(1, 0, 5, 4), 1.0f, 0.5f, Rect(1, 0, 6, 5), -2.0, 2.5f, 1.5f),
              GetParam().expected);
}
// The same 24 combinations.
INSTANTIATE_TEST_SUITE_P(
    Rotate, SurfaceTurnedBackBlitTest,
    testing::Values(Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x9494, 0x2B07, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0xCE84,
                            0x8213, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x7A2B, 0x2B44, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0xACA5,
                            0x8A2E, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0xBC7F, 0x362B, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0xF7F4,
                            0xBB5B, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kRgb565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x68F6, 0x1D87, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x7FB1,
                            0xA2F4, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x4E54, 0x1CE7, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x6744,
                            0x21D3, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x450B, 0x18C4, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x5E05,
                            0x1E0E, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x763F, 0x25AB, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x7FF4,
                            0x271B, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb1555,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x4C76, 0x1967, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x5B11,
                            0x1AF4, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x9495, 0x2B07, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x26B9,
                            0x9231, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x3234, 0x1347, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x14B8,
                            0x6A32, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0xBC7F, 0x362B, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x4FFF,
                            0xCB59, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kBgr565,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x38FC, 0x1588, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x37BA,
                            0x92F6, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x0999, 0x0434, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x0CD2,
                            0x0496, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x0643, 0x0433, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x0B70,
                            0x03A2, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x089D, 0x0668, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x0FF2,
                            0x04F7, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb4444,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x7186, 0x2ED6, 0xF591, 0x93A7, 0xEE04, 0x3F34, 0x1397, 0xAA56, 0x60F9,
                            0x9788, 0x0325, 0x0567, 0x8EC9, 0xFDE4, 0x6D6A, 0xF324, 0xBE08, 0x0A91,
                            0x03F4, 0x6E9F, 0x8BA9, 0x3CC8, 0xD4ED, 0x5AB1, 0xD2B2, 0xA67E, 0xEF0C,
                            0xFEED, 0x0D03, 0x026F, 0x7712, 0x6693, 0x16AC, 0x665E, 0x5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0x00969793, 0x00742856,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x5372BE08, 0x00D4D128,
                            0x005F65CD, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0x007C562A, 0x00811A41,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x5372BE08, 0x00D17223,
                            0x00596AB3, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0x00B5BFA4, 0x00DB3392,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x5372BE08, 0x00FFFF95,
                            0x007DA3FF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXrgb8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0x005E4C23, 0x00C11B6B,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x5372BE08, 0x00FF5E74,
                            0x005D95FA, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0x00959793, 0x00742756,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x5372BE08, 0x002AD1D2,
                            0x006A65C1, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 160, 80, 200),
                           DRAWMODE_NORMAL,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0x00305676, 0x00691A59,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x5372BE08, 0x003872BC,
                            0x00406ACC, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(255, 255, 255, 255),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0x00B5BFA4, 0x00DB3392,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x5372BE08, 0x00E8FFFF,
                            0x0089A3FF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}},
                    Golden{kXbgr8888,
                           Color(200, 100, 50, 128),
                           DRAWMODE_ADDITIVE,
                           {0x15117186, 0x5F142ED6, 0x831EF591, 0xE83393A7, 0xD2A0EE04, 0x23613F34,
                            0x94701397, 0x5655AA56, 0x80FC60F9, 0x908B9788, 0x00344C4D, 0x00B41B78,
                            0xAE828EC9, 0x1421FDE4, 0x58306D6A, 0xE63DF324, 0x5372BE08, 0x00C75EC1,
                            0x004F95FF, 0x45FF6E9F, 0xADB78BA9, 0xC4923CC8, 0xE264D4ED, 0x67D05AB1,
                            0xFC4FD2B2, 0xC52BA67E, 0x8D63EF0C, 0xE0C0FEED, 0x1CB90D03, 0x9E37026F,
                            0xB1217712, 0x67AC6693, 0x84B016AC, 0x4ADF665E, 0x648A5FD4}}),
    GoldenName());

// Wider drawings pinned by a digest of the surface pixels, so that rows long enough for the
// routines' several-pixels-at-once loops and their tails are covered, white and tinted, on
// the 32-bit layouts, the packed 16-bit one and one no fast path knows.
struct SurfaceDigest
{
    // The prefix of the test name. Several cases share it and are told apart by layout, colour and
    // mode.
    const char* name;
    // The drawing routine under test. It receives the surface, the 45 x 31 source, and this case's
    // colour and mode.
    void (*draw)(Dudi::DDImage& image, MemoryImage& source, const Color& color, int mode);
    // The layout of the surface. The source is the same memory image in every case.
    Layout layout;
    Color color;
    // The draw mode as a plain int, compared with DRAWMODE_NORMAL when the name is built.
    int mode;
    // The expected imagetest::Digest of the read-back surface words. A mismatch reports only the
    // two digests, not which pixel moved.
    uint64_t digest;
};

struct SurfaceDigestName
{
    std::string operator()(const testing::TestParamInfo<SurfaceDigest>& info) const
    {
        const SurfaceDigest& c = info.param;
        // Joins the prefix, the layout name, White or Tinted, and Normal or Additive, as in
        // FloatBlit, then the layout's name, then TintedNormal. Every colour other than white is
        // called Tinted and every mode other than normal Additive. So two cases differing only in
        // which tint they use would get the same name, which the test framework does not accept.
        return std::string(c.name) + c.layout.name + (c.color.IsWhite() ? "White" : "Tinted") +
               (c.mode == DRAWMODE_NORMAL ? "Normal" : "Additive");
    }
};

// A 45 x 31 source of every alpha class, drawn onto a patterned 96 x 40 surface by draw.
template <typename Draw>
uint64_t DigestOnSurface(const Layout& layout, Draw draw)
{
    SurfaceRig rig(layout.format);
    // A 96 x 40 surface from seed 17, one pattern word per pixel.
    auto image = rig.Image(96, 40, Pattern(layout.format, 96 * 40, 17));
    MemoryImage source(nullptr);
    // surfacetest::Argb builds the 45 * 31 = 1395 words from the eight listed values, and Fill
    // lays them out 45 to a row.
    imagetest::Fill(source, 45, surfacetest::Argb(45 * 31, {255, 0, 128, 255, 30, 255, 0, 254}));
    draw(*image, source);
    // The whole read-back surface is reduced to one 64-bit value, so each case pins all 96 * 40 =
    // 3840 pixels, background included.
    return imagetest::Digest(SurfaceRig::Read(*image));
}

// The float-position blits at fractions across and down, and the nearest-pixel stretches
// enlarging and reducing.
void FloatBlits(Dudi::DDImage& image, MemoryImage& source, const Color& color, int mode)
{
    // The clip is the whole 96 x 40 surface, so only the surface edges cut here.
    const Rect clip(0, 0, 96, 40);
    // Fractional in both directions: the whole source starts at (3.25, 2.75) and ends near column
    // 48 and row 34.
    image.BltF(&source, 3.25f, 2.75f, Rect(0, 0, 45, 31), clip, color, mode);
    // At y = -3.125, the top rows of the (2, 1, 40, 30) rectangle fall above the surface and are
    // cut. Across, 50.5 + 40 = 90.5 stays inside the 96 columns.
    image.BltF(&source, 50.5f, -3.125f, Rect(2, 1, 40, 30), clip, color, mode);
    // A whole column, 17, and a half row, 9.5. Since 9.5 + 31 = 40.5 passes the bottom edge, this
    // blit is cut there. It also overlaps both earlier blits, so it blends over pixels already
    // drawn in this call.
    image.BltF(&source, 17.0f, 9.5f, Rect(0, 0, 45, 31), clip, color, mode);
}
void NearestStretches(Dudi::DDImage& image, MemoryImage& source, const Color& color, int mode)
{
    // The clip sits one pixel in from every edge: columns 1 to 94, rows 1 to 38.
    const Rect clip(1, 1, 94, 38);
    // The 45 x 31 source is enlarged to 90 x 37, twice across and 37 / 31 down. Starting at column
    // -3, the first four destination columns fall left of the clip, and rows 2 to 38 end exactly
    // at the clip's last row.
    image.StretchBlt(&source, Rect(-3, 2, 90, 37), Rect(0, 0, 45, 31), clip, color, mode, true);
    // The rectangle (3, 2, 41, 27) is reduced to 33 x 17 at (60, 5). Its columns 60 to 92 overlap
    // the first stretch, which ends at column 86, so the second stretch draws over the first.
    image.StretchBlt(&source, Rect(60, 5, 33, 17), Rect(3, 2, 41, 27), clip, color, mode, true);
}

// Each parameter carries its own draw routine, so one test body serves both sets of routines.
class SurfaceDigestTest : public testing::TestWithParam<SurfaceDigest>
{
};
TEST_P(SurfaceDigestTest, DrawsThePinnedPixels)
{
    const SurfaceDigest& c = GetParam();
    // The lambda adapts the stored function pointer to the callback form that DigestOnSurface
    // calls.
    EXPECT_EQ(DigestOnSurface(c.layout, [&](Dudi::DDImage& image, MemoryImage& source)
                              { c.draw(image, source, c.color, c.mode); }),
              c.digest);
}
// Twelve cases, six for each routine set. FloatBlit runs on Xrgb8888 with white normal, a tint in
// normal mode and a tint in additive mode. NearestStretch runs on Xrgb8888 with white normal, a
// tint in normal mode and white additive. Each set then runs white normal on Xbgr8888, Rgb565 and
// Xrgb4444.
INSTANTIATE_TEST_SUITE_P(
    Wide, SurfaceDigestTest,
    testing::Values(SurfaceDigest{"FloatBlit", FloatBlits, kXrgb8888, Color::White, DRAWMODE_NORMAL,
                                  0x220592CBD38E9416},
                    SurfaceDigest{"FloatBlit", FloatBlits, kXrgb8888, Color(255, 160, 80, 200),
                                  DRAWMODE_NORMAL, 0xA02B9E51C4C46FA8},
                    SurfaceDigest{"FloatBlit", FloatBlits, kXrgb8888, Color(200, 100, 50, 128),
                                  DRAWMODE_ADDITIVE, 0x77B2365D3E152696},
                    SurfaceDigest{"FloatBlit", FloatBlits, kXbgr8888, Color::White, DRAWMODE_NORMAL,
                                  0x116792C301B6DE04},
                    SurfaceDigest{"FloatBlit", FloatBlits, kRgb565, Color::White, DRAWMODE_NORMAL,
                                  0xDA8464A5323E90F3},
                    SurfaceDigest{"FloatBlit", FloatBlits, kXrgb4444, Color::White, DRAWMODE_NORMAL,
                                  0x56B4B375A8FB888A},
                    SurfaceDigest{"NearestStretch", NearestStretches, kXrgb8888, Color::White,
                                  DRAWMODE_NORMAL, 0x09160E1B7A5BC290},
                    SurfaceDigest{"NearestStretch", NearestStretches, kXrgb8888,
                                  Color(255, 160, 80, 200), DRAWMODE_NORMAL, 0x4C8395438FCDB5C3},
                    SurfaceDigest{"NearestStretch", NearestStretches, kXrgb8888, Color::White,
                                  DRAWMODE_ADDITIVE, 0x355B33D969308606},
                    SurfaceDigest{"NearestStretch", NearestStretches, kXbgr8888, Color::White,
                                  DRAWMODE_NORMAL, 0x26AFAB039AF6D3CF},
                    SurfaceDigest{"NearestStretch", NearestStretches, kRgb565, Color::White,
                                  DRAWMODE_NORMAL, 0xBD7E872EECB31FEF},
                    SurfaceDigest{"NearestStretch", NearestStretches, kXrgb4444, Color::White,
                                  DRAWMODE_NORMAL, 0x7A3D4398FB331543}),
    SurfaceDigestName());

// The memory image's rotated blit and the surface's cut the same rows: turning an opaque
// source, both draw the same pixels, and none outside the clip.
TEST(SurfaceRotate, DrawsThePixelsTheMemoryImageDraws)
{
    // 12 * 9 = 108 pattern words for a 12 x 9 source.
    const Raw colours = Pattern(platform::PixelFormat::Xrgb8888(), 12 * 9, 21);
    Words opaque;
    // Each word is made opaque and has 0x10 set in every colour channel, so no source pixel is
    // black. The check below counts a non-zero surface word as drawn.
    for (uint32_t colour : colours)
        opaque.push_back(0xFF000000 | colour | 0x101010);
    MemoryImage source(nullptr);
    imagetest::Fill(source, 12, opaque);
    // The clip (3, 2, 30, 25) covers columns 3 to 32 and rows 2 to 26.
    const Rect clip(3, 2, 30, 25);
    // pi / 6, a turn of 30 degrees.
    const double angle = std::acos(-1.0) / 6;

    MemoryImage memory(nullptr);
    // The memory reference is 40 x 30, filled with opaque black, the value the comparison below
    // treats as untouched.
    imagetest::FillWith(memory, 40, 30, 0xFF000000);
    // Turns about (6, 4.5), the middle of the 12 x 9 source, placed at (14, 8.5). The surface
    // calls below use identical arguments.
    memory.BltRotated(&source, 14.0f, 8.5f, Rect(0, 0, 12, 9), clip, Color::White, DRAWMODE_NORMAL,
                      angle, 6.0f, 4.5f);
    // One 32-bit layout and two 16-bit layouts.
    for (const Layout& layout : {kXrgb8888, kRgb565, kXrgb4444})
    {
        SurfaceRig rig(layout.format);
        // Every surface word starts at 0, so any non-zero word afterwards was drawn.
        auto image = rig.Image(40, 30, Raw(40 * 30, 0));
        image->BltRotated(&source, 14.0f, 8.5f, Rect(0, 0, 12, 9), clip, Color::White,
                          DRAWMODE_NORMAL, angle, 6.0f, 4.5f);
        const Raw drawn = SurfaceRig::Read(*image);
        int count = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const bool onSurface = drawn[size_t(y * 40 + x)] != 0;
                // Only coverage is compared, not colour. The surface must be drawn exactly where
                // the memory image differs from its opaque black fill, which also holds both
                // drawings to the same clip.
                EXPECT_EQ(onSurface, imagetest::PixelAt(memory, x, y) != 0xFF000000)
                    << layout.name << " at " << x << ", " << y;
                count += onSurface;
            }
        // Requires more than 60 drawn pixels, so agreement on an empty or nearly empty drawing
        // does not pass.
        EXPECT_GT(count, 60) << layout.name;
    }
}

// On the layouts the rasteriser writes, matrix and triangle drawing land on the surface as
// the rasteriser draws into plain memory of the same pixels, row by row through the pitch.
class SurfaceTrianglesTest : public testing::TestWithParam<Layout>
{
};

TEST_P(SurfaceTrianglesTest, DrawAsTheRasteriserDrawsInMemory)
{
    // Sets up the rasteriser's table before anything here uses it. Each test that rasterises makes
    // this call itself, so it does not depend on test order.
    Dudi::SWTri_InitTable();
    const Layout& layout = GetParam();
    constexpr int kWidth = 20;
    constexpr int kHeight = 14;
    SurfaceRig rig(layout.format);
    // 20 x 14 = 280 background words from seed 9, shared by the surface and the memory reference.
    const Raw background = Pattern(layout.format, kWidth * kHeight, 9);
    auto image = rig.Image(kWidth, kHeight, background);
    MemoryImage source(nullptr);
    imagetest::Fill(source, 6, kSource);
    // A default-constructed matrix, scaled by 2 across and 1.5 down, then turned by 0.4 radians.
    // The same object goes to both the surface call and the memory call.
    Dudi::Transform2D matrix;
    matrix.Scale(2.0f, 1.5f);
    matrix.RotateRad(0.4f);
    // The clip sits one pixel in from every edge: columns 1 to 18, rows 1 to 12.
    const Rect clip(1, 1, 18, 12);
    const Color tint(255, 200, 150, 180);
    // One triangle of three vertices, passed as an array of one, with a count of 1, to both the
    // surface and the memory helper.
    const Dudi::TriVertex triangles[1][3] = {
        {{2, 12, 0, 1, 0xFF00FF00}, {17, 3, 1, 0, 0x80FF0000}, {12, 13, 1, 1, 0}}};
    // The matrix draw goes at (10, 7) from source (0, 0, 6, 4), with the tint, in normal mode, and
    // true as the last argument.
    image->BltMatrix(&source, 10, 7, matrix, clip, tint, DRAWMODE_NORMAL, Rect(0, 0, 6, 4), true);
    // The triangle follows, in white and normal mode, with 0.5 and -0.5 and false as the last
    // argument. It may cover the matrix draw, so the memory side repeats the same order.
    image->BltTrianglesTex(&source, triangles, 1, clip, Color::White, DRAWMODE_NORMAL, 0.5f, -0.5f,
                           false);

    // Picks the rasteriser's format code from the layout: every 32-bit layout maps to XRGB8888, a
    // 16-bit layout with green mask 0x07E0 maps to RGB565, and every other layout maps to RGB555.
    // This choice is right for the three layouts this suite runs. The next test covers the layouts
    // that the rasteriser cannot write.
    const int format = layout.format.bitCount == 32        ? Dudi::SWTRI_FORMAT_XRGB8888
                       : layout.format.greenMask == 0x07E0 ? Dudi::SWTRI_FORMAT_RGB565
                                                           : Dudi::SWTRI_FORMAT_RGB555;
    // 4 bytes per pixel for 32-bit layouts, 2 for 16-bit layouts.
    const size_t bytes = size_t(layout.format.bitCount / 8);
    // Plain memory with rows packed back to back.
    std::vector<uint8_t> memory(kWidth * kHeight * bytes);
    // Each background word contributes its first bytes-many bytes, the same slice the readback
    // below takes, so the buffer starts out holding the surface's pixels.
    for (size_t i = 0; i < background.size(); ++i)
        std::memcpy(&memory[i * bytes], &background[i], bytes);
    // The pitch of the tight buffer is 80 bytes for 32-bit layouts and 40 for 16-bit layouts. The
    // helpers step rows by this value, so giving the width in pixels instead would misplace every
    // row after the first.
    const int pitch = int(kWidth * bytes);
    // The same rectangle, source, position, matrix, clip and tint as the surface call, with the
    // format code chosen above. No draw mode is passed.
    MemoryImage::BltMatrixHelper(Rect(0, 0, 6, 4), &source, 10, 7, matrix, clip, tint,
                                 memory.data(), pitch, format, true);
    // The same triangle arguments as the surface call, drawn after the matrix draw, as on the
    // surface.
    MemoryImage::BltTrianglesTexHelper(&source, 1, triangles, clip, Color::White, memory.data(),
                                       pitch, format, 0.5f, -0.5f, false);
    // Zeroed words, so in each expected word the bytes that a 16-bit pixel does not fill stay
    // zero.
    Raw expected(background.size(), 0);
    for (size_t i = 0; i < expected.size(); ++i)
        std::memcpy(&expected[i], &memory[i * bytes], bytes);
    // Rules out the comparison passing only because neither helper drew.
    EXPECT_NE(expected, background);
    EXPECT_EQ(SurfaceRig::Read(*image), expected);
}

// Exactly the three layouts that the format choice above handles.
INSTANTIATE_TEST_SUITE_P(Rasteriser, SurfaceTrianglesTest,
                         testing::Values(kRgb565, kXrgb1555, kXrgb8888),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SurfaceTriangles, LayoutsTheRasteriserCannotWriteAreDrawnInMemory)
{
    // The table is needed before BltMatrix runs here, as in the suite above.
    Dudi::SWTri_InitTable();
    // The three layouts that the rasteriser suite leaves out.
    for (const Layout& layout : {kXrgb4444, kBgr565, kXbgr8888})
    {
        SurfaceRig rig(layout.format);
        // An 8 x 8 surface of zero words.
        auto image = rig.Image(8, 8, Raw(64, 0));
        MemoryImage source(nullptr);
        imagetest::Fill(source, 6, kSource);
        Dudi::Transform2D matrix;
        // A default matrix at (4, 4) with the whole 6 x 4 source, the whole surface as clip, and
        // false as the last argument.
        image->BltMatrix(&source, 4, 4, matrix, Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL,
                         Rect(0, 0, 6, 4), false);
        // The pixels went to memory, and the surface that no longer holds them went.
        EXPECT_EQ(image->mSurface, nullptr) << layout.name;
        // The pixel at the placement point, read from the image's memory, must differ from opaque
        // black, so something was drawn there.
        EXPECT_NE(imagetest::PixelAt(*image, 4, 4), 0xFF000000u) << layout.name;
    }
}

} // namespace
