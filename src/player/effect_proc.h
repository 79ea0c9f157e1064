#pragma once
#include "platform/vec2.h"

class Effect;

// Spawns effects of a kind in its pattern; the last effect created, or nullptr.
// Kind 0 creates nothing.
Effect* SpawnEffect(int kind, Vec2 position, float angle, Vec2 second);

// The pool's life (start-up and shutdown, in the main loop's order) and what
// the rest of the game asks of it as a whole.
void CreateEffectProc();
void DeleteEffectProc();
void RemoveAllEffects();
int EffectCount();
