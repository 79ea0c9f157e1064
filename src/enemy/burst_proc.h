#pragma once
#include "platform/vec2.h"

class Burst;

// Sets off a burst for its owner (a player index, or 4 for nobody).
void SpawnBurst(int owner, int kind, Vec2 position, int chain, float angle);

// The pool's life (start-up and shutdown, in the main loop's order) and what
// the rest of the game asks of it as a whole.
void CreateBurstProc();
void DeleteBurstProc();
void RemoveAllBursts();
int BurstCount();
// The n-th live burst in spawn order, or nullptr; the battle tests only those
// that are striking.
Burst* BurstAt(int n);
