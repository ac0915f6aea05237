// Memory images: stretched blits. The clippers cut the destination to the clip rectangle
// and shrink the source area in proportion; the nearest-pixel stretch samples the source
// directly, the filtered one resamples it in two separable passes.
#include "graphics/MemoryImage.h"

#include "core/FixedMath.h"
#include "graphics/FilteredLanes.h"
#include "graphics/PixelBlend.h"
#include "graphics/SourcePixels.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Dudi
{
namespace
{

bool ClipStretch(const Rect& destRect, Rect& clippedDest, const Rect& srcRect, const Rect& clipRect,
                 DoubleRect& srcArea, bool mirror)
{
    clippedDest = clipRect.Intersection(destRect);
    // An empty destination draws nothing, whatever rounding leaves of the source area.
    if (clippedDest.mWidth <= 0 || clippedDest.mHeight <= 0)
        return false;
    const double scaleX = double(srcRect.mWidth) / double(destRect.mWidth);
    const double scaleY = double(srcRect.mHeight) / double(destRect.mHeight);
    // In 64 bits: a destination may reach past the int limits.
    const int64_t cutLeft =
        mirror ? int64_t(destRect.mX) + destRect.mWidth - clippedDest.mX - clippedDest.mWidth
               : int64_t(clippedDest.mX) - destRect.mX;
    srcArea =
        DoubleRect(scaleX * cutLeft + srcRect.mX,
                   scaleY * (int64_t(clippedDest.mY) - destRect.mY) + srcRect.mY,
                   srcRect.mWidth + scaleX * (int64_t(clippedDest.mWidth) - destRect.mWidth),
                   srcRect.mHeight + scaleY * (int64_t(clippedDest.mHeight) - destRect.mHeight));
    return srcArea.mWidth > 0 && srcArea.mHeight > 0;
}

// A sampled source row or column, kept inside the image even where rounding of the step
// would carry it one past the edge.
size_t SourceIndex(double position, int32_t size)
{
    return size_t(std::clamp(Fixed::Trunc(position), 0, size - 1));
}

// One contribution of a filter pass: the accumulator `to` (a destination column or row)
// takes `weight` times the value at `from` (a column or row of the source area).
struct Tap
{
    int32_t to;
    int32_t from;
    uint32_t weight;
};

// The taps of one axis of the filtered stretch. The source area covers `areaLength` pixels
// from `areaStart`; the source span from `start` of `length` maps onto `destLength` pixels;
// `unit` is the weight of a whole pixel. Destination positions count from 1 (position p
// holds destination pixel p - 1); taps landing on the spare positions around the
// destination are dropped. Positions are rounded down, which for the source areas of
// drawable rectangles is the same as truncating.
std::vector<Tap> AxisTaps(double start, double length, int32_t areaStart, int32_t areaLength,
                          int32_t destLength, uint32_t unit)
{
    // At most two taps per source pixel or per destination pixel: written in place and cut
    // to their number at the end, without a check of the room on every one.
    std::vector<Tap> taps(2 * size_t(std::max(areaLength, destLength)));
    size_t count = 0;
    auto add = [&](double position, int32_t from, double share)
    {
        const int32_t to = Fixed::Trunc(position) - 1;
        const uint32_t weight = uint32_t(Fixed::Trunc(share * unit));
        if (to >= 0 && to < destLength && weight > 0)
            taps[count++] = {to, from, weight};
    };
    if (destLength <= length)
    {
        // Reduction: source pixel i covers the interval [m, m + l) of positions, which lies
        // within one position or straddles two.
        const double l = destLength / length;
        for (int32_t i = 0; i < areaLength; ++i)
        {
            const double m = l * (areaStart - start) + 1 + l * i;
            const double first = std::floor(m);
            const double second = std::floor(m + l);
            if (first == second)
            {
                add(first, i, l);
            }
            else
            {
                add(first, i, second - m);
                add(second, i, m + l - second);
            }
        }
        taps.resize(count);
        return taps;
    }
    // Enlargement: both ends of the source span meet both ends of the destination, and each
    // position mixes the two source pixels around it. Past the area's far edge the last
    // pixel stands in for its missing neighbour. A single destination pixel has no far end
    // to meet and steps by the whole span.
    const double g = destLength == 1 ? length : (length - 1) / (destLength - 1);
    for (int32_t p = 1; p <= destLength; ++p)
    {
        const double u = g * (p - 1) + start;
        const double whole = std::floor(u);
        const int32_t from = std::clamp(Fixed::Trunc(whole) - areaStart, 0, areaLength - 1);
        const uint32_t near = uint32_t(Fixed::Trunc((1 - (u - whole)) * unit));
        if (near > 0)
            taps[count++] = {p - 1, from, near};
        if (near < unit)
            taps[count++] = {p - 1, std::min(from + 1, areaLength - 1), unit - near};
    }
    taps.resize(count);
    return taps;
}

// Four channel sums per pixel, in the order blue, green, red, alpha.
constexpr size_t kChannels = 4;

// The horizontal taps of each destination column as pairs of neighbouring source pixels:
// a pair reads the pixels from and from + 1 of the row, with the weights in the 16-bit
// lanes of their channels (four of the first pixel's weight, four of the second's).
struct TapPair
{
    size_t from;
    __m128i weights;
};

struct ColumnPlan
{
    std::vector<TapPair> pairs;
    // Column x takes pairs[first[x]] to pairs[first[x + 1]].
    std::vector<size_t> first;
    // Every column takes exactly one pair, pairs[x].
    bool onePairEach = true;
};

// The axis taps (ordered by destination) grouped per destination column into pairs. A
// column's weights add up to at most 257 (its source pixels' shares of one destination
// pixel, each truncated), so that its sums of 8-bit channels stay below 65536 and every
// pair's products and their total fit unsigned 16-bit lanes exactly.
ColumnPlan PlanColumns(const std::vector<Tap>& taps, size_t destWidth)
{
    ColumnPlan plan;
    plan.pairs.reserve(taps.size());
    plan.first.assign(destWidth + 1, 0);
    auto tap = taps.begin();
    std::vector<std::pair<size_t, uint32_t>> weights;
    for (size_t x = 0; x < destWidth; ++x)
    {
        plan.first[x] = plan.pairs.size();
        weights.clear();
        for (; tap != taps.end() && size_t(tap->to) == x; ++tap)
        {
            if (!weights.empty() && weights.back().first == size_t(tap->from))
                weights.back().second += tap->weight;
            else
                weights.emplace_back(size_t(tap->from), tap->weight);
        }
        for (size_t i = 0; i < weights.size();)
        {
            const size_t from = weights[i].first;
            const auto near = short(weights[i].second);
            short far = 0;
            ++i;
            if (i < weights.size() && weights[i].first == from + 1)
                far = short(weights[i++].second);
            plan.pairs.push_back(
                {from, _mm_setr_epi16(near, near, near, near, far, far, far, far)});
        }
    }
    plan.first[destWidth] = plan.pairs.size();
    for (size_t x = 0; x < destWidth; ++x)
        plan.onePairEach = plan.onePairEach && plan.first[x + 1] == x + 1;
    return plan;
}

// The horizontal pass of the filtered stretch, run on demand: a source row of the area
// resampled to the destination's width, four 16-bit channel sums per destination pixel.
// Consecutive destination rows share at most the source rows where they meet, so only the
// two rows resampled last are kept, and memory stays a few destination rows whatever the
// sizes.
template <typename Source>
class RowResampler
{
public:
    RowResampler(const Source& pixels, size_t firstPixel, size_t stride, int32_t areaWidth,
                 const ColumnPlan& plan, size_t destWidth)
        : mPixels(pixels), mFirstPixel(firstPixel), mStride(stride), mAreaWidth(areaWidth),
          mPlan(plan), mDestWidth(destWidth), mLine(size_t(areaWidth) + 2),
          mSlots{Slot{-1, std::vector<uint16_t>(Padded(destWidth) * kChannels)},
                 Slot{-1, std::vector<uint16_t>(Padded(destWidth) * kChannels)}}
    {
    }

    // A whole number of fours, so that the vertical pass can take four pixels at a time.
    static size_t Padded(size_t width) { return (width + 3) & ~size_t(3); }

    // The channel sums of the area's row r, per destination pixel.
    const uint16_t* Row(int32_t r)
    {
        for (int i = 0; i < 2; ++i)
            if (mSlots[i].row == r)
            {
                // The row just asked for stays while the next one is made.
                mOldest = i ^ 1;
                return mSlots[i].sums.data();
            }
        Slot& slot = mSlots[mOldest];
        mOldest ^= 1;
        slot.row = r;
        // The row with its last pixel repeated, so that a pair may start on it.
        mPixels.Copy(mLine.data(), mFirstPixel + size_t(r) * mStride, mAreaWidth);
        mLine[size_t(mAreaWidth)] = mLine[size_t(mAreaWidth) - 1];
        const __m128i zero = _mm_setzero_si128();
        uint16_t* sums = slot.sums.data();
        const auto pairAt = [&](const TapPair& pair)
        {
            const __m128i pixels = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mLine.data() + pair.from)), zero);
            return _mm_mullo_epi16(pixels, pair.weights);
        };
        if (mPlan.onePairEach)
        {
            // A pair per column, as every enlargement has: two columns at a time, the
            // halves of their products added across.
            const TapPair* pairs = mPlan.pairs.data();
            size_t x = 0;
            for (; x + 2 <= mDestWidth; x += 2)
            {
                const __m128i first = pairAt(pairs[x]);
                const __m128i second = pairAt(pairs[x + 1]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x * kChannels),
                                 _mm_add_epi16(_mm_unpacklo_epi64(first, second),
                                               _mm_unpackhi_epi64(first, second)));
            }
            if (x < mDestWidth)
            {
                const __m128i last = pairAt(pairs[x]);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(sums + x * kChannels),
                                 _mm_add_epi16(last, _mm_srli_si128(last, 8)));
            }
            return sums;
        }
        for (size_t x = 0; x < mDestWidth; ++x)
        {
            __m128i total = zero;
            for (size_t k = mPlan.first[x]; k < mPlan.first[x + 1]; ++k)
                total = _mm_add_epi16(total, pairAt(mPlan.pairs[k]));
            total = _mm_add_epi16(total, _mm_srli_si128(total, 8));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(sums + x * kChannels), total);
        }
        return sums;
    }

private:
    struct Slot
    {
        int32_t row;
        std::vector<uint16_t> sums;
    };
    const Source& mPixels;
    size_t mFirstPixel;
    size_t mStride;
    int32_t mAreaWidth;
    const ColumnPlan& mPlan;
    size_t mDestWidth;
    std::vector<uint32_t> mLine;
    Slot mSlots[2];
    int mOldest = 0;
};

// The filtered pixel (channels of straight colour, 0..255) laid over the word with its own
// alpha as the weight.
uint32_t LayOver(uint32_t dest, uint32_t blue, uint32_t green, uint32_t red, uint32_t alpha)
{
    const uint32_t keep = 256 - alpha;
    const uint32_t destAlpha = Blend::AlphaOf(dest);
    return Blend::Pack(destAlpha + (255 - destAlpha) * alpha / 255,
                       Blend::RedOf(dest) * keep / 256 + red * alpha / 256,
                       Blend::GreenOf(dest) * keep / 256 + green * alpha / 256,
                       Blend::BlueOf(dest) * keep / 256 + blue * alpha / 256);
}

} // namespace

bool MemoryImage::ClipStretchRects(const Rect& destRect, Rect& clippedDest, const Rect& srcRect,
                                   const Rect& clipRect, DoubleRect& srcArea)
{
    return ClipStretch(destRect, clippedDest, srcRect, clipRect, srcArea, false);
}

bool MemoryImage::ClipStretchRectsMirror(const Rect& destRect, Rect& clippedDest,
                                         const Rect& srcRect, const Rect& clipRect,
                                         DoubleRect& srcArea)
{
    return ClipStretch(destRect, clippedDest, srcRect, clipRect, srcArea, true);
}

void MemoryImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                             const Rect& clipRect, const Color& color, int, bool fastStretch)
{
    image->mDrawn = true;
    Rect dest;
    DoubleRect srcArea;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!ClipStretchRects(destRect, dest, srcRect, clipRect, srcArea) || !source ||
        !HasSourcePixels(*source))
        return;
    if (fastStretch)
        FastStretchBlt(*this, image, dest, srcArea, color);
    else
        SlowStretchBlt(*this, image, dest, srcArea);
}

void MemoryImage::StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                                   const Rect& clipRect, const Color& color, int, bool)
{
    image->mDrawn = true;
    Rect dest;
    DoubleRect srcArea;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!ClipStretchRectsMirror(destRect, dest, srcRect, clipRect, srcArea) || !source ||
        !HasSourcePixels(*source))
        return;
    FastStretchBlt(*this, image, dest, srcArea, color, true);
}

void MemoryImage::FastStretchBlt(MemoryImage& dest, Image* image, const Rect& destRect,
                                 const DoubleRect& srcArea, const Color& color, bool mirrored)
{
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return;
    if (color.IsWhite() && source->mWidth > 0 && source->mHeight > 0)
    {
        const uint32_t* from = source->GetBits();
        uint32_t* to = dest.GetBits();
        const double stepX = srcArea.mWidth / destRect.mWidth;
        const double stepY = srcArea.mHeight / destRect.mHeight;
        std::vector<size_t> columns(size_t(destRect.mWidth));
        for (int32_t j = 0; j < destRect.mWidth; ++j)
            columns[size_t(mirrored ? destRect.mWidth - 1 - j : j)] =
                SourceIndex(srcArea.mX + j * stepX, source->mWidth);
        for (int32_t i = 0; i < destRect.mHeight; ++i)
        {
            const uint32_t* sourceRow =
                from +
                SourceIndex(srcArea.mY + i * stepY, source->mHeight) * size_t(source->mWidth);
            uint32_t* destRow =
                to + size_t(destRect.mY + i) * size_t(dest.mWidth) + size_t(destRect.mX);
            for (int32_t j = 0; j < destRect.mWidth; ++j)
            {
                const uint32_t pixel = sourceRow[columns[size_t(j)]];
                if (Blend::AlphaOf(pixel) > 0)
                    destRow[j] = Blend::BlitBlend(destRow[j], pixel);
            }
        }
    }
    dest.BitsChanged();
}

namespace
{

// The 32-bit channel sums of two pixels.
struct Sums
{
    __m128i low;
    __m128i high;
};

__m128i Load(const uint16_t* lanes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
}

// The sums plus the eight 16-bit lanes times the weight, each product whole.
Sums AddProducts(const Sums& sums, __m128i lanes, __m128i weight)
{
    const __m128i low = _mm_mullo_epi16(lanes, weight);
    const __m128i high = _mm_mulhi_epu16(lanes, weight);
    return {_mm_add_epi32(sums.low, _mm_unpacklo_epi16(low, high)),
            _mm_add_epi32(sums.high, _mm_unpackhi_epi16(low, high))};
}

// The channels of two pixels, the sums' top halves, in 16-bit lanes.
__m128i Channels(const Sums& sums)
{
    return _mm_packs_epi32(_mm_srli_epi32(sums.low, 16), _mm_srli_epi32(sums.high, 16));
}

// The filtered stretch of the source area onto a destination of destRect's size, one
// destination row after the other: lay(row from destRect's top, the row's filtered pixels
// as words of their four channels, in a whole number of fours).
template <typename Lay>
void FilteredRows(MemoryImage& source, const Rect& destRect, const DoubleRect& srcArea, Lay lay)
{
    // The whole source pixels that the area touches, inside the image.
    const int32_t x0 = std::max(0, Fixed::Trunc(std::floor(srcArea.mX)));
    const int32_t y0 = std::max(0, Fixed::Trunc(std::floor(srcArea.mY)));
    const int32_t areaWidth =
        std::min(Fixed::Trunc(std::ceil(srcArea.mX - std::floor(srcArea.mX) + srcArea.mWidth)),
                 source.mWidth - x0);
    const int32_t areaHeight =
        std::min(Fixed::Trunc(std::ceil(srcArea.mY - std::floor(srcArea.mY) + srcArea.mHeight)),
                 source.mHeight - y0);
    if (areaWidth <= 0 || areaHeight <= 0)
        return;

    const size_t destWidth = size_t(destRect.mWidth);
    std::vector<Tap> columnTaps =
        AxisTaps(srcArea.mX, srcArea.mWidth, x0, areaWidth, destRect.mWidth, 257);
    std::vector<Tap> rowTaps =
        AxisTaps(srcArea.mY, srcArea.mHeight, y0, areaHeight, destRect.mHeight, 256);
    // The taps come out in destination order for every area the clippers make; sorting,
    // which takes memory of its own, is left for any other.
    const auto byDestination = [](const Tap& a, const Tap& b) { return a.to < b.to; };
    for (std::vector<Tap>* taps : {&columnTaps, &rowTaps})
        if (!std::is_sorted(taps->begin(), taps->end(), byDestination))
            std::stable_sort(taps->begin(), taps->end(), byDestination);

    // Vertical pass, one destination row at a time over the resampled source rows: the
    // row weights add up to at most 256, so each sum stays below 2^24 in its 32-bit lane
    // and its top byte is 0.
    const size_t firstPixel = size_t(y0) * size_t(source.mWidth) + size_t(x0);
    const ColumnPlan plan = PlanColumns(columnTaps, destWidth);
    WithSource(
        source,
        [&](const auto& pixels)
        {
            using Resampler = RowResampler<std::decay_t<decltype(pixels)>>;
            Resampler resampler(pixels, firstPixel, size_t(source.mWidth), areaWidth, plan,
                                destWidth);
            const size_t padded = Resampler::Padded(destWidth);
            const size_t lanes = padded * kChannels;
            const SurfaceRows::Vectors vectors = SurfaceRows::Widest();
            std::vector<uint32_t> filtered(padded);
            std::vector<uint32_t> sums;
            const auto store = [&](size_t k, __m128i first, __m128i second)
            {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(filtered.data() + k / kChannels),
                                 _mm_packus_epi16(first, second));
            };
            auto tap = rowTaps.begin();
            for (int32_t y = 0; y < destRect.mHeight; ++y)
            {
                const auto begin = tap;
                while (tap != rowTaps.end() && tap->to == y)
                    ++tap;
                if (tap - begin <= 2)
                {
                    // One or two rows, the commonest case, each taken once: the second
                    // row made leaves the first one kept.
                    const bool two = tap - begin == 2;
                    const uint16_t* top = begin == tap ? nullptr : resampler.Row(begin->from);
                    const uint16_t* bottom = two ? resampler.Row((begin + 1)->from) : top;
                    if (!top)
                        std::fill(filtered.begin(), filtered.end(), 0u);
                    else
                        FilteredLanes::MixRows(vectors, filtered.data(), top,
                                               uint16_t(begin->weight), bottom,
                                               uint16_t(two ? (begin + 1)->weight : 0), padded);
                }
                else
                {
                    sums.assign(lanes, 0u);
                    for (auto t = begin; t != tap; ++t)
                    {
                        const uint16_t* row = resampler.Row(t->from);
                        const __m128i weight = _mm_set1_epi16(short(t->weight));
                        for (size_t k = 0; k < lanes; k += 8)
                        {
                            auto* at = reinterpret_cast<__m128i*>(sums.data() + k);
                            const Sums total =
                                AddProducts(Sums{_mm_loadu_si128(at), _mm_loadu_si128(at + 1)},
                                            Load(row + k), weight);
                            _mm_storeu_si128(at, total.low);
                            _mm_storeu_si128(at + 1, total.high);
                        }
                    }
                    const auto channels = [&](size_t k)
                    {
                        const auto* at = reinterpret_cast<const __m128i*>(sums.data() + k);
                        return Channels(Sums{_mm_loadu_si128(at), _mm_loadu_si128(at + 1)});
                    };
                    for (size_t k = 0; k < lanes; k += 16)
                        store(k, channels(k), channels(k + 8));
                }
                lay(y, filtered.data());
            }
        });
}

// The filtered pixel laid over the word; a pixel of alpha 0 leaves it.
uint32_t LayFiltered(uint32_t dest, uint32_t pixel)
{
    const uint32_t alpha = Blend::AlphaOf(pixel);
    return alpha == 0 ? dest
                      : LayOver(dest, Blend::BlueOf(pixel), Blend::GreenOf(pixel),
                                Blend::RedOf(pixel), alpha);
}

// Four filtered pixels laid over clear pixels: each colour channel takes the pixel's
// alpha / 256, and the alpha stays.
__m128i OverClear(const uint32_t* pixels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const auto lay = [&](__m128i channels)
    {
        const __m128i alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xFF), 0xFF);
        const __m128i colours = _mm_srli_epi16(_mm_mullo_epi16(channels, alphas), 8);
        return _mm_or_si128(_mm_andnot_si128(alphaLanes, colours),
                            _mm_and_si128(alphaLanes, alphas));
    };
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    return _mm_packus_epi16(lay(_mm_unpacklo_epi8(words, zero)),
                            lay(_mm_unpackhi_epi8(words, zero)));
}

} // namespace

void MemoryImage::SlowStretchBlt(MemoryImage& dest, Image* image, const Rect& destRect,
                                 const DoubleRect& srcArea)
{
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return;
    uint32_t* words = dest.GetBits();
    FilteredRows(*source, destRect, srcArea,
                 [&](int32_t y, const uint32_t* pixels)
                 {
                     uint32_t* destRow = words + size_t(destRect.mY + y) * size_t(dest.mWidth) +
                                         size_t(destRect.mX);
                     for (int32_t x = 0; x < destRect.mWidth; ++x)
                         destRow[x] = LayFiltered(destRow[x], pixels[x]);
                 });
    dest.BitsChanged();
}

bool MemoryImage::FilteredStretchRows(Image* image, const Rect& destRect, const Rect& srcRect,
                                      const Rect& clipRect,
                                      const std::function<void(int32_t, const uint32_t*)>& row)
{
    image->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(image);
    Rect dest;
    DoubleRect srcArea;
    if (!ClipStretchRects(destRect, dest, srcRect, clipRect, srcArea) || !source ||
        !HasSourcePixels(*source))
        return false;
    FilteredRows(*source, dest, srcArea, row);
    return true;
}

bool MemoryImage::SlowStretchRows(Image* image, const Rect& destRect, const Rect& srcRect,
                                  const Rect& clipRect,
                                  const std::function<void(int32_t, const uint32_t*)>& row)
{
    // Room for the whole number of fours the pixels come in.
    std::vector<uint32_t> words(size_t(std::max(0, clipRect.Intersection(destRect).mWidth)) + 3);
    return FilteredStretchRows(image, destRect, srcRect, clipRect,
                               [&](int32_t y, const uint32_t* pixels)
                               {
                                   for (size_t x = 0; x + 3 < words.size(); x += 4)
                                       _mm_storeu_si128(
                                           reinterpret_cast<__m128i*>(words.data() + x),
                                           OverClear(pixels + x));
                                   row(y, words.data());
                               });
}

} // namespace Dudi
