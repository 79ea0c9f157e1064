/*
 * Keeps the pool of live bursts, copied from one prototype per kind, and wraps it in free
 * functions for the rest of the game.
 */
#include "enemy/burst_proc.h"

#include <memory>

#include "actor/actor_pool.h"
#include "enemy/burst.h"
#include "platform/error_report.h"
#include "player/shot.h"

namespace {

constexpr int kBurstLimit = 128;

class BurstProc : public ActorPool<Burst, kBurstKindCount, kBurstLimit> {
public:
    BurstProc() : ActorPool("爆発登録数が限界") {
        for (int kind = 0; kind < kBurstKindCount; ++kind) SetPrototype(kind, std::make_unique<Burst>(kind));
    }
    static BurstProc* Instance() { return static_cast<BurstProc*>(ActorPool::Instance()); }
};

using Pool = PoolFunctions<BurstProc>;

}  // namespace

void SpawnBurst(int owner, int kind, Vec2 position, int chain, float angle) {
    BurstProc* live = BurstProc::Instance();
    if (!live) return ErrorReport(true, "爆発プロセスが未初期化");
    // Kind goes first here and owner second, the reverse of SpawnBurst's own parameters. Both are
    // ints, so a swap would still compile.
    live->SpawnCopy(kind, owner, position, chain, angle);
}

void CreateBurstProc() {
    Pool::Create();
    SetShotBurstSpawner(&SpawnBurst);
}

void DeleteBurstProc() { Pool::Delete(); }
void RemoveAllBursts() { Pool::RemoveAll(); }
int BurstCount() { return Pool::Count(); }
Burst* BurstAt(int n) { return Pool::At(n); }
