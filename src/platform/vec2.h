/*
 * Float-pair arithmetic in which the plain operators return a new value and the compound ones
 * change the left side in place.
 */
#pragma once
#include <cmath>

// A point or a velocity in screen pixels: x to the right, y downwards.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float k) { x *= k; y *= k; return *this; }
    // Exact comparison without tolerance: rounding can make nearly equal results differ.
    constexpr bool operator==(const Vec2&) const = default;

    // Needs no square root: (3, 4) gives 25, so compare it with a squared distance.
    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
};
