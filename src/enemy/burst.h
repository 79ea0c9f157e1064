#pragma once

#include "actor/actor_pool.h"
#include "actor/charactor.h"
#include "enemy/burst_def.h"
#include "platform/vec2.h"

// An explosion that stays put and strikes once: for the one frame of its
// kind's strikeFrame it is "striking", and the battle tests it against
// enemies, bullets and players in that frame only. What it kills is credited
// to its owner and takes its chain level plus one. From the third loop on,
// most kinds fire a bullet back at their owner as they go.
class Burst : public Charactor, public PoolLinks<Burst> {
public:
    // The prototype of a kind: loads the kind's motion file.
    explicit Burst(int kind);
    // A live burst for owner (a player index, or 4 for nobody).
    Burst(const Burst& prototype, int kind, int owner, Vec2 position, int chain, float angle);
    ~Burst() override;

    void OnHit(const HitInfo&) override {}  // nothing touches a burst back
    int HitRadius() const override { return def->radius; }
    float SpeedSquared() const override { return 1.0f; }
    int HitWeight() const override { return def->weight; }
    int HitDamage() const override { return def->damage; }
    int HitOwner() const override { return owner; }
    // Every burst of a kind strikes at the same timer, so one owner's bursts
    // of a kind share this serial and an enemy counts them once.
    int HitSerial() const override { return -timer; }
    bool HurtsPlayer() const override { return def->hurtsPlayer; }
    int ChainLevel() const override { return chain; }
    void Update() override;

    bool IsStriking() const { return striking; }
    bool IsRemoveRequested() const { return removeRequested; }
    int BurstKind() const { return burstKind; }
    const BurstDef& Def() const { return *def; }
    int Owner() const { return owner; }
    int Chain() const { return chain; }
    int Timer() const { return timer; }

private:
    const BurstDef* def;
    int burstKind;
    bool prototype;
    bool striking = false;
    int owner = 4;  // nobody
    int chain = 0;
    int timer = 0;
};
