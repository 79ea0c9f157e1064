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

// Sine, cosine and arctangent for the simulation. The systems' maths libraries
// round these differently in the last bit (glibc against mingw's), and two
// machines playing online, or a replay made on another system, must compute
// the same game: these use only + - * / in double, exact to IEEE on every
// system, and round to float once.
float SinOf(float radians);
float CosOf(float radians);
float Atan2Of(float y, float x);
