#pragma once
#include "platform/vec2.h"

// Registers a background object (force), or acts by the kind's mode.
void SpawnBGObj(int kind, Vec2 position, bool force);
