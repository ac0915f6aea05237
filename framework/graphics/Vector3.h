// A float 3-D vector; a 2-D point with its homogeneous coordinate for Matrix3.
#pragma once

namespace Dudi
{

struct Vector3
{
    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr Vector3 operator+(const Vector3& other) const
    {
        return {x + other.x, y + other.y, z + other.z};
    }
    constexpr Vector3 operator-(const Vector3& other) const
    {
        return {x - other.x, y - other.y, z - other.z};
    }
    constexpr Vector3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }

    float x = 0;
    float y = 0;
    float z = 0;
};

} // namespace Dudi
