#pragma once
#include "actor/actor_pool.h"
#include "platform/vec2.h"
#include "player/bgobj.h"

// The background-object pool: 28 prototypes, at most 1023 live objects, and
// one spawner per kind that keeps sending that kind in from the screen edges.
class BGObjProc : public ActorPool<BGObj, kBGObjKinds, kBGObjLimit> {
public:
    struct Spawner {
        bool active = false;
        const BGObjDef* def = nullptr;
        int timer = 0;
    };

    BGObjProc();
    static BGObjProc* Instance() { return static_cast<BGObjProc*>(ActorPool::Instance()); }

    void Update() override;  // the objects, then the spawners in kind order

    void ToggleSpawner(int kind);
    void StopSpawners();
    const Spawner& SpawnerOf(int kind) const { return spawners[kind]; }

    // Snapshots: the objects and the spawners.
    void SaveInPlace(std::unique_ptr<ProcState>& into) const override;
    void RestoreInPlace(const ProcState& state) override;
    void HashState(StateHash& hash) const override;

private:
    void StepSpawner(Spawner& spawner);

    Spawner spawners[kBGObjKinds];
};

// Registers a background object (force), or acts by the kind's mode.
void SpawnBGObj(int kind, Vec2 position, bool force);

// The pool's life (start-up and shutdown, in the main loop's order) and what
// the rest of the game asks of it as a whole.
void CreateBGObjProc();
void DeleteBGObjProc();
void RemoveAllBGObjs();  // also stops every spawner
int BGObjCount();
// The battle clears the sky objects (kinds 1..5) when a closing stage begins;
// their spawners keep running.
void RemoveSkyBGObjs();
