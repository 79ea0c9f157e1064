/*
 * Keeps the live background objects and feeds them from timed spawners. A plain request for a
 * kBGObjSpawned kind only flips that kind's spawner; Update then counts its timer down, and each
 * expiry goes back through SpawnBGObj with force set, which copies the prototype into the pool.
 * Saving, restoring and hashing cover the spawners as well as the objects. The pool must have been
 * created before anything is requested.
 */
#include "player/bgobj_proc.h"

#include <cmath>
#include <memory>

#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/error_report.h"
#include "platform/random.h"

BGObjProc::BGObjProc() : ActorPool("登録数が限界") {
    for (int kind = 0; kind < kBGObjKinds; ++kind) SetPrototype(kind, std::make_unique<BGObj>(kind));
}

void BGObjProc::Update() {
    // An object spawned below waits until the next frame for its first pool update; its
    // constructor has already run Update once.
    ActorPool::Update();
    for (Spawner& spawner : spawners)
        if (spawner.active) StepSpawner(spawner);
}

namespace {
struct SavedWithSpawners : BGObjProc::Saved {
    BGObjProc::Spawner spawners[kBGObjKinds];
};
}  // namespace

void BGObjProc::SaveInPlace(std::unique_ptr<ProcState>& into) const {
    // An empty or differently typed holder is replaced, a fitting one reused. The static_cast
    // below relies on this.
    if (!dynamic_cast<SavedWithSpawners*>(into.get())) into = std::make_unique<SavedWithSpawners>();
    ActorPool::SaveInPlace(into);
    auto& saved = static_cast<SavedWithSpawners&>(*into);
    for (int kind = 0; kind < kBGObjKinds; ++kind) saved.spawners[kind] = spawners[kind];
}

void BGObjProc::RestoreInPlace(const ProcState& state) {
    ActorPool::RestoreInPlace(state);
    if (const auto* saved = dynamic_cast<const SavedWithSpawners*>(&state))
        for (int kind = 0; kind < kBGObjKinds; ++kind) spawners[kind] = saved->spawners[kind];
}

void BGObjProc::HashState(StateHash& hash) const {
    ActorPool::HashState(hash);
    // The flag sits above bit 31 and the timer below it: active with timer 5 gives 0x100000005.
    // The unsigned cast stops a negative timer from spilling into the flag.
    for (const Spawner& spawner : spawners) hash.Add(int64_t(spawner.active) << 32 | uint32_t(spawner.timer));
}

void BGObjProc::ToggleSpawner(int kind) {
    if (kind < 0 || kind >= kBGObjKinds) return;
    Spawner& spawner = spawners[kind];
    if (spawner.active) {
        spawner.active = false;
        return;
    }
    spawner.active = true;
    spawner.def = &kBGObjDefs[kind];
    // Zero makes the spawner fire on its next step, without a first wait.
    spawner.timer = 0;
}

void BGObjProc::StopSpawners() {
    for (Spawner& spawner : spawners) spawner.active = false;
}

void BGObjProc::StepSpawner(Spawner& spawner) {
    // Timers of 0 and 1 both fire on the next step; 5 fires on the fifth.
    if (--spawner.timer > 0) return;
    // Starts at the bottom right corner. Randomising y gives a point on the right edge,
    // randomising x one on the bottom edge.
    int x = 800;
    int y = 599;
    const int side = spawner.def->side;
    if (side == 4) {
        x = Rand(800);
    } else if (side == 16) {
        y = Rand(600);
    } else if (side == 20 || side == 30) {
        // The faster the scroll runs on an axis, the likelier new objects come in across it.
        const Vec2 scroll = State().scrollVelocity;
        // Scaling by 100 keeps fractions of the speed as whole-number weights: a scroll of (3, 1)
        // gives 300 and 100, so alongX holds about three times in four.
        int sx = int(std::fabs(scroll.x * 100.0f));
        int sy = int(std::fabs(scroll.y * 100.0f));
        int r = Rand(sx + sy);
        bool alongX = r < sx;
        if (side == 20) {
            if (alongX)
                x = Rand(800);
            else
                y = Rand(600);
        } else {
            if (alongX)
                y = Rand(600);
            else
                x = Rand(800);
        }
    }
    // Without force, a kBGObjSpawned kind would switch its own spawner off here instead of adding
    // an object.
    SpawnBGObj(spawner.def->kindNumber, Vec2(float(x), float(y)), true);
    spawner.timer = Rand(spawner.def->interval);
}

void SpawnBGObj(int kind, Vec2 position, bool force) {
    BGObjProc* pool = BGObjProc::Instance();
    if (!pool) {
        ErrorReport(true, "プロセスが未初期化");
        return;
    }
    if (kind < 0 || kind >= kBGObjKinds) return;
    const int mode = kBGObjDefs[kind].mode;
    if (force || mode == kBGObjStrip || mode == kBGObjSingle)
        pool->SpawnCopy(kind, position);
    else if (mode == kBGObjSpawned)
        pool->ToggleSpawner(kind);
}

void CreateBGObjProc() { PoolFunctions<BGObjProc>::Create(); }
void DeleteBGObjProc() { PoolFunctions<BGObjProc>::Delete(); }

void RemoveAllBGObjs() {
    if (BGObjProc* pool = BGObjProc::Instance()) {
        pool->RemoveAll();
        pool->StopSpawners();
    }
}

int BGObjCount() { return PoolFunctions<BGObjProc>::Count(); }

void RemoveSkyBGObjs() {
    if (BGObjProc* pool = BGObjProc::Instance())
        pool->RemoveIf([](const BGObj& object) { return IsSkyBGObj(object.KindNumber()); });
}
