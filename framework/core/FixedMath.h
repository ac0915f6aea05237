// Wrapping and 16.16 fixed-point arithmetic shared by the software blitters and the
// triangle rasteriser. Pixel formulas rely on 32-bit wrap-around, which is undefined
// for signed types in C++, so every wrapping operation goes through unsigned types here.
#pragma once

#include <cstdint>
#include <limits>

namespace Dudi
{
namespace Fixed
{

constexpr int32_t kOne = 0x10000;

// Signed 32-bit arithmetic that wraps like the hardware instead of overflowing.
constexpr int32_t WrapAdd(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) + uint32_t(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) - uint32_t(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b)
{
    return int32_t(uint32_t(a) * uint32_t(b));
}
constexpr int32_t WrapNeg(int32_t a)
{
    return int32_t(0u - uint32_t(a));
}
// Left shift of a signed value as the bits would move, without the undefined cases.
constexpr int32_t ShiftLeft(int32_t a, unsigned bits)
{
    return int32_t(uint32_t(a) << bits);
}

// Arithmetic right shift (rounds towards minus infinity), defined for negative values
// by C++20 and by every compiler we build with.
constexpr int32_t ShiftRight(int32_t a, unsigned bits)
{
    return a >> bits;
}

// 16.16 conversions and operations.
constexpr int32_t FromInt(int32_t value)
{
    return ShiftLeft(value, 16);
}
constexpr int32_t ToInt(int32_t fixed)
{
    return ShiftRight(fixed, 16);
}
// The float truncated toward zero after scaling, as a C cast does; the caller keeps
// the value within range.
constexpr int32_t FromFloat(double value)
{
    return int32_t(value * 65536.0);
}
// Product of two 16.16 values through 64 bits, truncated back to 32.
constexpr int32_t Mul(int32_t a, int32_t b)
{
    return int32_t(uint32_t(uint64_t(int64_t(a) * int64_t(b)) >> 16));
}
// Smallest whole value at or above a, in 16.16 form.
constexpr int32_t Ceil(int32_t a)
{
    return int32_t((uint32_t(a) + 0xFFFFu) & 0xFFFF0000u);
}
// Largest whole value at or below a, in 16.16 form (low 16 bits cleared).
constexpr int32_t Floor(int32_t a)
{
    return int32_t(uint32_t(a) & 0xFFFF0000u);
}

// Ceiling as a whole number, (a + 0xFFFF) >> 16: the first pixel row or column at or
// after a.
constexpr int32_t CeilInt(int32_t a)
{
    return ShiftRight(WrapAdd(a, 0xFFFF), 16);
}
// Reciprocal of a 16.16 value as 32.32 (2^48 / d, truncated toward zero). d must not be 0.
constexpr int64_t Recip(int32_t d)
{
    return (int64_t(1) << 48) / d;
}
// Change per unit of a difference over a distance given by its reciprocal: (delta x rec)
// >> 32, the product keeping its low 64 bits and the result its low 32 bits, so that a
// very short distance against a long difference wraps instead of overflowing.
constexpr int32_t Slope(int64_t delta, int64_t rec)
{
    return int32_t(uint32_t(uint64_t(int64_t(uint64_t(delta) * uint64_t(rec)) >> 32)));
}
// A float scaled to 16.16 (or any product already scaled) truncated toward zero as a C cast
// does, but saturating at the 32-bit range instead of being undefined beyond it; NaN gives 0.
constexpr int32_t TruncSaturated(double value)
{
    if (!(value == value))
    {
        return 0;
    }
    if (value >= 2147483647.0)
    {
        return 0x7FFFFFFF;
    }
    if (value <= -2147483648.0)
    {
        return int32_t(0x80000000u);
    }
    return int32_t(value);
}

// A double truncated toward zero as the processor converts it: values beyond 32 bits and
// NaN give 0x80000000 rather than undefined behaviour. Line drawing truncates end points
// and slopes with it, whatever the caller passed.
constexpr int32_t Trunc(double value)
{
    return value > -2147483649.0 && value < 2147483648.0 ? int32_t(value)
                                                         : std::numeric_limits<int32_t>::min();
}

// The four corner weights of a bilinear sample at the 16.16 position (u, v), each already
// shifted down to 0..65534: top-left, top-right, bottom-left, bottom-right. The lowest bit
// of each fraction is forced to 1, so that a fraction and its complement lie within
// 1..65535 and every product fits in 32 bits; an exact texel position thus weighs 65534.
struct BilinearWeights
{
    uint32_t w00;
    uint32_t w10;
    uint32_t w01;
    uint32_t w11;
};
constexpr BilinearWeights Bilinear(uint32_t u, uint32_t v)
{
    const uint32_t fu = (u & 0xFFFE) + 1;
    const uint32_t fv = (v & 0xFFFE) + 1;
    return {((0x10000 - fu) * (0x10000 - fv)) >> 16, (fu * (0x10000 - fv)) >> 16,
            ((0x10000 - fu) * fv) >> 16, (fu * fv) >> 16};
}
// A corner weight scaled by its pixel's alpha: 0..254.
constexpr uint32_t AlphaWeight(uint32_t weight, uint32_t alpha)
{
    return (weight * alpha) >> 16;
}

static_assert(WrapAdd(0x7FFFFFFF, 1) == int32_t(0x80000000u), "adds wrap");
static_assert(WrapMul(0x10000, 0x10000) == 0, "products wrap at 32 bits");
static_assert(Mul(FromInt(3), kOne / 2) == 0x18000, "3 x 0.5 = 1.5");
static_assert(Ceil(0x18000) == 0x20000 && Ceil(0x20000) == 0x20000, "ceiling");
static_assert(Floor(-0x8000) == -0x10000, "floor of -0.5 is -1");
static_assert(ToInt(-0x8000) == -1, "arithmetic shift rounds down");
static_assert(Floor(0x18000) == 0x10000 && Floor(0) == 0 && Floor(-1) == -65536 &&
                  Floor(-65536) == -65536 && Floor(0x28000) == 0x20000,
              "floor clears the fraction for every sign");
static_assert(CeilInt(0x10000) == 1 && CeilInt(0x10001) == 2 && CeilInt(-0x8000) == 0,
              "whole-number ceiling");
static_assert(Recip(0x10000) == (int64_t(1) << 32) && Recip(-0x20000) == -(int64_t(1) << 31),
              "reciprocals are 32.32");
static_assert(Slope(0x40000, Recip(0x20000)) == 0x20000, "4.0 over 2.0 is 2.0 per unit");
static_assert(Slope(-0x40000, Recip(0x20000)) == -0x20000, "negative slopes keep their sign");
static_assert(Slope(0x7FFFFFFF, Recip(1)) == int32_t(0xFFFF0000u),
              "a short distance against a long difference wraps");
static_assert(TruncSaturated(-1.75 * 65536.0) == -0x1C000 && TruncSaturated(1e12) == 0x7FFFFFFF &&
                  TruncSaturated(-1e12) == int32_t(0x80000000u),
              "truncation toward zero, saturating");
static_assert(Trunc(-2.75) == -2 && Trunc(2.75) == 2, "truncation toward zero");
static_assert(Bilinear(0, 0).w00 == 65534 && Bilinear(0, 0).w11 == 0 &&
                  AlphaWeight(Bilinear(0x30000, 0x10000).w00, 255) == 254,
              "an exact position weighs 254 of 255");
static_assert(Trunc(4294967296.0) == int32_t(0x80000000u), "out of range gives 0x80000000");

} // namespace Fixed
} // namespace Dudi
