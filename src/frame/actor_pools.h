#pragma once

// The five long-lived actor pools, made at start-up in this order (so they
// update and draw before any scene) and deleted at shutdown in the same order.
void CreateActorPools();
void DeleteActorPools();
