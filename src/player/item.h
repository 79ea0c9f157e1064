#pragma once
#include "actor/actor_pool.h"
#include "actor/charactor.h"
#include "player/item_def.h"

// A bonus dropped for the player who wiped out a group: tossed towards that
// player, it bounces on the ground and on platforms, can be knocked about by
// shots, blinks as its time runs out and goes. A player touching it collects it.
class Item : public Charactor, public PoolLinks<Item> {
public:
    explicit Item(int kindNumber);  // the prototype of a kind
    // A drop for target, tossed from position towards that player.
    Item(const Item& prototype, int kindNumber, int target, Vec2 at);

    void OnHit(const HitInfo& info) override;
    int HitRadius() const override { return def->radius; }
    float SpeedSquared() const override { return 1.0f; }
    int HitWeight() const override { return 1; }
    int HitDamage() const override { return 0; }
    int HitOwner() const override { return target; }
    int ChainLevel() const override { return 0; }
    void Update() override;

    int KindNumber() const { return kindNumber; }
    const ItemDef& Def() const { return *def; }
    int Age() const { return age; }
    int HitCount() const { return hitCount; }
    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 v) { velocity = v; }

private:
    void Bounce();

    const ItemDef* def;
    int kindNumber;
    int target = 0;
    int lastOwner = 0;
    int lastSerial = 0;
    Vec2 velocity;
    Vec2 accel;
    Vec2 friction;
    float bounce = 0.75f;
    int age = 0;
    int hitCount = 0;
};
