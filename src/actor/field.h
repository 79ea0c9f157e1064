#pragma once
#include "platform/vec2.h"

// The screen and the play field. Boxes are given by centre and size (w, h), as
// actors keep them. The field's bottom edge is the ground.
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;
constexpr float kFieldLeft = 0.0f;
constexpr float kFieldTop = 0.0f;
constexpr float kFieldRight = 800.0f;
constexpr float kFieldBottom = 520.0f;

// False once the box is wholly off the screen.
bool IsOnScreen(Vec2 pos, Vec2 size);
// The push that brings the box back inside the field, and whether one was
// needed. A negative push.y means the box rests on the ground.
bool PushIntoField(Vec2 pos, Vec2 size, Vec2& push);
// Like PushIntoField, but only against edges the velocity moves towards, and
// twice the overshoot, so pos + push mirrors the box back inside.
bool ReflectInField(Vec2 pos, Vec2 size, Vec2 velocity, Vec2& push);
// ReflectInField without the top edge (items may leave upwards).
bool ReflectInFieldOpenTop(Vec2 pos, Vec2 size, Vec2 velocity, Vec2& push);
