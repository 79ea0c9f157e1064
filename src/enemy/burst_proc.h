#pragma once
#include "platform/vec2.h"

// Sets off a burst for its owner (a player index, or 4 for nobody).
void SpawnBurst(int owner, int kind, Vec2 position, int chain, float angle);
