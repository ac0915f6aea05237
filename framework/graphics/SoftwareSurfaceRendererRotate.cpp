// Software surface drawing: the rotated and float-position blit. The rows are mapped back
// into the source as the memory image's rotated blit maps them; each drawn pixel filters
// the 2 x 2 source pixels there and blends every pixel of the cut row with the weight that
// is left, so a pixel whose neighbourhood is transparent is written back unchanged (less
// the bits the layout lacks). The additive mode adds through the channels' saturation.
#include "graphics/SoftwareSurfaceRenderer.h"

#include "graphics/MemoryImage.h"
#include "graphics/RotatedRows.h"
#include "graphics/SourcePixels.h"
#include "graphics/SurfaceBlend.h"

#include <type_traits>

namespace Dudi
{
namespace
{

// The filtered sample as the channel-field sums the layouts narrow: per channel the sum of
// the four pixels' channel fields (red as p & 0xFF0000, green p & 0xFF00, blue p & 0xFF)
// times their weights, and the summed weight.
struct FieldSums
{
    explicit FieldSums(__m128i sample)
    {
        const SampleLanes lanes(sample);
        red = lanes.Red() << 16;
        green = lanes.Green() << 8;
        blue = lanes.Blue();
        weight = lanes.Weight();
    }
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t weight;
};

// A field sum (of a field whose top bit is `top` - 1) cut to the channel's width.
uint32_t Narrow(uint32_t sum, uint32_t top, const SurfaceChannel& channel)
{
    return sum >> (top - channel.bits);
}

// Corner weights are scaled, when tinted in the normal mode, by the colour's alpha; op
// makes the new pixel from the destination pixel and a sample's lanes, and pair lays the
// samples of two neighbouring columns (as TwoSamples holds them) over their pixels. Columns
// are sampled two at a time. An unturned blit keeps its fractions along the whole row, so
// its corner shares are worked out once per row and its samples are neighbours.
template <bool kScaled, typename Pixel, typename Source, typename Op, typename Pair>
void DrawRows(const SurfaceTarget& target, const RotatedRows& rows, const Source& pixels,
              size_t origin, size_t stride, uint32_t colourAlpha, Op op, Pair pair)
{
    const __m128i scale = _mm_set1_epi16(short(colourAlpha));
    const bool unturned = rows.Du() == Fixed::kOne && rows.Dv() == 0;
    const auto products = [&](size_t at, const CornerShares& shares)
    { return CornerProducts<kScaled>(pixels, at, stride, shares, scale); };
    rows.ForEachRow(
        [&](int32_t destY, int64_t first, int64_t last, int64_t u, int64_t v)
        {
            Pixel* row = target.Row<Pixel>(destY) + rows.Left();
            SampleSteps steps(u, v, rows.Du(), rows.Dv());
            size_t at = origin + size_t(v >> 16) * stride + size_t(u >> 16);
            const auto single = [&](int64_t column, __m128i corners)
            {
                row[column] = Pixel(
                    op(uint32_t(row[column]), _mm_add_epi16(corners, _mm_srli_si128(corners, 8))));
            };
            int64_t column = first;
            if (unturned)
            {
                const CornerShares shares(steps);
                for (; column < last; column += 2, at += 2)
                    pair(row + column, TwoSamples(products(at, shares), products(at + 1, shares)));
                if (column == last)
                    single(column, products(at, shares));
                return;
            }
            // The next column's sample and its source index.
            const auto next = [&]
            {
                const __m128i corners = products(at, CornerShares(steps));
                u += rows.Du();
                v += rows.Dv();
                steps.Next();
                at = origin + size_t(v >> 16) * stride + size_t(u >> 16);
                return corners;
            };
            for (; column < last; column += 2)
            {
                const __m128i left = next();
                pair(row + column, TwoSamples(left, next()));
            }
            if (column == last)
                single(column, next());
        });
}

// A pair op that lays two columns' samples with op one after the other.
template <typename Pixel, typename Op>
auto EachOfPair(Op op)
{
    return [op](Pixel* to, __m128i samples)
    {
        to[0] = Pixel(op(uint32_t(to[0]), samples));
        to[1] = Pixel(op(uint32_t(to[1]), _mm_srli_si128(samples, 8)));
    };
}

// Samples over 32-bit pixels of byte channels in red-green-blue order, in the low half
// of the lanes or in both: per channel (sum + d x (256 - weight)) >> 8, which stays below
// 65536 and so fits the 16-bit lanes; the top bytes come out 0.
__m128i OverBytes(__m128i dest, __m128i samples)
{
    const __m128i keep = _mm_sub_epi16(
        _mm_set1_epi16(256), _mm_shufflehi_epi16(_mm_shufflelo_epi16(samples, 0xFF), 0xFF));
    const __m128i mixed = _mm_srli_epi16(
        _mm_add_epi16(samples, _mm_mullo_epi16(_mm_unpacklo_epi8(dest, _mm_setzero_si128()), keep)),
        8);
    return _mm_and_si128(_mm_packus_epi16(mixed, mixed), _mm_set1_epi32(0xFFFFFF));
}

} // namespace

void SoftwareSurfaceRenderer::RotatedBlt(const SurfaceTarget& target, MemoryImage& source,
                                         const DoubleRect& box, float x, float y,
                                         const Rect& srcRect, const Color& color, bool additive,
                                         double rot, float rotCenterX, float rotCenterY)
{
    if (!source.mColorTable && !source.GetBits())
        return;
    const RotatedRows rows(box, x, y, srcRect, rotCenterX, rotCenterY, rot);
    const SurfaceLayout& layout = target.layout;
    const size_t stride = size_t(source.mWidth);
    const size_t origin = size_t(srcRect.mY) * stride + size_t(srcRect.mX);
    const uint32_t colourAlpha = uint32_t(color.mAlpha);
    const bool white = color.IsWhite();
    const auto keepDest = [&](uint32_t d, uint32_t weight)
    { return SurfaceBlend::ScaleDest(layout, d, 256 - weight); };

    WithSource(
        source,
        [&](const auto& pixels)
        {
            WithPixelType(
                layout,
                [&](auto zero)
                {
                    using Pixel = decltype(zero);
                    const auto drawPaired = [&](auto scaled, auto op, auto pair)
                    {
                        DrawRows<decltype(scaled)::value, Pixel>(target, rows, pixels, origin,
                                                                 stride, colourAlpha, op, pair);
                    };
                    const auto draw = [&](auto scaled, auto op)
                    { drawPaired(scaled, op, EachOfPair<Pixel>(op)); };
                    const std::false_type plain;
                    if (additive)
                    {
                        const SurfaceBlend::AddScales scales = SurfaceBlend::ScalesOf(color);
                        draw(plain,
                             [&](uint32_t d, __m128i sample)
                             {
                                 const FieldSums s(sample);
                                 return SurfaceBlend::AddChannels(
                                     layout, d, (Narrow(s.red, 32, layout.red) * scales.red) >> 8,
                                     (Narrow(s.green, 24, layout.green) * scales.green) >> 8,
                                     (Narrow(s.blue, 16, layout.blue) * scales.blue) >> 8);
                             });
                    }
                    else if (!white)
                    {
                        const auto channel = [](uint32_t sum, uint32_t top, const SurfaceChannel& c,
                                                int32_t component) {
                            return Narrow((sum >> 8) * (uint32_t(component) + 1), top, c)
                                   << c.shift;
                        };
                        draw(std::true_type{},
                             [&](uint32_t d, __m128i sample)
                             {
                                 const FieldSums s(sample);
                                 return channel(s.red, 32, layout.red, color.mRed) +
                                        channel(s.green, 24, layout.green, color.mGreen) +
                                        channel(s.blue, 16, layout.blue, color.mBlue) +
                                        keepDest(d, s.weight);
                             });
                    }
                    else if (layout.channelOrder && layout.packedMask)
                    {
                        // The sample packed like a source pixel of the direct blit.
                        const uint32_t mask = layout.packedMask;
                        draw(plain,
                             [&](uint32_t d, __m128i lanes)
                             {
                                 const FieldSums s(lanes);
                                 const uint32_t sample = ((s.red >> 8) & 0xFF0000) |
                                                         ((s.green >> 8) & 0xFF00) | (s.blue >> 8);
                                 const uint32_t packed =
                                     mask == kPacked565
                                         ? ((sample & 0xFC00) << 11) + ((sample >> 3) & 0x1F) +
                                               ((sample >> 8) & 0xF800)
                                         : ((sample >> 3) & 0x1F) + ((sample >> 9) & 0x7C00) +
                                               ((sample & 0xF800) << 10);
                                 const uint32_t dest =
                                     ((SurfaceBlend::Spread(d, mask) * ((256 - s.weight) >> 3)) >>
                                      5) &
                                     mask;
                                 return SurfaceBlend::Fold(dest + packed);
                             });
                    }
                    else if (layout.channelOrder && !layout.Is16())
                    {
                        if constexpr (sizeof(Pixel) == 4)
                            drawPaired(
                                plain,
                                [](uint32_t d, __m128i sample) {
                                    return uint32_t(_mm_cvtsi128_si32(
                                        OverBytes(_mm_cvtsi32_si128(int(d)), sample)));
                                },
                                [](Pixel* to, __m128i samples)
                                {
                                    auto* pair = reinterpret_cast<__m128i*>(to);
                                    _mm_storel_epi64(pair,
                                                     OverBytes(_mm_loadl_epi64(pair), samples));
                                });
                    }
                    else
                    {
                        draw(plain,
                             [&](uint32_t d, __m128i sample)
                             {
                                 const FieldSums s(sample);
                                 return (Narrow(s.red, 32, layout.red) << layout.red.shift) +
                                        (Narrow(s.green, 24, layout.green) << layout.green.shift) +
                                        (Narrow(s.blue, 16, layout.blue) << layout.blue.shift) +
                                        keepDest(d, s.weight);
                             });
                    }
                });
        });
}

} // namespace Dudi
