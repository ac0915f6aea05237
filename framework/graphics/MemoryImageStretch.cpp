// Memory images: stretched blits. The clippers cut the destination to the clip rectangle
// and shrink the source area in proportion; the nearest-pixel stretch samples the source
// directly, the filtered one resamples it in two separable passes.
#include "graphics/MemoryImage.h"

#include "core/FixedMath.h"
#include "graphics/PixelBlend.h"
#include "graphics/SourcePixels.h"

#include <algorithm>
#include <cmath>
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
    std::vector<Tap> taps;
    auto add = [&](double position, int32_t from, double share)
    {
        const int32_t to = Fixed::Trunc(position) - 1;
        const uint32_t weight = uint32_t(Fixed::Trunc(share * unit));
        if (to >= 0 && to < destLength && weight > 0)
            taps.push_back({to, from, weight});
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
            taps.push_back({p - 1, from, near});
        if (near < unit)
            taps.push_back({p - 1, std::min(from + 1, areaLength - 1), unit - near});
    }
    return taps;
}

// Four channel sums per pixel, in the order blue, green, red, alpha.
constexpr size_t kChannels = 4;

void AddWeighted(uint32_t* sums, uint32_t pixel, uint32_t weight)
{
    sums[0] += Blend::BlueOf(pixel) * weight;
    sums[1] += Blend::GreenOf(pixel) * weight;
    sums[2] += Blend::RedOf(pixel) * weight;
    sums[3] += Blend::AlphaOf(pixel) * weight;
}

// The horizontal pass of the filtered stretch, run on demand: a source row of the area
// resampled to the destination's width. Consecutive destination rows share at most the
// source rows where they meet, so only the two rows resampled last are kept, and memory
// stays a few destination rows whatever the sizes.
template <typename Source>
class RowResampler
{
public:
    RowResampler(const Source& pixels, size_t firstPixel, size_t stride,
                 const std::vector<Tap>& taps, size_t destWidth)
        : mPixels(pixels), mFirstPixel(firstPixel), mStride(stride),
          mTaps(taps), mSlots{Slot{-1, std::vector<uint32_t>(destWidth * kChannels)},
                              Slot{-1, std::vector<uint32_t>(destWidth * kChannels)}}
    {
    }

    // The channel sums of the area's row r, per destination pixel.
    const uint32_t* Row(int32_t r)
    {
        for (const Slot& slot : mSlots)
            if (slot.row == r)
                return slot.sums.data();
        Slot& slot = mSlots[mOldest];
        mOldest ^= 1;
        slot.row = r;
        std::fill(slot.sums.begin(), slot.sums.end(), 0u);
        const size_t first = mFirstPixel + size_t(r) * mStride;
        for (const Tap& tap : mTaps)
            AddWeighted(slot.sums.data() + size_t(tap.to) * kChannels,
                        mPixels(first + size_t(tap.from)), tap.weight);
        return slot.sums.data();
    }

private:
    struct Slot
    {
        int32_t row;
        std::vector<uint32_t> sums;
    };
    const Source& mPixels;
    size_t mFirstPixel;
    size_t mStride;
    const std::vector<Tap>& mTaps;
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

void MemoryImage::SlowStretchBlt(MemoryImage& dest, Image* image, const Rect& destRect,
                                 const DoubleRect& srcArea)
{
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return;

    // The whole source pixels that the area touches, inside the image.
    const int32_t x0 = std::max(0, Fixed::Trunc(std::floor(srcArea.mX)));
    const int32_t y0 = std::max(0, Fixed::Trunc(std::floor(srcArea.mY)));
    const int32_t areaWidth =
        std::min(Fixed::Trunc(std::ceil(srcArea.mX - std::floor(srcArea.mX) + srcArea.mWidth)),
                 source->mWidth - x0);
    const int32_t areaHeight =
        std::min(Fixed::Trunc(std::ceil(srcArea.mY - std::floor(srcArea.mY) + srcArea.mHeight)),
                 source->mHeight - y0);
    if (areaWidth <= 0 || areaHeight <= 0)
        return;

    const size_t destWidth = size_t(destRect.mWidth);
    const std::vector<Tap> columnTaps =
        AxisTaps(srcArea.mX, srcArea.mWidth, x0, areaWidth, destRect.mWidth, 257);
    std::vector<Tap> rowTaps =
        AxisTaps(srcArea.mY, srcArea.mHeight, y0, areaHeight, destRect.mHeight, 256);
    std::stable_sort(rowTaps.begin(), rowTaps.end(),
                     [](const Tap& a, const Tap& b) { return a.to < b.to; });

    // Vertical pass, one destination row at a time over the resampled source rows.
    uint32_t* words = dest.GetBits();
    const size_t firstPixel = size_t(y0) * size_t(source->mWidth) + size_t(x0);
    WithSource(*source,
               [&](const auto& pixels)
               {
                   RowResampler resampler(pixels, firstPixel, size_t(source->mWidth), columnTaps,
                                          destWidth);
                   std::vector<uint32_t> sums(destWidth * kChannels);
                   auto tap = rowTaps.begin();
                   for (int32_t y = 0; y < destRect.mHeight; ++y)
                   {
                       std::fill(sums.begin(), sums.end(), 0u);
                       for (; tap != rowTaps.end() && tap->to == y; ++tap)
                       {
                           const uint32_t* row = resampler.Row(tap->from);
                           for (size_t k = 0; k < sums.size(); ++k)
                               sums[k] += row[k] * tap->weight;
                       }
                       uint32_t* destRow = words + size_t(destRect.mY + y) * size_t(dest.mWidth) +
                                           size_t(destRect.mX);
                       for (size_t x = 0; x < destWidth; ++x)
                       {
                           const uint32_t* pixel = &sums[x * kChannels];
                           const uint32_t alpha = pixel[3] >> 16;
                           if (alpha != 0)
                               destRow[x] = LayOver(destRow[x], pixel[0] >> 16, pixel[1] >> 16,
                                                    pixel[2] >> 16, alpha);
                       }
                   }
               });
    dest.BitsChanged();
}

} // namespace Dudi
