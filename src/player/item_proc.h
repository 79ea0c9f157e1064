#pragma once
#include "platform/vec2.h"

// Drops an item of a kind (its level) for the target player.
void SpawnItem(int target, int kind, Vec2 position);

// The pool's life (start-up and shutdown, in the main loop's order) and what
// the rest of the game asks of it as a whole.
void CreateItemProc();
void DeleteItemProc();
void RemoveAllItems();
int ItemCount();
