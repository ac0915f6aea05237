// The inverse mapping of a rotated blit, shared by memory images and surfaces: each row of
// the destination box mapped back into the source rectangle in 16.16 fixed point, and cut
// to the columns whose sample has its right and lower neighbours inside the rectangle.
#pragma once

#include "core/FixedMath.h"
#include "graphics/DoubleRect.h"
#include "core/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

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

// The low 16 bits of a row's samples (u, v), in every 16-bit lane and stepped column by
// column: they are all that the bilinear shares need, and they wrap alike.
class SampleSteps
{
public:
    SampleSteps(int64_t u, int64_t v, int32_t du, int32_t dv)
        : mU(_mm_set1_epi16(short(u))), mV(_mm_set1_epi16(short(v))),
          mDu(_mm_set1_epi16(short(du))), mDv(_mm_set1_epi16(short(dv)))
    {
    }
    __m128i U() const { return mU; }
    __m128i V() const { return mV; }
    void Next()
    {
        mU = _mm_add_epi16(mU, mDu);
        mV = _mm_add_epi16(mV, mDv);
    }

private:
    __m128i mU;
    __m128i mV;
    __m128i mDu;
    __m128i mDv;
};

// The bilinear shares of the four corners of a sample, from the fractions steps holds:
// the top pair (left corner in lanes 0 to 3, right corner in lanes 4 to 7) and the bottom
// pair. A share is that of the fraction f with its lowest bit forced to 1, against 65536
// less that, so that every product fits; f | 1 and ~f | 1 are those two.
struct CornerShares
{
    explicit CornerShares(const SampleSteps& steps)
    {
        const __m128i one = _mm_set1_epi16(1);
        const __m128i across =
            _mm_or_si128(_mm_xor_si128(steps.U(), _mm_setr_epi16(-1, -1, -1, -1, 0, 0, 0, 0)), one);
        const __m128i above = _mm_or_si128(_mm_xor_si128(steps.V(), _mm_set1_epi16(-1)), one);
        const __m128i below = _mm_or_si128(steps.V(), one);
        top = _mm_mulhi_epu16(across, above);
        bottom = _mm_mulhi_epu16(across, below);
    }
    __m128i top;
    __m128i bottom;
};

// The weighted corners of the sample whose top-left source pixel is at index at, with rows
// stride apart, in 16-bit lanes: lanes 0, 1 and 2 hold the blue, green and red channel of
// the two left corners times their weights, lane 3 the summed weight, and lanes 4 to 7 the
// same of the two right corners. A corner weighs its share scaled by its pixel's alpha to
// 0..254, and then, when kScaled, by scale / 256 (scale in every lane, at most 256). Every
// product is the exact integer one: the weights are the high halves of 16 x 16-bit
// products, and no sum passes 65535.
template <bool kScaled, typename Source>
[[gnu::always_inline]] inline __m128i CornerProducts(const Source& pixels, size_t at, size_t stride,
                                                     const CornerShares& shares, __m128i scale)
{
    const __m128i zero = _mm_setzero_si128();
    // Two pixels side by side: blue, green, red, alpha of the left one, then of the right.
    const __m128i top = _mm_unpacklo_epi8(pixels.Pair(at), zero);
    const __m128i bottom = _mm_unpacklo_epi8(pixels.Pair(at + stride), zero);
    const auto alphas = [](__m128i pair)
    { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pair, 0xFF), 0xFF); };
    __m128i topWeight = _mm_mulhi_epu16(shares.top, alphas(top));
    __m128i bottomWeight = _mm_mulhi_epu16(shares.bottom, alphas(bottom));
    if (kScaled)
    {
        topWeight = _mm_srli_epi16(_mm_mullo_epi16(topWeight, scale), 8);
        bottomWeight = _mm_srli_epi16(_mm_mullo_epi16(bottomWeight, scale), 8);
    }
    // The alpha lanes become 1, so that their products are the weights themselves.
    const __m128i colours = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i ones = _mm_setr_epi16(0, 0, 0, 1, 0, 0, 0, 1);
    return _mm_add_epi16(
        _mm_mullo_epi16(_mm_or_si128(_mm_and_si128(top, colours), ones), topWeight),
        _mm_mullo_epi16(_mm_or_si128(_mm_and_si128(bottom, colours), ones), bottomWeight));
}

// The bilinear sample at index at with the fractions steps holds, in lanes 0 to 3: the
// blue, green and red channel times each corner's weight, summed over the four corners, and
// the summed weight.
template <bool kScaled, typename Source>
[[gnu::always_inline]] inline __m128i BilinearSample(const Source& pixels, size_t at, size_t stride,
                                                     const SampleSteps& steps, __m128i scale)
{
    const __m128i products =
        CornerProducts<kScaled>(pixels, at, stride, CornerShares(steps), scale);
    return _mm_add_epi16(products, _mm_srli_si128(products, 8));
}

// The samples of two columns from their corner products: the first column's in lanes 0 to
// 3, the second's in lanes 4 to 7.
inline __m128i TwoSamples(__m128i first, __m128i second)
{
    return _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
}

// The four lanes of a sample: blue, green, red and the summed weight.
struct SampleLanes
{
    explicit SampleLanes(__m128i sample) : mBits(uint64_t(_mm_cvtsi128_si64(sample))) {}
    uint32_t Lane(int i) const { return uint32_t(mBits >> (16 * i)) & 0xFFFF; }
    uint32_t Blue() const { return Lane(0); }
    uint32_t Green() const { return Lane(1); }
    uint32_t Red() const { return Lane(2); }
    uint32_t Weight() const { return Lane(3); }

private:
    uint64_t mBits;
};

} // namespace Dudi
