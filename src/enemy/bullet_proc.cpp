#include "enemy/bullet_proc.h"

#include <memory>

#include "actor/actor_pool.h"
#include "enemy/bullet.h"
#include "platform/error_report.h"

namespace {

constexpr int kBulletLimit = 128;

class BulletProc : public ActorPool<Bullet, kBulletKindCount, kBulletLimit> {
public:
    BulletProc() : ActorPool("登録数が限界") {
        for (int kind = 0; kind < kBulletKindCount; ++kind) SetPrototype(kind, std::make_unique<Bullet>(kind));
    }
    static BulletProc* Instance() { return static_cast<BulletProc*>(ActorPool::Instance()); }
};

// Registered as a process for the whole run; owned here until DeleteBulletProc.
BulletProc* pool = nullptr;

}  // namespace

void SpawnBullet(int kind, Vec2 position, float angleRadians) {
    BulletProc* live = BulletProc::Instance();
    if (!live) return ErrorReport(true, "");
    live->SpawnCopy(kind, position, angleRadians);
}

void CreateBulletProc() {
    if (!pool) pool = CreateProc<BulletProc>();
}

void DeleteBulletProc() {
    delete pool;
    pool = nullptr;
}

void RemoveAllBullets() {
    if (BulletProc* live = BulletProc::Instance()) live->RemoveAll();
}

int BulletCount() {
    BulletProc* live = BulletProc::Instance();
    return live ? live->Count() : 0;
}

Bullet* BulletAt(int n) {
    BulletProc* live = BulletProc::Instance();
    return live ? live->At(n) : nullptr;
}
