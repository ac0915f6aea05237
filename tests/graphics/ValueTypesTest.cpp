/*
 * Pins down the value types the drawing code builds on: how a colour packs to and from a 32-bit
 * ARGB word, how integer and double rectangles intersect, in which order matrix operations
 * compose, and when a Transform keeps to its simple fields of rotation, mirror and translations or
 * turns complex and answers from its matrix alone. Each test traces a few numbers by hand, so a
 * changed rule shows up as a wrong value.
 */
#include "graphics/Color.h"
#include "graphics/DoubleRect.h"
#include "core/Rect.h"
#include "graphics/Transform.h"

#include <gtest/gtest.h>

namespace
{

using Dudi::Color;
using Dudi::Rect;
using Dudi::Transform;
using Dudi::Vector2;

TEST(Color, PackedWordsReadAZeroAlphaAsOpaque)
{
    // A top byte of zero is read as no alpha given, so the colour comes out opaque; any other top
    // byte, such as 0x80 or 0x12, is kept as the alpha.
    const Color red(0x00FF0000u);
    EXPECT_EQ(red, Color(255, 0, 0, 255));
    const Color halfRed(0x80FF0000u);
    EXPECT_EQ(halfRed, Color(255, 0, 0, 128));
    EXPECT_EQ(Color(0x12345678u).ToInt(), 0x12345678u);
    // The default colour, the three-channel form and the three-entry array form all fill in an
    // alpha of 255.
    EXPECT_EQ(Color(), Color(0, 0, 0, 255));
    EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 255));
    const int32_t entry[3] = {7, 8, 9};
    EXPECT_EQ(Color(entry), Color(7, 8, 9, 255));
}

TEST(Color, PackingDoesNotMaskChannels)
{
    // A green of 256 runs into the red byte.
    EXPECT_EQ(Color(0, 256, 0, 0).ToInt(), 0x00010000u);
    // Red 10, green 20 and blue 30 land in bytes 0x0A, 0x14 and 0x1E below alpha 0xFF. The case
    // above shows that ToInt writes an alpha of 0 as 0 and does not turn it into an opaque alpha.
    EXPECT_EQ(Color(10, 20, 30, 255).ToInt(), 0xFF0A141Eu);
}

TEST(Color, WhiteMeansAllFourChannelsAt255)
{
    EXPECT_TRUE(Color::White.IsWhite());
    EXPECT_TRUE(Color(0xFFFFFFFFu).IsWhite());
    // One channel short of 255, here the alpha, is enough to stop counting as white.
    EXPECT_FALSE(Color(255, 255, 255, 254).IsWhite());
    EXPECT_TRUE(Color::Black.Differs(Color::White));
    EXPECT_FALSE(Color::Black.Differs(Color(0, 0, 0, 255)));
    EXPECT_TRUE(Color(1, 2, 3, 4) != Color(1, 2, 3, 5));
}

TEST(Rect, IntersectionOfTouchingRectsIsEmptyAtTheTouchingPlace)
{
    const Rect square(0, 0, 10, 10);
    // A rect that starts exactly at the square's right edge x = 10 keeps its place with zero
    // width. One that starts a pixel further off collapses to an all-zero rect.
    EXPECT_EQ(square.Intersection(Rect(10, 0, 5, 5)), Rect(10, 0, 0, 5));
    EXPECT_EQ(square.Intersection(Rect(11, 0, 5, 5)), Rect(0, 0, 0, 0));
    EXPECT_EQ(square.Intersection(Rect(0, 12, 5, 5)), Rect(0, 0, 0, 0));
    // On x, -3..2 against 0..10 leaves 0..2, width 2. On y, 4..24 against 0..10 leaves 4..10,
    // height 6.
    EXPECT_EQ(square.Intersection(Rect(-3, 4, 5, 20)), Rect(0, 4, 2, 6));
    EXPECT_EQ(Rect(5, 5, 2, 2).Intersection(square), Rect(5, 5, 2, 2));
}

TEST(Rect, DoubleIntersectionFollowsTheSameRules)
{
    const Dudi::DoubleRect a(0, 0, 2.5, 2.5);
    const Dudi::DoubleRect touching = a.Intersection(Dudi::DoubleRect(2.5, 1, 1, 1));
    EXPECT_DOUBLE_EQ(touching.mX, 2.5);
    EXPECT_DOUBLE_EQ(touching.mY, 1);
    EXPECT_DOUBLE_EQ(touching.mWidth, 0);
    EXPECT_DOUBLE_EQ(touching.mHeight, 1);
    const Dudi::DoubleRect apart = a.Intersection(Dudi::DoubleRect(2.75, 0, 1, 1));
    EXPECT_DOUBLE_EQ(apart.mX, 0);
    EXPECT_DOUBLE_EQ(apart.mWidth, 0);
    // On x the overlap is 1.25..2.5, width 1.25. On y, -1..1 against 0..2.5 leaves 0..1.
    const Dudi::DoubleRect overlap = a.Intersection(Dudi::DoubleRect(1.25, -1, 3, 2));
    EXPECT_DOUBLE_EQ(overlap.mX, 1.25);
    EXPECT_DOUBLE_EQ(overlap.mY, 0);
    EXPECT_DOUBLE_EQ(overlap.mWidth, 1.25);
    EXPECT_DOUBLE_EQ(overlap.mHeight, 1);
}

TEST(Matrix, EachOperationActsAfterThoseBefore)
{
    Dudi::Transform2D m;
    // Translate then scale takes (1, 1) to (11, 1) and then to (22, 3), so each call applies after
    // the earlier ones.
    m.Translate(10, 0);
    m.Scale(2, 3);
    const Vector2 p = m.TransformPoint(Vector2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 22);
    EXPECT_FLOAT_EQ(p.y, 3);

    Dudi::Transform2D n;
    n.Scale(2, 3);
    n.Translate(10, 0);
    const Dudi::Vector3 q = n.TransformVector(Dudi::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(q.x, 12);
    EXPECT_FLOAT_EQ(q.y, 3);
    EXPECT_FLOAT_EQ(q.z, 1);
    // Without the homogeneous 1 the translation drops out.
    EXPECT_FLOAT_EQ(n.TransformVector(Dudi::Vector3(1, 1, 0)).x, 2);
}

TEST(Matrix, MultiplyWritesTheSecondTimesTheFirst)
{
    Dudi::Matrix3 a;
    Dudi::Matrix3 b;
    float value = 1;
    // a holds 1 to 9 and b holds 10 to 18, row by row, so swapping the operands would change every
    // checked cell.
    for (auto& row : a.m)
        for (float& cell : row)
            cell = value++;
    for (auto& row : b.m)
        for (float& cell : row)
            cell = value++;
    Dudi::Matrix3 out;
    Dudi::Matrix3::Multiply(a, b, out);
    // Row 0 of b is 10, 11, 12; column 0 of a is 1, 4, 7.
    EXPECT_FLOAT_EQ(out.m[0][0], 10 * 1 + 11 * 4 + 12 * 7);
    // Row 2 of b is 16, 17, 18; column 1 of a is 2, 5, 8.
    EXPECT_FLOAT_EQ(out.m[2][1], 16 * 2 + 17 * 5 + 18 * 8);
}

TEST(Transform, RotatingByNinetyDegreesTurnsThePictureCounterClockwise)
{
    Transform t;
    // A quarter turn sends (1, 0) to (0, -1), and a rotation alone leaves the transform simple.
    t.RotateDeg(90);
    const Vector2 p = t.GetMatrix().TransformPoint(Vector2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
    EXPECT_FALSE(t.mComplex);
}

TEST(Transform, RotationsOfASimpleTransformAddUp)
{
    Transform t;
    // On a simple transform, successive rotations sum into mRot rather than building a matrix.
    t.RotateRad(0.25f);
    t.RotateRad(0.5f);
    EXPECT_FLOAT_EQ(t.mRot, 0.75f);
    EXPECT_TRUE(t.mHaveRot);
    EXPECT_FALSE(t.mComplex);
}

TEST(Transform, AHorizontalMirrorStaysSimpleButASecondOneDoesNot)
{
    Transform t;
    // One mirror on x is held as a scale of -1 in the simple fields. A second mirror makes the
    // transform complex, and its matrix maps x = 3 to -3 and back to 3.
    t.Scale(-1, 1);
    EXPECT_FALSE(t.mComplex);
    EXPECT_FLOAT_EQ(t.mScaleX, -1);
    t.Scale(-1, 1);
    EXPECT_TRUE(t.mComplex);
    // The matrix took the second mirror on top of the first.
    EXPECT_FLOAT_EQ(t.GetMatrix().TransformPoint(Vector2(3, 4)).x, 3);

    Transform halving;
    halving.Scale(2, 2);
    halving.Scale(-0.5f, 1); // -0.5 x 2 is exactly -1: still a mirror
    EXPECT_FALSE(halving.mComplex);
    EXPECT_FLOAT_EQ(halving.mScaleX, -1);
}

TEST(Transform, MixingScaleAndRotationMakesTheMatrixAuthoritative)
{
    Transform scaledFirst;
    scaledFirst.Scale(2, 3);
    scaledFirst.RotateRad(1.5707964f);
    EXPECT_TRUE(scaledFirst.mComplex);
    // Scale first, then the rotation: (1, 0) -> (2, 0) -> (0, -2).
    Vector2 p = scaledFirst.GetMatrix().TransformPoint(Vector2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -2, 1e-5);

    Transform rotatedFirst;
    rotatedFirst.RotateRad(1.5707964f);
    rotatedFirst.Scale(2, 3);
    EXPECT_TRUE(rotatedFirst.mComplex);
    // Rotation first, then the scale: (1, 0) -> (0, -1) -> (0, -3).
    p = rotatedFirst.GetMatrix().TransformPoint(Vector2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -3, 1e-5);

    // Once complex, later operations act on the matrix and the simple fields stay put.
    rotatedFirst.RotateRad(0.5f);
    EXPECT_FLOAT_EQ(rotatedFirst.mRot, 1.5707964f);
    rotatedFirst.Reset();
    EXPECT_FALSE(rotatedFirst.mComplex);
}

TEST(Transform, AScaleAfterAFirstTranslationIsComplex)
{
    Transform t;
    // A translation already written to mTransX1 keeps the following scale from staying simple.
    t.mTransX1 = 4;
    t.Scale(2, 2);
    EXPECT_TRUE(t.mComplex);
    // Translate first, then scale.
    const Vector2 p = t.GetMatrix().TransformPoint(Vector2(1, 1));
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 2);
}

TEST(Transform, SimpleMatrixTranslatesBeforeAndAfterTheRotation)
{
    Transform t;
    t.mTransX1 = 5;
    t.mTransX2 = 100;
    t.mTransY2 = 7;
    t.RotateRad(1.5707964f);
    // (0, 0) -> (5, 0) -> rotated (0, -5) -> (100, 2).
    const Vector2 p = t.GetMatrix().TransformPoint(Vector2(0, 0));
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);

    Transform scaled;
    scaled.Scale(2, 3);
    scaled.mTransX2 = 1;
    // A field written directly does not mark the matrix stale, so the test sets mNeedCalcMatrix
    // itself. Then (1, 1) scales to (2, 3) and shifts to (3, 3).
    scaled.mNeedCalcMatrix = true;
    const Vector2 q = scaled.GetMatrix().TransformPoint(Vector2(1, 1));
    EXPECT_FLOAT_EQ(q.x, 3);
    EXPECT_FLOAT_EQ(q.y, 3);
}

TEST(Transform, WritingATranslationDoesNotRebuildACalculatedMatrix)
{
    Transform t;
    t.Scale(2, 2);
    EXPECT_FLOAT_EQ(t.GetMatrix().TransformPoint(Vector2(1, 0)).x, 2);
    // The matrix was already built, so this write is not seen until something marks the matrix
    // stale.
    t.mTransX2 = 50;
    EXPECT_FLOAT_EQ(t.GetMatrix().TransformPoint(Vector2(1, 0)).x, 2);
    // Scale(1, 1) leaves the scale at 2 but forces a rebuild, which now picks up the translation:
    // 1 x 2 + 50 = 52.
    t.Scale(1, 1);
    EXPECT_FLOAT_EQ(t.GetMatrix().TransformPoint(Vector2(1, 0)).x, 52);
}

} // namespace
