#pragma once
#include "actor/charactor.h"
#include "platform/vec2.h"

constexpr int kShotKindCount = 7;
constexpr int kShotEndBurst = 4;
constexpr int kShotEndEffect = 6;

// One shot kind; every kind takes its pictures from Shot.bin, motion id = kind.
struct ShotDef {
    int kind;
    int power;     // starting HitDamage; hits use it up
    int weight;    // HitWeight
    int lifetime;  // frames
    int speed;     // starting speed, pixels a frame; also the spin rate
    int maxSpeed;  // limit while steered
    int radius;    // HitRadius, and the side of the box against the field edges
    int end;       // kShotEndEffect or kShotEndBurst; anything else leaves nothing
    int endKind;   // effect or burst kind left at the end
    int trailEffect;
    int trailInterval;  // frames of age between trail effects
    int fireSe;
    const char* motionFile;
};

extern const ShotDef kShotDefs[kShotKindCount];

// A player's projectile: flies straight (or steered, for Space), spins,
// bounces off the field edges, leaves a trail, dies on its first real hit or
// after its lifetime. The owning player deletes it; the end effect or burst
// comes out of the destructor.
class Shot : public Charactor {
public:
    // The prototype of kind 0..6: inactive, hidden, never updated again.
    explicit Shot(int kindNumber);
    // A fired shot copied from prototype.
    Shot(int owner, int serial, const Shot& prototype, Vec2 position, float angle);
    ~Shot() override;

    void OnHit(const HitInfo& info) override;
    int HitRadius() const override { return def->radius; }
    float SpeedSquared() const override { return velocity.LengthSquared(); }
    int HitWeight() const override { return def->weight; }
    int HitDamage() const override { return power; }
    int HitOwner() const override { return owner; }
    int HitSerial() const override { return serial; }
    int ChainLevel() const override { return 0; }
    void Update() override;

    // Space's remote control: push towards angle, capped at maxSpeed...
    void Steer(float angleDegrees);
    // ...or turn to angle, keeping at least the kind's speed.
    void SetHeading(float angleDegrees);

    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 v) { velocity = v; }
    bool RemoveRequested() const { return removeRequested; }
    void RequestRemove() { removeRequested = true; }
    void SetSilent(bool flag) { silent = flag; }
    const ShotDef& Def() const { return *def; }
    int KindNumber() const { return kindNumber; }
    int Power() const { return power; }
    int Age() const { return age; }

private:
    const ShotDef* def;
    int kindNumber;
    bool removeRequested = false;
    int power = 0;
    int owner = 0;
    int serial = 0;
    Vec2 velocity;
    Vec2 accel;  // stays zero
    int age = 0;
    bool silent = false;
};

// How a shot's end burst is made. Bursts belong to the enemy side, which sits
// above the players: its pool hands its spawn in when it is made
// (CreateBurstProc). Until then a burst shot reports the pool missing.
using ShotBurstSpawner = void (*)(int owner, int kind, Vec2 position, int chain, float angle);
void SetShotBurstSpawner(ShotBurstSpawner spawner);
