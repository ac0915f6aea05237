/*
 * Checks Dudi::Ratio: Set stores a fraction in lowest terms, and IsGreaterThan compares two
 * ratios. The tests build each ratio through Set and read the public mNumerator and mDenominator
 * fields.
 */
#include "core/Ratio.h"

#include <gtest/gtest.h>

namespace
{

using Dudi::Ratio;

Ratio Make(int numerator, int denominator)
{
    Ratio ratio;
    ratio.Set(numerator, denominator);
    return ratio;
}

// A default ratio is 1:1. A zero denominator reduces 7:0 to 1:0 and a zero numerator reduces 0:5
// to 0:1. The sign ends up on the numerator: -4:6 gives -2:3 and -4:-6 gives 2:3.
TEST(Ratio, SetReducesByTheGreatestCommonDivisor)
{
    const Ratio unset;
    EXPECT_EQ(unset.mNumerator, 1);
    EXPECT_EQ(unset.mDenominator, 1);

    struct Case
    {
        int numerator, denominator, reducedNumerator, reducedDenominator;
    };
    const Case cases[] = {
        {640, 480, 4, 3},  {1280, 1024, 5, 4},  {7, 0, 1, 0}, {16, 10, 8, 5},
        {1024, 768, 4, 3}, {1920, 1080, 16, 9}, {0, 5, 0, 1}, {17, 13, 17, 13},
        {-4, 6, -2, 3},    {-4, -6, 2, 3},
    };
    for (const Case& c : cases)
    {
        const Ratio ratio = Make(c.numerator, c.denominator);
        EXPECT_EQ(ratio.mNumerator, c.reducedNumerator) << c.numerator << ":" << c.denominator;
        EXPECT_EQ(ratio.mDenominator, c.reducedDenominator) << c.numerator << ":" << c.denominator;
    }
}

// Ratios that reduce alike are never greater than each other (640:480 and 1024:768 are both 4:3).
// 1001:1000 against 1:1 checks that a very small difference still counts.
TEST(Ratio, IsGreaterThan)
{
    struct Case
    {
        Ratio first, second;
        bool greater;
    };
    const Case cases[] = {
        {Make(4, 3), Make(5, 4), true},        {Make(5, 4), Make(4, 3), false},
        {Make(16, 10), Make(4, 3), true},      {Make(4, 3), Make(4, 3), false},
        {Make(16, 9), Make(16, 10), true},     {Make(1001, 1000), Make(1, 1), true},
        {Make(1, 1), Make(1001, 1000), false}, {Make(640, 480), Make(1024, 768), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.first.IsGreaterThan(c.second), c.greater)
            << c.first.mNumerator << ":" << c.first.mDenominator << " > " << c.second.mNumerator
            << ":" << c.second.mDenominator;
}

} // namespace
