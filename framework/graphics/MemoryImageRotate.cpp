// Memory images: float-position and rotated blits. Every destination pixel of the rotated
// box is mapped back into the source in 16.16 fixed point and filtered from the 2 x 2
// source pixels there; each row is first cut to the pixels whose whole neighbourhood lies
// inside the source rectangle.
#include "graphics/MemoryImage.h"

#include "graphics/DrawMode.h"
#include "graphics/PixelBlend.h"
#include "graphics/SourcePixels.h"
#include "raster/FixedMath.h"

#include <algorithm>
#include <cmath>

namespace Dudi
{
namespace
{

// The columns of one destination row that are drawn, counted from the box's left edge.
struct ColumnRange
{
    int64_t first;
    int64_t last;
};

// Cuts the row along one source axis: pos is the row's first sample on that axis (16.16,
// relative to the source rectangle), step its change per column and size the rectangle's
// extent. The cut keeps a sample and its next neighbour on the axis inside; because the
// divisions truncate, it drops the first source column or row on the way in. False when
// the whole row is skipped.
bool CutAxis(ColumnRange& range, int32_t pos, int32_t step, int32_t size, bool vertical)
{
    const int64_t s = pos;
    const int64_t extent = int64_t(size) * Fixed::kOne;
    if (step > 0)
    {
        if (Fixed::ToInt(pos) >= size - 1)
            return false;
        range.first = std::max(range.first, (Fixed::kOne - s) / step);
        range.last = std::min(range.last, (extent - s - 0x17FFF) / step);
    }
    else if (step < 0)
    {
        if (pos < 0)
            return false;
        range.first = std::max(range.first, (extent - s - 0x27FFF) / step);
        range.last = std::min(range.last, vertical ? -(s / step) : (0x7FFF - s) / step);
    }
    else if (pos < 0 || s >= extent - Fixed::kOne)
    {
        return false;
    }
    return true;
}

// How the filtered sample is tinted by a colour other than white. In the normal mode the
// colour scales the corner weights by its alpha (weightScale) and each channel by
// (channel + 1) / 256; in the additive mode the weights stay (256) and each channel is
// scaled by the channel times the alpha.
struct Tint
{
    uint32_t weightScale;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

Tint TintFor(const Color& color, bool additive)
{
    if (additive)
        return {256, Blend::AdditiveFactor(color.mAlpha, color.mRed),
                Blend::AdditiveFactor(color.mAlpha, color.mGreen),
                Blend::AdditiveFactor(color.mAlpha, color.mBlue)};
    return {uint32_t(color.mAlpha), uint32_t(color.mRed) + 1, uint32_t(color.mGreen) + 1,
            uint32_t(color.mBlue) + 1};
}

// The filtered sample: the summed weight (0..254) and the channels premultiplied by it.
struct Sample
{
    uint32_t alpha;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

template <bool kTinted, typename Source>
Sample Filter(const Source& pixels, size_t at, size_t stride, uint32_t u, uint32_t v,
              const Tint& tint)
{
    const uint32_t p[4] = {pixels(at), pixels(at + 1), pixels(at + stride),
                           pixels(at + stride + 1)};
    const Fixed::BilinearWeights corners = Fixed::Bilinear(u, v);
    const uint32_t weight[4] = {corners.w00, corners.w10, corners.w01, corners.w11};
    Sample sample{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
    {
        uint32_t w = Fixed::AlphaWeight(weight[i], Blend::AlphaOf(p[i]));
        if (kTinted)
            w = (w * tint.weightScale) >> 8;
        sample.alpha += w;
        sample.red += Blend::RedOf(p[i]) * w;
        sample.green += Blend::GreenOf(p[i]) * w;
        sample.blue += Blend::BlueOf(p[i]) * w;
    }
    sample.red >>= 8;
    sample.green >>= 8;
    sample.blue >>= 8;
    if (kTinted)
    {
        sample.red = (sample.red * tint.red) >> 8;
        sample.green = (sample.green * tint.green) >> 8;
        sample.blue = (sample.blue * tint.blue) >> 8;
    }
    return sample;
}

// Premultiplied source-over, returned to straight colour; a nearly opaque sample replaces
// the pixel.
uint32_t NormalOver(uint32_t dest, const Sample& s)
{
    if (s.alpha > 250)
        return Blend::Pack(255, s.red, s.green, s.blue);
    const uint32_t destAlpha = Blend::AlphaOf(dest);
    const uint32_t keep = 256 - s.alpha;
    const uint32_t total = 256 - (((256 - destAlpha) * keep) >> 8);
    auto channel = [&](uint32_t d, uint32_t p)
    { return ((d * destAlpha >> 8) * keep + 256 * p) / total; };
    return Blend::Pack(total - 1, channel(Blend::RedOf(dest), s.red),
                       channel(Blend::GreenOf(dest), s.green),
                       channel(Blend::BlueOf(dest), s.blue));
}

uint32_t AdditiveOver(uint32_t dest, const Sample& s)
{
    return Blend::AddColor(dest, s.red, s.green, s.blue);
}

// What a rotated blit fixes for all its rows.
struct RotatedBlit
{
    double cos;
    double sin;
    int32_t du; // source steps per destination column, 16.16
    int32_t dv;
    int32_t left; // the box, its corner truncated
    int32_t top;
    int32_t lastColumn;
    double height;
    float x; // where the source rectangle's corner goes, unturned
    float y;
    float centerX; // rotation centre, relative to that corner
    float centerY;
    int32_t srcWidth;
    int32_t srcHeight;
    size_t stride; // of the source image
    size_t origin; // the source rectangle's corner in the source image
    uint32_t* destWords;
    size_t destWidth;
    Tint tint;
};

template <bool kTinted, typename Source, typename Over>
void DrawRotated(const RotatedBlit& blit, const Source& pixels, Over over)
{
    for (int32_t row = 0; row < blit.height; ++row)
    {
        const int32_t destY = blit.top + row;
        // The inverse mapping of the row's first pixel, relative to the source rectangle.
        const float fx = float(blit.left) - blit.centerX - blit.x;
        const float fy = float(destY) - blit.centerY - blit.y;
        const int32_t u0 =
            Fixed::TruncSaturated(65536.0 * (fx * blit.cos - fy * blit.sin + blit.centerX));
        const int32_t v0 =
            Fixed::TruncSaturated(65536.0 * (fx * blit.sin + fy * blit.cos + blit.centerY));
        ColumnRange range{0, blit.lastColumn};
        if (!CutAxis(range, u0, blit.du, blit.srcWidth, false) ||
            !CutAxis(range, v0, blit.dv, blit.srcHeight, true) || range.first > range.last)
        {
            continue;
        }
        uint32_t* destRow = blit.destWords + size_t(destY) * blit.destWidth + size_t(blit.left);
        // Held in 64 bits so that sources wider or taller than 16.16 can count are still
        // read only inside the cut.
        int64_t u = u0 + range.first * blit.du;
        int64_t v = v0 + range.first * blit.dv;
        for (int64_t column = range.first; column <= range.last; ++column)
        {
            const size_t at = blit.origin + size_t(v >> 16) * blit.stride + size_t(u >> 16);
            const Sample sample =
                Filter<kTinted>(pixels, at, blit.stride, uint32_t(u), uint32_t(v), blit.tint);
            if (sample.alpha != 0)
                destRow[column] = over(destRow[column], sample);
            u += blit.du;
            v += blit.dv;
        }
    }
}

} // namespace

void MemoryImage::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                       const Color& color, int drawMode)
{
    image->mDrawn = true;
    BltRotated(image, x, y, srcRect, clipRect, color, drawMode, 0.0, 0.0f, 0.0f);
}

bool MemoryImage::GetRotatedBounds(float x, float y, const Rect& srcRect, const Rect& clipRect,
                                   DoubleRect& bounds, float rotCenterX, float rotCenterY,
                                   double rot)
{
    const double c = std::cos(rot);
    const double s = std::sin(rot);
    const double w = srcRect.mWidth;
    const double h = srcRect.mHeight;
    const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    for (int i = 0; i < 4; ++i)
    {
        const double px = corners[i][0] - rotCenterX;
        const double py = corners[i][1] - rotCenterY;
        const double cornerX = rotCenterX + c * px + s * py + x;
        const double cornerY = rotCenterY + c * py - s * px + y;
        left = i == 0 ? cornerX : std::min(left, cornerX);
        right = i == 0 ? cornerX : std::max(right, cornerX);
        top = i == 0 ? cornerY : std::min(top, cornerY);
        bottom = i == 0 ? cornerY : std::max(bottom, cornerY);
    }
    const DoubleRect box =
        DoubleRect(left, top, right - left, bottom - top)
            .Intersection(DoubleRect(clipRect.mX, clipRect.mY, clipRect.mWidth, clipRect.mHeight));
    // Written so that a box made of NaN (from a NaN angle or position) counts as empty.
    if (!(box.mWidth > 0 && box.mHeight > 0))
        return false;
    bounds = box;
    return true;
}

void MemoryImage::BltRotated(Image* image, float x, float y, const Rect& srcRect,
                             const Rect& clipRect, const Color& color, int drawMode, double rot,
                             float rotCenterX, float rotCenterY)
{
    image->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(image);
    DoubleRect box;
    if (!GetRotatedBounds(x, y, srcRect, clipRect, box, rotCenterX, rotCenterY, rot) || !source)
        return;

    RotatedBlit blit;
    blit.cos = std::cos(rot);
    blit.sin = std::sin(rot);
    blit.du = Fixed::Trunc(blit.cos * 65536);
    blit.dv = Fixed::Trunc(blit.sin * 65536);
    blit.left = Fixed::Trunc(box.mX);
    blit.top = Fixed::Trunc(box.mY);
    blit.lastColumn = Fixed::Trunc(box.mWidth - 1);
    blit.height = box.mHeight;
    blit.x = x;
    blit.y = y;
    blit.centerX = rotCenterX;
    blit.centerY = rotCenterY;
    blit.srcWidth = srcRect.mWidth;
    blit.srcHeight = srcRect.mHeight;
    blit.stride = size_t(source->mWidth);
    blit.origin = size_t(srcRect.mY) * blit.stride + size_t(srcRect.mX);
    blit.destWords = GetBits();
    blit.destWidth = size_t(mWidth);
    blit.tint = TintFor(color, drawMode != DRAWMODE_NORMAL);

    const bool tinted = !color.IsWhite();
    WithSource(*source,
               [&](const auto& pixels)
               {
                   if (drawMode == DRAWMODE_NORMAL)
                   {
                       if (tinted)
                           DrawRotated<true>(blit, pixels, NormalOver);
                       else
                           DrawRotated<false>(blit, pixels, NormalOver);
                   }
                   else if (tinted)
                   {
                       DrawRotated<true>(blit, pixels, AdditiveOver);
                   }
                   else
                   {
                       DrawRotated<false>(blit, pixels, AdditiveOver);
                   }
               });
    BitsChanged();
}

} // namespace Dudi
