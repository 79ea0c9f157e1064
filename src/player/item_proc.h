#pragma once
#include "actor/actor_pool.h"
#include "platform/vec2.h"
#include "player/item.h"

// The item pool: ten prototypes, at most 64 live items. The battle walks it
// (Count, At) for its hit tests against players and shots.
class ItemProc : public ActorPool<Item, kItemKinds, kItemLimit> {
public:
    ItemProc();
    static ItemProc* Instance() { return static_cast<ItemProc*>(ActorPool::Instance()); }
};

// Drops an item of a kind (its level) for the target player.
void SpawnItem(int target, int kind, Vec2 position);

// The pool's life (start-up and shutdown, in the main loop's order) and what
// the rest of the game asks of it as a whole.
void CreateItemProc();
void DeleteItemProc();
void RemoveAllItems();
int ItemCount();
// The n-th live item from the oldest, or nullptr.
Item* ItemAt(int n);
