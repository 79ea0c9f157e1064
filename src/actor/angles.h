#pragma once
#include "platform/vec2.h"

// Angles are degrees, 0 = right, 90 = up (anticlockwise on screen, y grows down).
constexpr float kPi = 3.1415927f;

// One step back into range: below 0 gains 360, above 359 loses 360. The bound
// is 359, so 359.5 becomes -0.5; every angle sum of the actors goes through it.
float Wrap(float degrees);
// The angle of a screen vector, wrapped.
float AngleOf(Vec2 v);
// The unit screen vector of an angle: (cos, -sin).
Vec2 Direction(float degrees);
