#include "frame/actor_pools.h"

#include "enemy/bullet_proc.h"
#include "enemy/burst_proc.h"
#include "player/bgobj_proc.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"

// Registration order is update and draw order: the pools come before any scene.
void CreateActorPools() {
    CreateEffectProc();
    CreateBurstProc();
    CreateItemProc();
    CreateBGObjProc();
    CreateBulletProc();
}

void DeleteActorPools() {
    DeleteEffectProc();
    DeleteBurstProc();
    DeleteItemProc();
    DeleteBGObjProc();
    DeleteBulletProc();
}
