// A Matrix3 with the 2-D operations; each new operation acts after those already in it.
#pragma once

#include "graphics/Matrix3.h"

#include <cmath>

namespace Dudi
{

class Transform2D : public Matrix3
{
public:
    Transform2D() { LoadIdentity(); }

    void Translate(float tx, float ty)
    {
        Matrix3 step;
        step.LoadIdentity();
        step.m[0][2] = tx;
        step.m[1][2] = ty;
        Multiply(*this, step, *this);
    }

    // On screen (y downwards) a positive angle turns the picture counter-clockwise.
    void RotateRad(float angle)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        Matrix3 step;
        step.LoadIdentity();
        step.m[0][0] = c;
        step.m[0][1] = s;
        step.m[1][0] = -s;
        step.m[1][1] = c;
        Multiply(*this, step, *this);
    }

    void Scale(float sx, float sy)
    {
        Matrix3 step;
        step.LoadIdentity();
        step.m[0][0] = sx;
        step.m[1][1] = sy;
        Multiply(*this, step, *this);
    }
};

} // namespace Dudi
