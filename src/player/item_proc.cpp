/*
 * Builds one prototype per item kind when the pool is created and has the pool copy one for each
 * drop; the remaining functions forward to the pool.
 */
#include "player/item_proc.h"

#include <memory>

#include "frame/proc.h"
#include "platform/error_report.h"

ItemProc::ItemProc() : ActorPool("登録数が限界") {
    for (int kind = 0; kind < kItemKinds; ++kind) SetPrototype(kind, std::make_unique<Item>(kind));
}

void SpawnItem(int target, int kind, Vec2 position) {
    ItemProc* pool = ItemProc::Instance();
    if (!pool) {
        ErrorReport(true, "アイテムプロセスが未初期化");
        return;
    }
    // Unlike in SpawnEffect, kind 0 passes; its row gives it a lifetime of one frame.
    if (kind < 0 || kind >= kItemKinds) return;
    pool->SpawnCopy(kind, target, position);
}

void CreateItemProc() { PoolFunctions<ItemProc>::Create(); }
void DeleteItemProc() { PoolFunctions<ItemProc>::Delete(); }
void RemoveAllItems() { PoolFunctions<ItemProc>::RemoveAll(); }
int ItemCount() { return PoolFunctions<ItemProc>::Count(); }
Item* ItemAt(int n) { return PoolFunctions<ItemProc>::At(n); }
