#pragma once
#include "platform/vec2.h"

// Fires an enemy bullet; angle in radians, anticlockwise from the right.
void SpawnBullet(int kind, Vec2 position, float angleRadians);
