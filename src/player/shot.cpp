/*
 * Carries a player's projectile from firing to its end, with the numbers of each kind read from
 * one shared table. A prototype loads the motion file and stays inactive; a fired shot is copied
 * from it and takes its first step during construction. Update and OnHit only raise a removal
 * flag. The end effect or burst appears when the owner deletes the shot, so that deletion is part
 * of the behaviour.
 */
#include "player/shot.h"

#include "actor/angles.h"
#include "actor/field.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/error_report.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "player/effect_proc.h"

namespace {
ShotBurstSpawner burstSpawner = nullptr;
constexpr float kSteerFactor = 0.075f;

// Clamps the kind so a bad number never indexes past the table.
const ShotDef& DefOf(int kind) { return kShotDefs[kind >= 0 && kind < kShotKindCount ? kind : 0]; }
}  // namespace

// An interval of 600 is longer than the lifetimes of 40, 30 and 70 in those rows, so these shots
// ask for removal before a trail effect is due.
const ShotDef kShotDefs[kShotKindCount] = {
    // kind power weight life speed max radius end endKind trail interval se
    {0, 999, 999, 999, 999, 9999, 99, kShotEndEffect, 10, 14, 6, kSeShotA, "bin/Shot.bin"},
    {1, 1, 2, 40, 12, 3000, 16, kShotEndEffect, 9, 10, 600, kSeShotA, "bin/Shot.bin"},
    {2, 0, 0, 30, 16, 4000, 24, kShotEndBurst, 2, 11, 3, kSeShotB, "bin/Shot.bin"},
    {3, 1, 2, 30, 15, 3000, 20, kShotEndEffect, 9, 12, 600, kSeShotF, "bin/Shot.bin"},
    {4, 6, 6, 34, 30, 4000, 20, kShotEndEffect, 9, 13, 1, kSeShotC, "bin/Shot.bin"},
    {5, 1, 3, 70, 5, 8, 20, kShotEndEffect, 9, 14, 600, kSeShotD, "bin/Shot.bin"},
    {6, 4, 8, 100, 7, 10, 24, kShotEndEffect, 9, 15, 1, kSeShotE, "bin/Shot.bin"},
};

Shot::Shot(int kind) : Charactor(DataPath(DefOf(kind).motionFile), kActorShot), def(&DefOf(kind)), kindNumber(def->kind) {
    SetActive(false);
    Hide();
    // Only the motion step: a full update would leave a trail effect in the corner.
    Charactor::Update();
}

Shot::Shot(int shooter, int firingSerial, const Shot& prototype, Vec2 at, float heading)
    : Charactor(prototype, kActorShot), def(prototype.def), kindNumber(prototype.kindNumber), owner(shooter),
      serial(firingSerial) {
    RequestSe(def->fireSe, at.x);
    SetMotion(kindNumber, true);
    position = at;
    layer = 9;
    SetHeading(heading);
    velocity = Direction(heading) * float(def->speed);
    age = 0;
    removeRequested = false;
    power = def->power;
    rotated = true;
    silent = false;
    // The first step runs here, so away from the field edges a new kind 1 shot already stands 12
    // pixels beyond the firing point, with age 1.
    Update();
}

Shot::~Shot() {
    if (silent || DiscardingSimulation()) return;
    if (def->end == kShotEndEffect)
        SpawnEffect(def->endKind, position, 0.0f, position);
    else if (def->end == kShotEndBurst) {
        if (burstSpawner)
            burstSpawner(owner, def->endKind, position, 0, 0.0f);
        else
            ErrorReport(true, "爆発プロセスが未初期化");
    }
}

void SetShotBurstSpawner(ShotBurstSpawner spawner) { burstSpawner = spawner; }

void Shot::Update() {
    angle = Wrap(angle + 2.0f * float(def->speed));
    velocity += accel;
    Vec2 next = position + velocity;
    float side = float(def->radius);
    Vec2 push;
    if (ReflectInField(next, Vec2(side, side), velocity, push)) {
        RequestSe(kSeReflect, next.x);
        if (push.x != 0.0f) velocity.x = -velocity.x;
        if (push.y != 0.0f) velocity.y = -velocity.y;
        next += push;
    }
    position = next;
    Charactor::Update();
    ++age;
    if (age >= def->lifetime) removeRequested = true;
    if (def->trailInterval > 0 && age % def->trailInterval == 0)
        SpawnEffect(def->trailEffect, position, 0.0f, position);
}

void Shot::OnHit(const HitInfo& info) {
    // A strong shot passes through bullets untouched.
    if (info.kind == kActorBullet && power > 1) return;
    power -= info.damage;
    if (power < 0) power = 0;
    // An item costs the shot power but does not end it; any other kind that gets this far does.
    if (info.kind == kActorItem) return;
    float a = Wrap(AngleOf(position - info.position) + 90.0f);
    Vec2 middle = (position + info.position) * 0.5f;
    SpawnEffect(kEffectShotHit, middle, a, position + Direction(a) * 100.0f);
    removeRequested = true;
}

void Shot::Steer(float heading) {
    velocity += Direction(heading) * (float(def->speed) * kSteerFactor);
    float length = velocity.Length();
    float limit = float(def->maxSpeed);
    // Kind 5 gains 5 * 0.075 = 0.375 per push, so eight pushes straight ahead take it from 5 to
    // its cap of 8. Limits are above zero, so the division never meets a zero length.
    if (length > limit) velocity = velocity * (limit / length);
}

void Shot::SetHeading(float heading) {
    float s = velocity.Length();
    // Speed gained by steering survives a turn: kind 5 moving at 7 keeps 7, while one slowed to 3
    // is raised to 5.
    if (s < float(def->speed)) s = float(def->speed);
    velocity = Direction(heading) * s;
}
