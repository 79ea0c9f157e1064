#include "actor/angles.h"

#include <cmath>

float Wrap(float degrees) {
    if (degrees < 0.0f) return degrees + 360.0f;
    if (degrees > 359.0f) return degrees - 360.0f;
    return degrees;
}

float AngleOf(Vec2 v) { return Wrap(std::atan2(-v.y, v.x) * 180.0f / kPi); }

Vec2 Direction(float degrees) {
    float radians = degrees * kPi / 180.0f;
    return {std::cos(radians), -std::sin(radians)};
}
