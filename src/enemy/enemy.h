#pragma once
#include "actor/charactor.h"
#include "enemy/enemy_def.h"
#include "platform/vec2.h"

// One enemy of the battle. Its kind's row says how tough it is and what it is
// worth; its behaviour (enemy_behaviours.cpp) moves it. A killed enemy is not
// removed at once: it spins away from the blow, knocking out what it flies
// into, and its owner deletes it when the spin ends. Deleting it pays the
// rewards (score times chain, kill tallies, burst, group item).
class Enemy : public Charactor {
public:
    static constexpr int kFacingLeft = 8;
    static constexpr int kFacingRight = 16;
    static constexpr int kDying = 6;
    static constexpr int kLeaving = 7;

    // A prototype: loads the kind's motion file; inactive, hidden, never updated.
    explicit Enemy(int enemyKind);
    // A live enemy at position, sharing the prototype's motion data. group is
    // the script's spawn group 0..49, or -1.
    Enemy(const Enemy& prototype, Vec2 position, int group);
    // Pays the rewards unless this is a prototype or it was discarded.
    ~Enemy() override;

    void OnHit(const HitInfo& info) override;
    int HitRadius() const override { return def->radius; }
    float SpeedSquared() const override { return vel.LengthSquared(); }
    int HitWeight() const override { return def->weight; }
    int HitDamage() const override { return def->hp; }
    int HitOwner() const override { return attacker; }
    int HitSerial() const override { return 0; }
    bool HurtsPlayer() const override { return state != kDying; }
    int ChainLevel() const override { return chain; }
    void Update() override;

    bool IsRemoveRequested() const { return removeRequested; }
    bool IsTouchable() const { return touchable; }
    bool IsDying() const { return state == kDying; }
    bool IsPrototype() const { return prototype; }
    int EnemyKind() const { return enemyKind; }
    const EnemyDef* Def() const { return def; }
    void SetState(int s) {
        state = s;
        timer = 0;
    }
    // Stage clear: walk off sideways (a dying enemy finishes its spin).
    void Leave() {
        if (!IsDying()) SetState(kLeaving);
    }
    void Die();
    // A behaviour's self-destruction: the spin ends in the next update.
    void DieNow();
    // The battle ending: go without any reward.
    void Discard() { discarded = true; }
    void RequestRemove() { removeRequested = true; }
    // The behaviours move the picture through these.
    void MoveTo(Vec2 p) { position = p; }
    void Move(Vec2 d) { position += d; }

    // Behaviour state, read and written by the kind's routine.
    int facing = kFacingRight;
    int group = -1;
    int hp = 0;
    int state = 0;
    int target = 0;         // the player aimed at, 0 or 1
    int attacker = 4;       // credited player, 4 = nobody
    int lastHitSerial = -65535;
    int chain = 0;
    bool noBounce = false;  // killed while leaving the field: fly on out
    bool touchable = true;
    Vec2 vel;
    Vec2 accel;
    float drag = 0.0f;      // PodN's damping; stays 0
    Vec2 home;              // spawn position
    bool edgeReached = false;
    int timer = 0;          // frames since the last SetState

    // The direction of travel: -1 facing left, +1 facing right.
    float D() const { return facing == kFacingLeft ? -1.0f : 1.0f; }

private:
    void PayRewards();

    const EnemyDef* def;
    int enemyKind;
    bool removeRequested = false;
    bool prototype = false;
    bool discarded = false;
};

// The behaviour of the enemy's kind; SpinnerN for kinds outside 1..48.
void Behave(Enemy& enemy);

// The kind's prototype, built (its motion file loaded) on first use and kept
// for the whole run: every battle, every copy and every snapshot shares it.
const Enemy* EnemyPrototype(int kind);
