// Memory images: float-position and rotated blits. Every destination pixel of the rotated
// box is mapped back into the source in 16.16 fixed point and filtered from the 2 x 2
// source pixels there; each row is first cut to the pixels whose whole neighbourhood lies
// inside the source rectangle.
#include "graphics/MemoryImage.h"

#include "core/FixedMath.h"
#include "graphics/DrawMode.h"
#include "graphics/PixelBlend.h"
#include "graphics/RotatedRows.h"
#include "graphics/SourcePixels.h"

#include <algorithm>
#include <cmath>

namespace Dudi
{
namespace
{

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
    const Neighbourhood n = Neighbours(pixels, at, stride, u, v);
    Sample sample{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
    {
        uint32_t w = n.weight[i];
        if (kTinted)
            w = (w * tint.weightScale) >> 8;
        sample.alpha += w;
        sample.red += Blend::RedOf(n.pixel[i]) * w;
        sample.green += Blend::GreenOf(n.pixel[i]) * w;
        sample.blue += Blend::BlueOf(n.pixel[i]) * w;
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

// Where a rotated blit reads and writes, besides its rows.
struct RotatedBlit
{
    size_t stride; // of the source image
    size_t origin; // the source rectangle's corner in the source image
    uint32_t* destWords;
    size_t destWidth;
    Tint tint;
};

template <bool kTinted, typename Source, typename Over>
void DrawRotated(const RotatedRows& rows, const RotatedBlit& blit, const Source& pixels, Over over)
{
    rows.ForEachRow(
        [&](int32_t destY, int64_t first, int64_t last, int64_t u, int64_t v)
        {
            uint32_t* destRow =
                blit.destWords + size_t(destY) * blit.destWidth + size_t(rows.Left());
            for (int64_t column = first; column <= last; ++column)
            {
                const size_t at = blit.origin + size_t(v >> 16) * blit.stride + size_t(u >> 16);
                const Sample sample =
                    Filter<kTinted>(pixels, at, blit.stride, uint32_t(u), uint32_t(v), blit.tint);
                if (sample.alpha != 0)
                    destRow[column] = over(destRow[column], sample);
                u += rows.Du();
                v += rows.Dv();
            }
        });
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
    if (!GetRotatedBounds(x, y, srcRect, clipRect, box, rotCenterX, rotCenterY, rot) || !source ||
        !HasSourcePixels(*source))
        return;

    const RotatedRows rows(box, x, y, srcRect, rotCenterX, rotCenterY, rot);
    RotatedBlit blit;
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
                           DrawRotated<true>(rows, blit, pixels, NormalOver);
                       else
                           DrawRotated<false>(rows, blit, pixels, NormalOver);
                   }
                   else if (tinted)
                   {
                       DrawRotated<true>(rows, blit, pixels, AdditiveOver);
                   }
                   else
                   {
                       DrawRotated<false>(rows, blit, pixels, AdditiveOver);
                   }
               });
    BitsChanged();
}

} // namespace Dudi
