#include "enemy/enemy_slots.h"

#include "actor/hit_test.h"
#include "enemy/bullet.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst.h"
#include "enemy/burst_proc.h"
#include "player/player.h"

namespace {

// HitTest's own circle test without its virtual calls: most pairs end here,
// and the ones that pass it are handed to HitTest unchanged.
bool InReach(Vec2 a, int radius, const Enemy& b) {
    Vec2 d = b.Position() - a;
    int reach = radius + b.Def()->radius;
    return d.x * d.x + d.y * d.y <= float(reach * reach);
}

}  // namespace

EnemySlots::EnemySlots(const EnemySlots& other) : prototypes(other.prototypes) {
    for (int i = 0; i < kSlotCount; ++i) slots[i] = other.slots[i] ? new Enemy(*other.slots[i]) : nullptr;
}

EnemySlots::~EnemySlots() { DiscardAll(); }

const Enemy* EnemySlots::Prototype(int kind) {
    for (const Enemy* p : prototypes)
        if (p->EnemyKind() == kind) return p;
    prototypes.push_back(EnemyPrototype(kind));
    return prototypes.back();
}

Enemy* EnemySlots::Spawn(int kind, Vec2 position, int group) {
    for (Enemy*& slot : slots) {
        if (slot) continue;
        slot = new Enemy(*Prototype(kind), position, group);
        return slot;
    }
    return nullptr;
}

void EnemySlots::Step() {
    for (Enemy*& slot : slots) {
        if (!slot) continue;
        if (slot->IsRemoveRequested()) {
            delete slot;  // pays the rewards
            slot = nullptr;
        } else {
            slot->Update();
        }
    }
}

void EnemySlots::Draw() const {
    for (Enemy* enemy : slots)
        if (enemy) enemy->Draw();
}

void EnemySlots::LeaveAll() {
    for (Enemy* enemy : slots)
        if (enemy) enemy->Leave();
}

void EnemySlots::DiscardAll() {
    for (Enemy*& slot : slots) {
        if (!slot) continue;
        slot->Discard();
        delete slot;
        slot = nullptr;
    }
}

int EnemySlots::LiveCount() const {
    int n = 0;
    for (Enemy* enemy : slots) n += enemy ? 1 : 0;
    return n;
}

void EnemySlots::HitDyingEnemies(Charactor* other, HitInfo& scratch) {
    if (!other) return;
    Vec2 at = other->Position();
    int radius = other->HitRadius();
    for (Enemy* enemy : slots)
        if (enemy && enemy->IsDying() && InReach(at, radius, *enemy)) HitTest(other, enemy, scratch);
}

namespace {

constexpr int kMaxStriking = 128;

// Striking never changes during the tests (a burst ignores what it touches),
// so gather them once a pass rather than walking the pool per enemy.
int GatherStriking(Burst* striking[kMaxStriking]) {
    int count = 0;
    for (Burst* burst = BurstAt(0); burst && count < kMaxStriking; burst = burst->next)
        if (burst->IsStriking()) striking[count++] = burst;
    return count;
}

}  // namespace

void EnemySlots::RunBulletHits(Player* const* players, int playerCount, HitInfo& scratch) {
    Burst* striking[kMaxStriking];
    const int strikingCount = GatherStriking(striking);
    for (Bullet* bullet = BulletAt(0); bullet; bullet = bullet->next) {
        if (bullet->IsRemoveRequested()) continue;
        for (int p = 0; p < playerCount; ++p) {
            Player* player = players[p];
            if (!player) continue;
            HitTest(player, bullet, scratch);
            for (int s = 0, shots = player->ShotCount(); s < shots; ++s) HitTest(player->ShotAt(s), bullet, scratch);
        }
        HitDyingEnemies(bullet, scratch);
        for (int b = 0; b < strikingCount; ++b) HitTest(bullet, striking[b], scratch);
    }
}

void EnemySlots::RunHitTests(Player* const* players, int playerCount, HitInfo& scratch) {
    Burst* striking[kMaxStriking];
    const int strikingCount = GatherStriking(striking);
    // Hits change velocities, never positions, and only the enemy under test
    // can start dying in its turn: one look at the slots serves the whole pass.
    Vec2 at[kSlotCount];
    int radius[kSlotCount];
    bool flung[kSlotCount];
    for (int i = 0; i < kSlotCount; ++i) {
        flung[i] = slots[i] && slots[i]->IsDying();
        if (!slots[i]) continue;
        at[i] = slots[i]->Position();
        radius[i] = slots[i]->Def()->radius;
    }
    for (int i = 0; i < kSlotCount; ++i) {
        Enemy* enemy = slots[i];
        if (!enemy || !enemy->IsTouchable()) continue;
        for (int p = 0; p < playerCount; ++p) {
            Player* player = players[p];
            if (!player) continue;
            HitTest(player, enemy, scratch);
            for (int s = 0, shots = player->ShotCount(); s < shots; ++s) HitTest(player->ShotAt(s), enemy, scratch);
        }
        // A body killed earlier in this pass already flies into the rest.
        for (int j = 0; j < kSlotCount; ++j) {
            if (!flung[j] || j == i) continue;
            Vec2 d = at[j] - at[i];
            int reach = radius[i] + radius[j];
            if (d.x * d.x + d.y * d.y <= float(reach * reach)) HitTest(enemy, slots[j], scratch);
        }
        for (int b = 0; b < strikingCount; ++b) HitTest(enemy, striking[b], scratch);
        flung[i] = enemy->IsDying();
    }
}
