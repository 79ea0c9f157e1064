#pragma once
#include "actor/actor_pool.h"
#include "actor/inert_actor.h"
#include "player/bgobj_def.h"

// Scenery: moves by its own velocity and against the scroll. A strip wraps
// round and is drawn repeated across the screen; anything else goes once it
// has left the screen. Takes part in no hit.
class BGObj : public InertActor, public PoolLinks<BGObj> {
public:
    explicit BGObj(int kindNumber);  // the prototype of a kind
    BGObj(const BGObj& prototype, int kindNumber, Vec2 at);

    void Update() override;
    void Draw() override;

    static constexpr int kCometKind = 3;
    static constexpr float kCometSkyShare = 0.3f;  // drawn at this share of its height: the top of the sky
    static constexpr int kCometAlpha = 120;

    int KindNumber() const { return kindNumber; }
    const BGObjDef& Def() const { return *def; }
    int Age() const { return age; }
    Vec2 Velocity() const { return velocity; }

private:
    const BGObjDef* def;
    int age = 0;
    int kindNumber;
    Vec2 velocity;
};
