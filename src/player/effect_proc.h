#pragma once
#include "actor/actor_pool.h"
#include "platform/vec2.h"
#include "player/effect.h"

// The effect pool: 47 prototypes, at most 1023 live effects.
class EffectProc : public ActorPool<Effect, kEffectKinds, kEffectLimit> {
public:
    EffectProc();
    static EffectProc* Instance() { return static_cast<EffectProc*>(ActorPool::Instance()); }
};

// Spawns effects of a kind in its pattern; the last effect created, or nullptr.
// Kind 0 creates nothing.
Effect* SpawnEffect(int kind, Vec2 position, float angle, Vec2 second);

// The pool's life (start-up and shutdown, in the main loop's order) and what
// the rest of the game asks of it as a whole.
void CreateEffectProc();
void DeleteEffectProc();
void RemoveAllEffects();
int EffectCount();
// The battle clears the rising bubbles (kind 39) by themselves.
void RemoveBubbleEffects();
