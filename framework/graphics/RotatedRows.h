// The inverse mapping of a rotated blit, shared by memory images and surfaces: each row of
// the destination box mapped back into the source rectangle in 16.16 fixed point, and cut
// to the columns whose sample has its right and lower neighbours inside the rectangle.
#pragma once

#include "core/FixedMath.h"
#include "graphics/DoubleRect.h"
#include "graphics/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Dudi
{

class RotatedRows
{
public:
    // box: the rotated bounds, cut to the clip; (x, y): where the source rectangle's corner
    // goes unturned; the centre is relative to that corner.
    RotatedRows(const DoubleRect& box, float x, float y, const Rect& srcRect, float rotCenterX,
                float rotCenterY, double rot)
        : mCos(std::cos(rot)), mSin(std::sin(rot)), mDu(Fixed::Trunc(mCos * 65536)),
          mDv(Fixed::Trunc(mSin * 65536)), mLeft(Fixed::Trunc(box.mX)), mTop(Fixed::Trunc(box.mY)),
          mLastColumn(Fixed::Trunc(box.mWidth - 1)), mHeight(box.mHeight), mX(x), mY(y),
          mCenterX(rotCenterX), mCenterY(rotCenterY), mSrcWidth(srcRect.mWidth),
          mSrcHeight(srcRect.mHeight)
    {
    }

    // Source steps per destination column, 16.16.
    int32_t Du() const { return mDu; }
    int32_t Dv() const { return mDv; }
    // The box's left edge, truncated.
    int32_t Left() const { return mLeft; }

    // Calls draw(destination row, first column, last column, u, v) for every row that has
    // columns to draw; columns count from Left(), and (u, v) is the 16.16 sample of the
    // first column relative to the source rectangle's corner, advancing by (Du(), Dv()) per
    // column. Held in 64 bits, so that sources wider or taller than 16.16 can count are
    // still read only inside the cut.
    template <typename Draw>
    void ForEachRow(Draw draw) const
    {
        for (int32_t row = 0; row < mHeight; ++row)
        {
            const int32_t destY = mTop + row;
            const float fx = float(mLeft) - mCenterX - mX;
            const float fy = float(destY) - mCenterY - mY;
            const int32_t u = Fixed::TruncSaturated(65536.0 * (fx * mCos - fy * mSin + mCenterX));
            const int32_t v = Fixed::TruncSaturated(65536.0 * (fx * mSin + fy * mCos + mCenterY));
            int64_t first = 0;
            int64_t last = mLastColumn;
            if (!CutAxis(first, last, u, mDu, mSrcWidth, false) ||
                !CutAxis(first, last, v, mDv, mSrcHeight, true) || first > last)
                continue;
            draw(destY, first, last, u + first * mDu, v + first * mDv);
        }
    }

private:
    // Cuts the row along one source axis: pos is the row's first sample on that axis, step
    // its change per column and size the rectangle's extent. The cut keeps a sample and its
    // next neighbour on the axis inside; because the divisions truncate, it drops the first
    // source column or row on the way in. False when the whole row is skipped.
    static bool CutAxis(int64_t& first, int64_t& last, int32_t pos, int32_t step, int32_t size,
                        bool vertical)
    {
        const int64_t s = pos;
        const int64_t extent = int64_t(size) * Fixed::kOne;
        if (step > 0)
        {
            if (Fixed::ToInt(pos) >= size - 1)
                return false;
            first = std::max(first, (Fixed::kOne - s) / step);
            last = std::min(last, (extent - s - 0x17FFF) / step);
        }
        else if (step < 0)
        {
            if (pos < 0)
                return false;
            first = std::max(first, (extent - s - 0x27FFF) / step);
            last = std::min(last, vertical ? -(s / step) : (0x7FFF - s) / step);
        }
        else if (pos < 0 || s >= extent - Fixed::kOne)
        {
            return false;
        }
        return true;
    }

    double mCos;
    double mSin;
    int32_t mDu;
    int32_t mDv;
    int32_t mLeft;
    int32_t mTop;
    int32_t mLastColumn;
    double mHeight;
    float mX;
    float mY;
    float mCenterX;
    float mCenterY;
    int32_t mSrcWidth;
    int32_t mSrcHeight;
};

// The 2 x 2 source pixels of the 16.16 sample (u, v), whose top-left one is at index at
// with rows stride apart, and each one's bilinear weight scaled by its alpha (0..254).
struct Neighbourhood
{
    uint32_t pixel[4];
    uint32_t weight[4];
};

template <typename Source>
Neighbourhood Neighbours(const Source& pixels, size_t at, size_t stride, uint32_t u, uint32_t v)
{
    Neighbourhood n{{pixels(at), pixels(at + 1), pixels(at + stride), pixels(at + stride + 1)}, {}};
    const Fixed::BilinearWeights corners = Fixed::Bilinear(u, v);
    const uint32_t weight[4] = {corners.w00, corners.w10, corners.w01, corners.w11};
    for (int i = 0; i < 4; ++i)
        n.weight[i] = Fixed::AlphaWeight(weight[i], n.pixel[i] >> 24);
    return n;
}

} // namespace Dudi
