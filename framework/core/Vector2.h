// A float 2-D vector; positions, directions and speeds of the game's moving things.
#pragma once

namespace Dudi
{

struct Vector2
{
    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vector2 operator+(const Vector2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(const Vector2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(float factor) const { return {x * factor, y * factor}; }

    float x = 0;
    float y = 0;
};

} // namespace Dudi
