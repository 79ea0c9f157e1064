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

// Registered as a process for the whole run; owned here until DeleteBurstProc.
BurstProc* pool = nullptr;

}  // namespace

void SpawnBurst(int owner, int kind, Vec2 position, int chain, float angle) {
    BurstProc* live = BurstProc::Instance();
    if (!live) return ErrorReport(true, "爆発プロセスが未初期化");
    live->SpawnCopy(kind, owner, position, chain, angle);
}

void CreateBurstProc() {
    if (!pool) pool = CreateProc<BurstProc>();
    SetShotBurstSpawner(&SpawnBurst);
}

void DeleteBurstProc() {
    delete pool;
    pool = nullptr;
}

void RemoveAllBursts() {
    if (BurstProc* live = BurstProc::Instance()) live->RemoveAll();
}

int BurstCount() {
    BurstProc* live = BurstProc::Instance();
    return live ? live->Count() : 0;
}

Burst* BurstAt(int n) {
    BurstProc* live = BurstProc::Instance();
    return live ? live->At(n) : nullptr;
}
