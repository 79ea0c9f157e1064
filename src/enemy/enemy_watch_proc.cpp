/*
 * Each update spawns a wave when one is due, runs the hit tests, steps the slots and last turns
 * queued spawn requests into enemies, so a child is first tested and stepped in the next update. A
 * file-level pointer to the current watch lets the live count be read without the object.
 */
#include "enemy/enemy_watch_proc.h"

#include <utility>

#include "frame/game_state.h"
#include "player/player.h"

namespace {

constexpr int kSpawnPeriod = 60;
constexpr float kSpawnX = 760.0f;  // on screen and right of the middle, so they face left
constexpr float kHeights[] = {120.0f, 220.0f, 320.0f, 420.0f, 170.0f, 270.0f, 370.0f};
constexpr int kHeightCount = sizeof kHeights / sizeof kHeights[0];

EnemyWatchProc* watch = nullptr;

}  // namespace

EnemyWatchProc::EnemyWatchProc(std::vector<int> watched, PlayerSource players)
    : Proc(nullptr, false), kinds(std::move(watched)), playerSource(players) {
    watch = this;
    // Something to aim at until the viewer's player stands on the field.
    if (State().playerPosition[0] == Vec2()) State().playerPosition[0] = Vec2(200.0f, 400.0f);
}

EnemyWatchProc::~EnemyWatchProc() {
    // A newer watch may have taken the pointer over, and its registration must survive this one's
    // end.
    if (watch == this) watch = nullptr;
}

void EnemyWatchProc::Update() {
    Player* players[kPlayerSlots] = {};
    int playerCount = playerSource ? playerSource(players, kPlayerSlots) : 0;

    if (frame % kSpawnPeriod == 0) {
        // Each wave shifts the heights by one: in wave 1, three kinds get 220, 320 and 420.
        for (size_t i = 0; i < kinds.size(); ++i)
            slots.Spawn(kinds[i], Vec2(kSpawnX, kHeights[(wave + int(i)) % kHeightCount]), -1);
        ++wave;
    }
    HitInfo scratch;
    slots.RunHitTests(players, playerCount, scratch);
    slots.RunBulletHits(players, playerCount, scratch);
    slots.Step();
    int kind;
    Vec2 at;
    while (PopSpawnRequest(kind, at)) slots.Spawn(kind, at, -1);
    ++frame;
}

void EnemyWatchProc::Draw() { slots.Draw(); }

int WatchedEnemyCount() { return watch ? watch->Slots().LiveCount() : 0; }
