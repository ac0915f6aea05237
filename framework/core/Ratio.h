// A reduced integer fraction: the aspect ratios of the application and the display.
#pragma once

#include "core/FixedMath.h"

namespace Dudi
{

class Ratio
{
public:
    // Both divided by their greatest common divisor: 640:480 is stored as 4:3, 7:0 as
    // 1:0. The two must not both be 0.
    void Set(int numerator, int denominator)
    {
        int a = numerator;
        int b = denominator;
        while (b != 0)
        {
            const int remainder = a % b;
            a = b;
            b = remainder;
        }
        mNumerator = numerator / a;
        mDenominator = denominator / a;
    }

    // Integer arithmetic throughout. The first comparison can lose a difference to
    // the truncating division, so the cross-multiplication is made both ways.
    // Denominators must not be 0.
    bool IsGreaterThan(const Ratio& other) const
    {
        return Fixed::WrapMul(other.mNumerator, mDenominator) / other.mDenominator < mNumerator ||
               other.mNumerator < Fixed::WrapMul(mNumerator, other.mDenominator) / mDenominator;
    }

    int mNumerator = 1;
    int mDenominator = 1;
};

} // namespace Dudi
