#pragma once
#include "platform/vec2.h"

class Bullet;

// Fires an enemy bullet; angle in radians, anticlockwise from the right.
void SpawnBullet(int kind, Vec2 position, float angleRadians);

// The pool's life (start-up and shutdown, in the main loop's order) and what
// the rest of the game asks of it as a whole.
void CreateBulletProc();
void DeleteBulletProc();
void RemoveAllBullets();
int BulletCount();
// The n-th live bullet in firing order, or nullptr: the battle's hit tests walk them.
Bullet* BulletAt(int n);
