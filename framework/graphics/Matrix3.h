// A row-major 3x3 float matrix. Affine 2-D matrices keep their translation in column 2
// and (0, 0, 1) as their last row.
#pragma once

#include "core/Vector2.h"
#include "graphics/Vector3.h"

namespace Dudi
{

class Matrix3
{
public:
    void LoadIdentity()
    {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                m[row][col] = row == col ? 1.0f : 0.0f;
    }

    void CopyFrom(const Matrix3& other)
    {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                m[row][col] = other.m[row][col];
    }

    // out = b x a, so that b acts after a. Each partial sum is a float, as the stored
    // matrices expect. out may be a or b.
    static void Multiply(const Matrix3& a, const Matrix3& b, Matrix3& out)
    {
        Matrix3 product;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
            {
                float sum = b.m[row][0] * a.m[0][col];
                sum += b.m[row][1] * a.m[1][col];
                sum += b.m[row][2] * a.m[2][col];
                product.m[row][col] = sum;
            }
        out.CopyFrom(product);
    }

    Vector2 TransformPoint(const Vector2& p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]};
    }

    Vector3 TransformVector(const Vector3& p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
    }

    float m[3][3] = {};
};

} // namespace Dudi
