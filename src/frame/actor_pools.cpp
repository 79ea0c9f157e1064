#include "frame/actor_pools.h"

// Effects, bursts, items, background objects and bullets join here as their pools are built.
void CreateActorPools() {}
void DeleteActorPools() {}
