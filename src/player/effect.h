#pragma once
#include "actor/actor_pool.h"
#include "actor/inert_actor.h"
#include "actor/ut/chase_obj.h"
#include "player/effect_def.h"

// A short-lived picture that eases from its start point to its second point
// and goes: dust, sparks, trails, score labels. Takes part in no hit.
class Effect : public InertActor, public PoolLinks<Effect> {
public:
    static constexpr int kBubbleAlpha = 150;

    // The prototype of a kind, from the kind's motion file.
    explicit Effect(int kindNumber);
    // A live effect from start to target, facing angle (or its travel when the kind faces).
    Effect(const Effect& prototype, int kindNumber, Vec2 start, float angle, Vec2 target);

    void Update() override;

    int KindNumber() const { return kindNumber; }
    const EffectDef& Def() const { return *def; }
    int Age() const { return age; }
    Vec2 Start() const { return start; }
    Vec2 Target() const { return target; }

private:
    const EffectDef* def;
    int kindNumber;
    int age = 0;
    UT::ChaseObj chase;
    Vec2 drift;
    Vec2 start;
    Vec2 target;
};
