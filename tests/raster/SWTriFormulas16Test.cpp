// Every 16-bit span routine against a model of its pixel arithmetic written out plainly:
// packing by truncation, the 5-bit destination factor, the alpha thresholds, the texel
// index without per-axis wrap, the bilinear taps in the linear texel array with their
// alpha-scaled weights, and the tint and Gouraud factors (the tint twice in the
// Gouraud-tint modes). Random textures, destinations, tints and vertex colours, with the
// threshold values mixed in, on RGB565 and on RGB555 destinations whose bit 15 starts set.
#include "raster/SWTriRoutines.h"

#include "RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace
{

using namespace Dudi;

// Whole powers of two keep the frame's steps exact: pixel (x, y) has u = x + offset.
constexpr int kWidth = 8;
// Eight by four, the same as the destination, so the texel array has 32 entries and any index past
// 31 reads as 0 in Expected.
constexpr int kHeight = 4;

// The stages a routine has; these flags alone pick the branches Expected takes.
struct Mode
{
    bool textured;
    bool alpha;
    bool gouraud;
    bool tint;
    bool bilinear;
};

// Where red sits and how wide green is; green always starts at bit 5 and blue at bit 0.
struct Format
{
    unsigned redShift;
    unsigned greenBits;
    bool rgb555;
};

// In 565 red is at bit 11 with 6 green bits; in 555 red is at bit 10 with 5 green bits, and bit 15
// belongs to no field.
constexpr Format k565{11, 6, false};
constexpr Format k555{10, 5, true};

uint32_t Pack(const Format& f, uint32_t r, uint32_t g, uint32_t b)
{
    // Truncates each 8-bit channel to its field: white packs to 0xFFFF in 565 and 0x7FFF in 555,
    // so a written 555 pixel always has bit 15 clear.
    return (r >> 3) << f.redShift | (g >> (8 - f.greenBits)) << 5 | (b >> 3);
}

// Each field of the destination times (255 - a) >> 3, shifted right by 5.
uint32_t FadedDestination(const Format& f, uint32_t d, uint32_t a)
{
    // inv spans 0 to 31: a = 128 gives 15, so a red field of 31 keeps 31 * 15 >> 5 = 14; a = 0
    // keeps 30 of 31, and a = 255 drops the destination entirely.
    const uint32_t inv = (255 - a) >> 3;
    const uint32_t greenMask = (1u << f.greenBits) - 1;
    const uint32_t red = (d >> f.redShift) & 0x1F;
    const uint32_t green = (d >> 5) & greenMask;
    const uint32_t blue = d & 0x1F;
    return (red * inv >> 5) << f.redShift | (green * inv >> 5) << 5 | (blue * inv >> 5);
}

uint32_t Blend(const Format& f, uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // Source channels are scaled by a / 256 before packing, then added to the faded destination
    // with no saturation.
    return FadedDestination(f, d, a) + Pack(f, (r * a) >> 8, (g * a) >> 8, (b * a) >> 8);
}

uint32_t BlendPremul(const Format& f, uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // For samples already weighted by alpha: the colour is packed as it is.
    return FadedDestination(f, d, a) + Pack(f, r, g, b);
}

uint32_t Modulate(uint32_t c, uint32_t m)
{
    // 255 times 255 gives 254, so a factor of 255 still darkens by one.
    return ((c * m) >> 8) & 0xFF;
}

uint32_t Channel(uint32_t argb, int shift)
{
    return (argb >> shift) & 0xFF;
}

struct Scene
{
    std::vector<uint32_t> texels;
    SWTriTint tint;
    uint32_t vertexColour;
    double uOffset;
    double vOffset;
    std::vector<uint16_t> destination;
};

// What the Part's formulas give for pixel (x, y), or the destination when left unchanged.
uint16_t Expected(const Mode& mode, const Format& f, const Scene& s, int x, int y)
{
    // Read first, so every early return can leave the pixel as it was.
    const uint32_t d = s.destination[size_t(y * kWidth + x)];
    // The interpolated colour: constant over the triangle, tinted first in the
    // Gouraud-tint modes (16.16, unsigned).
    uint32_t acc[4];
    const uint32_t tintChannel[4] = {uint32_t(s.tint.alpha), uint32_t(s.tint.red),
                                     uint32_t(s.tint.green), uint32_t(s.tint.blue)};
    for (int i = 0; i < 4; ++i)
    {
        // Each vertex channel goes to 16.16 form; with Gouraud and tint the tint applies here
        // already, so alpha 255 under tint 128 gives 0x7F8000.
        acc[i] = Channel(s.vertexColour, 24 - 8 * i) << 16;
        if (mode.gouraud && mode.tint)
            acc[i] = (acc[i] * tintChannel[i]) >> 8;
    }
    if (!mode.textured)
    {
        // Untinted, above 0xF00000 means alpha 241 or more and is written opaque; alpha 9 to 240
        // blends, and 8 or less leaves the destination.
        if (acc[0] > 0xF00000)
            return uint16_t(Pack(f, acc[1] >> 16 & 0xFF, acc[2] >> 16 & 0xFF, acc[3] >> 16 & 0xFF));
        if (acc[0] > 0x80000)
            return uint16_t(Blend(f, d, acc[1] >> 16 & 0xFF, acc[2] >> 16 & 0xFF,
                                  acc[3] >> 16 & 0xFF, acc[0] >> 16));
        return uint16_t(d);
    }

    // The factors per channel (alpha, red, green, blue).
    uint32_t m[4] = {0, 0, 0, 0};
    // Gouraud with tint multiplies by the tint again: the 0x7F8000 above with tint 128 gives m =
    // 128 * 0x7F8000 >> 24 = 63.
    const bool factors = mode.tint || mode.gouraud;
    for (int i = 0; i < 4; ++i)
    {
        if (mode.gouraud && mode.tint)
            m[i] = (tintChannel[i] * acc[i]) >> 24;
        else if (mode.gouraud)
            m[i] = acc[i] >> 16;
        else
            m[i] = tintChannel[i];
    }
    // Pixel x with offset gives u = x + offset in 16.16; a negative result wraps as unsigned to a
    // huge texel index.
    const uint32_t u = uint32_t(RasterTest::Fix(x + s.uOffset));
    const uint32_t v = uint32_t(RasterTest::Fix(y + s.vOffset));
    const uint32_t count = uint32_t(s.texels.size());
    // Indexes past the array read as 0, transparent black.
    const auto texel = [&](uint32_t index) { return index < count ? s.texels[index] : 0u; };

    if (!mode.bilinear)
    {
        // Rows are not wrapped per axis: with offset (3, 2), pixel (5, 0) has u 8 and v 2, reading
        // index 24, the start of row 3; pixel (7, 3) reads index 50, which is 0.
        const uint32_t t = texel((u >> 16) + (v >> 16) * kWidth);
        const uint32_t ta = mode.alpha ? t >> 24 : 255;
        // In alpha modes, texels with alpha 8 or less are skipped.
        if (mode.alpha && ta <= 8)
            return uint16_t(d);
        uint32_t rgb[3] = {Channel(t, 16), Channel(t, 8), Channel(t, 0)};
        uint32_t a = ta;
        if (factors)
        {
            for (int i = 0; i < 3; ++i)
                rgb[i] = Modulate(rgb[i], m[i + 1]);
            // Without alpha, ta is 255, so the tint or Gouraud alpha factor alone decides
            // blending.
            a = (m[0] * ta) >> 8;
        }
        if (!mode.alpha && !factors)
            return uint16_t(Pack(f, rgb[0], rgb[1], rgb[2]));
        // Values of 240 and above are written opaque; anything below is blended.
        if (a >= 240)
            return uint16_t(Pack(f, rgb[0], rgb[1], rgb[2]));
        return uint16_t(Blend(f, d, rgb[0], rgb[1], rgb[2], a));
    }

    // The sample half a texel up and left, its taps in the linear texel array.
    const int32_t su = int32_t(u) - 0x8000;
    // Taking off half a texel centres the taps: with offset 0, u = 0 gives su = -0x8000 and fx =
    // -65536.
    const int32_t sv = int32_t(v) - 0x8000;
    const int32_t fx = int32_t(uint32_t(su) & 0xFFFF0000u);
    const int32_t fy = int32_t(uint32_t(sv) & 0xFFFF0000u);
    // For pixel (0, 0) with offset 0, fx and fy are -1, so the index wraps to -9 as unsigned; taps
    // -9, -8 and -1 read 0, and only index + 9, texel 0, counts.
    const uint32_t index = uint32_t(kWidth * (fy >> 16) + (fx >> 16));
    const uint32_t taps[4] = {texel(index), texel(index + 1), texel(index + kWidth),
                              texel(index + kWidth + 1)};
    // Clearing the low bit and adding 1 keeps fu odd, from 1 to 65535; the half-way 0x8000 becomes
    // 0x8001, giving a weight of 0x8001 * 0x8001 >> 16 = 16385.
    const uint32_t fu = (uint32_t(su - fx) & 0xFFFE) + 1;
    const uint32_t fv = (uint32_t(sv - fy) & 0xFFFE) + 1;
    const uint32_t w[4] = {((65536 - fu) * (65536 - fv)) >> 16, (fu * (65536 - fv)) >> 16,
                           ((65536 - fu) * fv) >> 16, (fu * fv) >> 16};
    uint32_t sa = 0;
    uint32_t sum[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i)
    {
        // Each weight is scaled by its tap's alpha, so the colours sum premultiplied and sa totals
        // the alpha.
        const uint32_t weight = (w[i] * (taps[i] >> 24)) >> 16;
        sa += weight;
        for (int c = 0; c < 3; ++c)
            sum[c] += Channel(taps[i], 16 - 8 * c) * weight;
    }
    uint32_t sample[3] = {sum[0] >> 8, sum[1] >> 8, sum[2] >> 8};
    // Without alpha or factors, the premultiplied sample is packed directly whatever sa is.
    if (!mode.alpha && !factors)
        return uint16_t(Pack(f, sample[0], sample[1], sample[2]));
    if (mode.alpha && sa <= 8)
        return uint16_t(d);
    // With alpha alone, the decision rests on sa and the blend treats the sample as premultiplied.
    if (!factors)
        return uint16_t(sa >= 240 ? Pack(f, sample[0], sample[1], sample[2])
                                  : BlendPremul(f, d, sample[0], sample[1], sample[2], sa));
    uint32_t q[3];
    for (int c = 0; c < 3; ++c)
        q[c] = Modulate(Modulate(sample[c], m[c + 1]), m[0]);
    // Without alpha the sample counts as opaque, 255, before the alpha factor.
    const uint32_t qa = (m[0] * (mode.alpha ? sa : 255)) >> 8;
    return uint16_t(qa >= 240 ? Pack(f, q[0], q[1], q[2])
                              : BlendPremul(f, d, q[0], q[1], q[2], qa));
}

// Each case pairs the 565 and 555 routines of one mode, which are tested on the same scenes.
struct RoutineCase
{
    const char* name;
    Mode mode;
    SWTriFunc rgb565;
    SWTriFunc rgb555;
};

void PrintTo(const RoutineCase& c, std::ostream* os)
{
    *os << c.name;
}

class SixteenBitFormulas : public testing::TestWithParam<RoutineCase>
{
};

// A small deterministic generator: the same scenes on every run.
class Numbers
{
public:
    uint32_t Next()
    {
        // A linear congruential step; the top 24 bits are returned.
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }
    // A byte, often one of the values where the rules change.
    uint32_t Byte()
    {
        static const uint32_t kEdges[] = {0, 8, 9, 10, 128, 239, 240, 241, 254, 255};
        const uint32_t pick = Next();
        // One pick in three comes from kEdges, such as 8 and 9 or 240 and 241, on either side of
        // the thresholds used in Expected.
        return pick % 3 == 0 ? kEdges[(pick / 3) % 10] : Next() & 0xFF;
    }

private:
    // A fixed seed, so any failure reproduces.
    uint32_t mState = 0x2545F491;
};

TEST_P(SixteenBitFormulas, EveryPixelFollowsTheFormulas)
{
    const RoutineCase& c = GetParam();
    Numbers numbers;
    // The offsets give whole, quarter and half texel positions, a negative u, and one that runs
    // past the texel array.
    const double offsets[][2] = {{0, 0}, {0.25, 0.75}, {0.5, 0.5}, {-0.25, 1.5}, {3.0, 2.0}};
    int written = 0;
    for (int round = 0; round < 20; ++round)
    {
        Scene scene;
        scene.texels.resize(kWidth * kHeight);
        for (uint32_t& t : scene.texels)
            t = numbers.Byte() << 24 | (numbers.Next() & 0xFFFFFF);
        scene.tint = SWTriTint{int32_t(numbers.Byte()), int32_t(numbers.Byte()),
                               int32_t(numbers.Byte()), int32_t(numbers.Byte())};
        scene.vertexColour = numbers.Byte() << 24 | (numbers.Next() & 0xFFFFFF);
        scene.uOffset = offsets[round % 5][0];
        scene.vOffset = offsets[round % 5][1];
        scene.destination.resize(kWidth * kHeight);
        for (uint16_t& d : scene.destination)
            d = uint16_t(numbers.Next());
        // The texture is as wide as the canvas, so its rows match the kWidth that Expected uses.
        const SWTriTexInfo texInfo{scene.texels.data(), kWidth, uint32_t(scene.texels.size())};

        // Both formats get the same scene, and the canvas is refilled from the destination for
        // each.
        for (const auto& [routine, format] : {std::pair{c.rgb565, k565}, std::pair{c.rgb555, k555}})
        {
            RasterTest::Canvas16 canvas(kWidth, kHeight, 0);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    canvas.At(x, y) = scene.destination[size_t(y * kWidth + x)];
            RasterTest::Fill(routine, canvas, texInfo, scene.tint, scene.vertexColour,
                             scene.uOffset, scene.vOffset);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                {
                    const uint16_t before = scene.destination[size_t(y * kWidth + x)];
                    const uint16_t expected = Expected(c.mode, format, scene, x, y);
                    // ASSERT stops at the first wrong pixel and reports the scene that produced
                    // it.
                    ASSERT_EQ(canvas.At(x, y), expected)
                        << (format.rgb555 ? "RGB555" : "RGB565") << " round " << round << " pixel "
                        << x << "," << y << std::hex << " destination 0x" << before << " tint "
                        << scene.tint.alpha << "/" << scene.tint.red << "/" << scene.tint.green
                        << "/" << scene.tint.blue << " vertex 0x" << scene.vertexColour;
                    written += canvas.At(x, y) != before ? 1 : 0;
                }
        }
    }
    // Fails when the scenes leave every pixel as it was, since the test would then pass without
    // testing any drawing.
    EXPECT_GT(written, 0) << "the scenes drew something";
}

// Turns name into the case's name as a string and pastes it onto the 565 and 555 routine prefixes.
#define ROUTINE(name, textured, alpha, gouraud, tint, bilinear)                                    \
    RoutineCase                                                                                    \
    {                                                                                              \
#name, Mode{textured, alpha, gouraud, tint, bilinear }, SWTri_RGB565_##name,               \
                    SWTri_RGB555_##name                                                            \
    }

INSTANTIATE_TEST_SUITE_P(
    Routines, SixteenBitFormulas,
    testing::Values(ROUTINE(Gouraud, false, false, true, false, false),
                    ROUTINE(GouraudTint, false, false, true, true, false),
                    ROUTINE(Tex, true, false, false, false, false),
                    ROUTINE(TexTint, true, false, false, true, false),
                    ROUTINE(TexGouraud, true, false, true, false, false),
                    ROUTINE(TexGouraudTint, true, false, true, true, false),
                    ROUTINE(TexAlpha, true, true, false, false, false),
                    ROUTINE(TexAlphaTint, true, true, false, true, false),
                    ROUTINE(TexAlphaGouraud, true, true, true, false, false),
                    ROUTINE(TexAlphaGouraudTint, true, true, true, true, false),
                    ROUTINE(TexBilinear, true, false, false, false, true),
                    ROUTINE(TexTintBilinear, true, false, false, true, true),
                    ROUTINE(TexGouraudBilinear, true, false, true, false, true),
                    ROUTINE(TexGouraudTintBilinear, true, false, true, true, true),
                    ROUTINE(TexAlphaBilinear, true, true, false, false, true),
                    ROUTINE(TexAlphaTintBilinear, true, true, false, true, true),
                    ROUTINE(TexAlphaGouraudBilinear, true, true, true, false, true),
                    ROUTINE(TexAlphaGouraudTintBilinear, true, true, true, true, true)),
    [](const testing::TestParamInfo<RoutineCase>& info) { return info.param.name; });

} // namespace
