// Memory images: lines in the normal and additive modes and antialiased lines. The end
// points arrive clipped to the image; coordinates are truncated toward zero.
#include "graphics/MemoryImage.h"

#include "core/FixedMath.h"
#include "graphics/DrawMode.h"
#include "graphics/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Dudi
{
namespace
{

using Fixed::Trunc;

// Lines write their colour channels as (255 c + 127) / 256, so 255 becomes 254.
constexpr uint32_t LineChannel(uint32_t channel)
{
    return (255 * channel + 127) / 256;
}

// Steps from one end point to the other along the major axis (y when |dx| <= |dy|,
// else x) with an integer error term, plotting the first pixel and one pixel per major
// coordinate, and stops early when a minor step would leave the pixel box of the end
// points. The normal line seeds its error term with the start's minor fraction.
template <typename Plot>
void StepLine(double startX, double startY, double endX, double endY, bool seedWithFraction,
              Plot plot)
{
    const int left = Trunc(std::min(startX, endX));
    const int right = Trunc(std::max(startX, endX));
    const int top = Trunc(std::min(startY, endY));
    const int bottom = Trunc(std::max(startY, endY));

    const bool yMajor = std::fabs(endX - startX) <= std::fabs(endY - startY);
    double startMajor = yMajor ? startY : startX;
    double startMinor = yMajor ? startX : startY;
    double endMajor = yMajor ? endY : endX;
    double endMinor = yMajor ? endX : endY;
    if (startMajor > endMajor)
    {
        std::swap(startMajor, endMajor);
        std::swap(startMinor, endMinor);
    }
    const int minorStep = endMinor - startMinor < 0 ? -1 : 1;
    const double minorDiff = std::fabs(endMinor - startMinor);
    const double majorDiff = endMajor - startMajor;

    const int32_t errorGrow = Trunc(2 * minorDiff);
    const int32_t errorStep = Trunc(2 * (minorDiff - majorDiff));
    int32_t error = Trunc(2 * minorDiff - majorDiff);
    if (seedWithFraction)
        error = Trunc((startMinor - Trunc(startMinor)) * errorGrow + error);

    auto plotAt = [&](int major, int minor)
    {
        if (yMajor)
            plot(minor, major);
        else
            plot(major, minor);
    };
    int minor = Trunc(startMinor);
    plotAt(Trunc(startMajor), minor);
    for (int major = Trunc(startMajor) + 1; major <= endMajor; ++major)
    {
        if (error < 1)
        {
            error = Fixed::WrapAdd(error, errorGrow);
        }
        else
        {
            minor += minorStep;
            const int x = yMajor ? minor : major;
            const int y = yMajor ? major : minor;
            if (x < left || x > right || y < top || y > bottom)
                return;
            error = Fixed::WrapAdd(error, errorStep);
        }
        plotAt(major, minor);
    }
}

} // namespace

bool MemoryImage::FillStraightLine(double startX, double startY, double endX, double endY,
                                   const Color& color)
{
    // Straight lines are plain fills, so they blend normally in every draw mode.
    if (startY == endY)
    {
        const int left = Trunc(std::min(startX, endX));
        MemoryImage::FillRect(
            Rect(left, Trunc(startY), Trunc(std::max(startX, endX)) - left + 1, 1), color,
            DRAWMODE_NORMAL);
        return true;
    }
    if (startX == endX)
    {
        const int top = Trunc(std::min(startY, endY));
        MemoryImage::FillRect(Rect(Trunc(startX), top, 1, Trunc(std::max(startY, endY)) - top + 1),
                              color, DRAWMODE_NORMAL);
        return true;
    }
    return false;
}

void MemoryImage::DrawLine(double startX, double startY, double endX, double endY,
                           const Color& color, int drawMode)
{
    if (FillStraightLine(startX, startY, endX, endY, color))
        return;
    if (drawMode == DRAWMODE_NORMAL)
        NormalDrawLine(startX, startY, endX, endY, color);
    else if (drawMode == DRAWMODE_ADDITIVE)
        AdditiveDrawLine(startX, startY, endX, endY, color);
    BitsChanged();
}

void MemoryImage::NormalDrawLine(double startX, double startY, double endX, double endY,
                                 const Color& color)
{
    uint32_t* words = GetBits();
    const size_t width = size_t(mWidth);
    const uint32_t alpha = uint32_t(color.mAlpha);
    if (alpha == 255)
    {
        const uint32_t word =
            Blend::Pack(255, LineChannel(uint32_t(color.mRed)), LineChannel(uint32_t(color.mGreen)),
                        LineChannel(uint32_t(color.mBlue)));
        StepLine(startX, startY, endX, endY, true,
                 [&](int x, int y) { words[size_t(y) * width + size_t(x)] = word; });
        return;
    }
    // Translucent lines premultiply their colour and write opaque pixels.
    auto premultiplied = [alpha](int32_t channel)
    { return LineChannel((alpha * uint32_t(channel) + 128) / 256); };
    const uint32_t red = premultiplied(color.mRed);
    const uint32_t green = premultiplied(color.mGreen);
    const uint32_t blue = premultiplied(color.mBlue);
    const uint32_t keep = 256 - alpha;
    StepLine(startX, startY, endX, endY, true,
             [&](int x, int y)
             {
                 uint32_t& d = words[size_t(y) * width + size_t(x)];
                 d = Blend::Pack(255, (Blend::RedOf(d) * keep + 127) / 256 + red,
                                 (Blend::GreenOf(d) * keep + 127) / 256 + green,
                                 (Blend::BlueOf(d) * keep + 127) / 256 + blue);
             });
}

void MemoryImage::AdditiveDrawLine(double startX, double startY, double endX, double endY,
                                   const Color& color)
{
    uint32_t* words = GetBits();
    const size_t width = size_t(mWidth);
    const uint32_t red = Blend::AdditiveFactor(color.mAlpha, color.mRed);
    const uint32_t green = Blend::AdditiveFactor(color.mAlpha, color.mGreen);
    const uint32_t blue = Blend::AdditiveFactor(color.mAlpha, color.mBlue);
    StepLine(startX, startY, endX, endY, false,
             [&](int x, int y)
             {
                 uint32_t& d = words[size_t(y) * width + size_t(x)];
                 d = Blend::Pack(255, SaturatingAdd(Blend::RedOf(d), red),
                                 SaturatingAdd(Blend::GreenOf(d), green),
                                 SaturatingAdd(Blend::BlueOf(d), blue));
             });
}

void MemoryImage::DrawLineAA(double startX, double startY, double endX, double endY,
                             const Color& color, int drawMode)
{
    if (FillStraightLine(startX, startY, endX, endY, color))
        return;
    // There is no additive antialiased line: other modes draw nothing.
    if (drawMode == DRAWMODE_NORMAL)
        NormalDrawLineAA(startX, startY, endX, endY, color);
    BitsChanged();
}

void MemoryImage::NormalDrawLineAA(double startX, double startY, double endX, double endY,
                                   const Color& color)
{
    uint32_t* words = GetBits();
    if (Trunc(startY) > Trunc(endY))
    {
        std::swap(startX, endX);
        std::swap(startY, endY);
    }
    const int startCol = Trunc(startX);
    const int startRow = Trunc(startY);
    const int endCol = Trunc(endX);
    const int endRow = Trunc(endY);
    const int columns = std::abs(endCol - startCol);
    const int rows = endRow - startRow;
    const int xDir = endX - startX < 0 ? -1 : 1;

    const uint32_t colorAlpha = uint32_t(color.mAlpha);
    // Pixels of coverage 0 are skipped: over a transparent pixel their blend would divide
    // by zero, and anywhere else they would change nothing.
    auto cover = [&](int x, int y, uint32_t coverage)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        const uint32_t a = colorAlpha == 255 ? coverage : (colorAlpha + 1) * coverage / 256;
        if (a == 0)
            return;
        uint32_t& d = words[size_t(y) * size_t(mWidth) + size_t(x)];
        d = Blend::FillBlend(d, uint32_t(color.mRed), uint32_t(color.mGreen), uint32_t(color.mBlue),
                             a);
    };

    // The 16.16 accumulator holds how far the line has moved off the current minor pixel;
    // its top fraction byte splits the coverage between that pixel and the next.
    int32_t accumulator =
        Trunc(std::fabs(startX - startCol) * std::fabs(startY - startRow) * 65536);
    uint32_t split = uint32_t(accumulator >> 8) & 255;
    int x = startCol;
    int y = startRow;
    cover(x, y, 255 - split);
    if (columns < rows)
    {
        int32_t step = Trunc((endX - startX) / (endY - startY) * 65536);
        if (step < 0)
            step = Fixed::WrapNeg(step);
        for (int i = 1; i < rows; ++i)
        {
            ++y;
            accumulator = Fixed::WrapAdd(accumulator, step);
            if (accumulator >= Fixed::kOne)
            {
                x += xDir;
                accumulator &= 0xFFFF;
            }
            split = uint32_t(accumulator >> 8) & 255;
            cover(x, y, 255 - split);
            cover(x + xDir, y, split);
        }
    }
    else
    {
        const int32_t step = Trunc((endY - startY) / std::fabs(endX - startX) * 65536);
        for (int i = 1; i < columns; ++i)
        {
            x += xDir;
            accumulator = Fixed::WrapAdd(accumulator, step);
            if (accumulator >= Fixed::kOne)
            {
                ++y;
                accumulator &= 0xFFFF;
            }
            split = uint32_t(accumulator >> 8) & 255;
            cover(x, y, 255 - split);
            cover(x, y + 1, split);
        }
    }
    cover(endCol, endRow, 255 - split);
}

} // namespace Dudi
