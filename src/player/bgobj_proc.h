#pragma once
#include "platform/vec2.h"

// Registers a background object (force), or acts by the kind's mode.
void SpawnBGObj(int kind, Vec2 position, bool force);

// The pool's life (start-up and shutdown, in the main loop's order) and what
// the rest of the game asks of it as a whole.
void CreateBGObjProc();
void DeleteBGObjProc();
void RemoveAllBGObjs();
int BGObjCount();
