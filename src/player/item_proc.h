#pragma once
#include "platform/vec2.h"

// Drops an item of a kind (its level) for the target player.
void SpawnItem(int target, int kind, Vec2 position);
