#include "enemy/bullet.h"

#include <algorithm>
#include <cmath>

#include "actor/angles.h"
#include "actor/field.h"
#include "enemy/burst_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/sound.h"
#include "platform/sound_names.h"

namespace {

constexpr int kBulletLayer = 11;

const BulletDef* DefOf(int kind) {
    return &BulletDefTable[std::clamp(kind, 0, kBulletKindCount - 1)];
}

}  // namespace

Bullet::Bullet(int kind)
    : Charactor(DataPath(DefOf(kind)->motionFile), kActorBullet), def(DefOf(kind)), bulletKind(kind) {}

Bullet::Bullet(const Bullet& prototype, int, Vec2 position, float angleRadians)
    : Charactor(prototype, kActorBullet), def(prototype.def), bulletKind(prototype.bulletKind) {
    SetMotion(bulletKind, true);
    SetPosition(position);
    SetLayer(kBulletLayer);
    SetAngle(Wrap(angleRadians * 180.0f / kPi));
    // Every loop after the first adds a quarter of the base speed.
    float speed = def->speed * (1.0f + 0.25f * float(State().loop));
    vel = Vec2(CosOf(angleRadians), -SinOf(angleRadians)) * speed;
    RequestSe(kSeBullet, position.x);
    // A new bullet has already moved one step when it is first drawn.
    Bullet::Update();
}

Bullet::~Bullet() {
    // Only a bullet shot down leaves a puff; hp stays 1 when it flew off or was swept away.
    if (hp == 0 && !DiscardingSimulation()) SpawnBurst(kNoPlayer, def->burstKind, Position(), 0, 0.0f);
}

void Bullet::OnHit(const HitInfo& info) {
    hp = std::max(hp - info.damage, 0);
    if (hp == 0) removeRequested = true;
}

int Bullet::HitOwner() const { return kNoPlayer; }

void Bullet::Update() {
    if (removeRequested) return;
    SetPosition(Position() + vel);
    Charactor::Update();
    if (!IsOnScreen(Position(), Size())) removeRequested = true;
}
