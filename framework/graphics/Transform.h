// A 2-D transform built lazily. While it is simple (a first translation, then a scale or
// a rotation, then a second translation) drawing can take the cheap mirrored, stretched
// or rotated paths; once an operation cannot be expressed that way the matrix becomes
// authoritative until the next Reset.
#pragma once

#include "graphics/Transform2D.h"

namespace Dudi
{

class Transform
{
public:
    Transform() { Reset(); }

    void Reset()
    {
        mNeedCalcMatrix = true;
        mComplex = false;
        mHaveRot = false;
        mHaveScale = false;
        mTransX1 = 0;
        mTransY1 = 0;
        mTransX2 = 0;
        mTransY2 = 0;
        mScaleX = 1;
        mScaleY = 1;
        mRot = 0;
    }

    void RotateRad(float angle)
    {
        if (!mComplex && !mHaveScale)
        {
            mRot += angle;
            mHaveRot = true;
            mNeedCalcMatrix = true;
            return;
        }
        MakeComplex();
        mMatrix.RotateRad(angle);
    }

    void RotateDeg(float degrees) { RotateRad(float(degrees * 3.1415927 / 180.0)); }

    // A horizontal mirror of an unscaled transform (scale -1, 1) stays simple; a second
    // mirror, a first translation or a rotation make the scale complex.
    void Scale(float sx, float sy)
    {
        if (!mComplex && !mHaveRot && mTransX1 == 0 && mTransY1 == 0 &&
            (sx >= 0 || sx * mScaleX == -1) && sy >= 0)
        {
            mScaleX *= sx;
            mScaleY *= sy;
            mHaveScale = true;
            mNeedCalcMatrix = true;
            return;
        }
        MakeComplex();
        mMatrix.Scale(sx, sy);
    }

    void MakeComplex()
    {
        if (mComplex)
            return;
        mComplex = true;
        CalcMatrix();
    }

    const Transform2D& GetMatrix()
    {
        CalcMatrix();
        return mMatrix;
    }

    Transform2D mMatrix;
    bool mNeedCalcMatrix;
    bool mComplex;
    bool mHaveRot;
    bool mHaveScale;
    // Writing the translations directly does not mark the matrix for rebuilding.
    float mTransX1;
    float mTransY1;
    float mTransX2;
    float mTransY2;
    float mScaleX;
    float mScaleY;
    float mRot;

private:
    void CalcMatrix()
    {
        if (!mNeedCalcMatrix)
            return;
        mNeedCalcMatrix = false;
        mMatrix.LoadIdentity();
        mMatrix.m[0][2] = mTransX1;
        mMatrix.m[1][2] = mTransY1;
        mMatrix.m[2][2] = 1;
        // Assigned rather than multiplied: the first translation stays unscaled.
        if (mHaveScale)
        {
            mMatrix.m[0][0] = mScaleX;
            mMatrix.m[1][1] = mScaleY;
        }
        else if (mHaveRot)
        {
            mMatrix.RotateRad(mRot);
        }
        if (mTransX2 != 0 || mTransY2 != 0)
            mMatrix.Translate(mTransX2, mTransY2);
    }
};

} // namespace Dudi
