#pragma once
#include <string>

#include "actor/actor_pool.h"
#include "actor/charactor.h"
#include "enemy/bullet_def.h"
#include "platform/vec2.h"

// An enemy bullet: flies straight, hurts a player it touches, and is destroyed
// by any hit with damage. Shot down, it leaves its kind's burst puff; leaving
// the screen or being swept away by RemoveAll leaves nothing.
class Bullet : public Charactor, public PoolLinks<Bullet> {
public:
    // The prototype of a kind: loads the kind's motion file.
    explicit Bullet(int kind);
    // A fired bullet; angle in radians, anticlockwise from the right.
    Bullet(const Bullet& prototype, int kind, Vec2 position, float angleRadians);
    ~Bullet() override;

    void OnHit(const HitInfo& info) override;
    int HitRadius() const override { return def->radius; }
    float SpeedSquared() const override { return vel.LengthSquared(); }
    int HitWeight() const override { return 0; }
    int HitDamage() const override { return hp; }
    int HitOwner() const override;
    int HitSerial() const override { return 0; }
    bool HurtsPlayer() const override { return true; }
    int ChainLevel() const override { return 0; }
    void Update() override;

    bool IsRemoveRequested() const { return removeRequested; }
    int BulletKind() const { return bulletKind; }
    const BulletDef& Def() const { return *def; }
    Vec2 Velocity() const { return vel; }
    int Hp() const { return hp; }

private:
    const BulletDef* def;
    int bulletKind;
    int hp = 1;  // prototypes stay at 1 too, so they leave no puff
    Vec2 vel;
};
