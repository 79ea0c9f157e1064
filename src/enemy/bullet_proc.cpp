/*
 * Keeps the pool of live enemy bullets and wraps it in free functions, so callers never see the
 * pool class. Each shot is copied from its kind's prototype, built along with the pool.
 */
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

using Pool = PoolFunctions<BulletProc>;

}  // namespace

void SpawnBullet(int kind, Vec2 position, float angleRadians) {
    BulletProc* live = BulletProc::Instance();
    // Without a pool the request ends here: reported, and no bullet made.
    if (!live) return ErrorReport(true, "");
    live->SpawnCopy(kind, position, angleRadians);
}

void CreateBulletProc() { Pool::Create(); }
void DeleteBulletProc() { Pool::Delete(); }
void RemoveAllBullets() { Pool::RemoveAll(); }
int BulletCount() { return Pool::Count(); }
Bullet* BulletAt(int n) { return Pool::At(n); }
