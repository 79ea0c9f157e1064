#include "enemy/burst.h"

#include <algorithm>
#include <cmath>

#include "actor/angles.h"
#include "enemy/bullet_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/sound.h"
#include "player/effect_proc.h"

namespace {

constexpr int kBurstLayer = 4;
constexpr int kReturnFireLoop = 2;
constexpr int kReturnFireBullet = 1;

const BurstDef* DefOf(int kind) {
    return &BurstDefTable[std::clamp(kind, 0, kBurstKindCount - 1)];
}

// The big charged-shot blast and the bullet puff never shoot back.
bool FiresBack(int kind) { return kind != 2 && kind != 3; }

}  // namespace

Burst::Burst(int kind)
    : Charactor(DataPath(DefOf(kind)->motionFile), kActorBurst), def(DefOf(kind)), burstKind(kind), prototype(true) {}

Burst::Burst(const Burst& from, int, int ownerIndex, Vec2 position, int chainLevel, float angle)
    : Charactor(from, kActorBurst),
      def(from.def),
      burstKind(from.burstKind),
      prototype(false),
      owner(ownerIndex),
      chain(chainLevel) {
    SetMotion(burstKind, true);
    SetPosition(position);
    SetLayer(kBurstLayer);
    SetAngle(angle);
    RequestSe(def->sound, position.x);
    // Kind 3 strikes at timer 0, inside this first update.
    Burst::Update();
}

Burst::~Burst() {
    if (prototype || DiscardingSimulation() || State().loop < kReturnFireLoop || !FiresBack(burstKind)) return;
    // Nobody to aim at when no player owns it.
    if (!IsPlayer(owner)) return;
    Vec2 toPlayer = State().playerPosition[owner] - Position();
    SpawnBullet(kReturnFireBullet, Position(), Atan2Of(-toPlayer.y, toPlayer.x));
}

void Burst::Update() {
    // The strike lasts exactly one pass of the battle's hit tests.
    if (striking) {
        striking = false;
    } else if (timer == def->strikeFrame) {
        if (def->effectKind != 0) SpawnEffect(def->effectKind, Position(), 0.0f, Vec2(0.0f, 0.0f));
        striking = true;
    }
    Charactor::Update();
    ++timer;
    if (timer >= def->lifetime) removeRequested = true;
}
