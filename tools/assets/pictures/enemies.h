#pragma once
// Enemy pictures: one drawing routine per motion file. Every routine draws the
// enemy facing right into a canvas of its frame size, for a motion id
// (1 emerging, 2 normal, 8 hurt, 26 action, 27 second action) and frame index;
// the files the catalogue lists as facing left are mirrored afterwards.
#include "pictures/canvas.h"

namespace pic {

using EnemyDraw = void (*)(Canvas& c, int id, int t);

// Shared bits of enemy faces: angry eyes looking ahead, crosses when hurt.
void EnemyEyes(Canvas& c, float x1, float y1, float x2, float y2, float r, int id, float lx = 0.6f, float ly = 0.1f);
V2 Pt(float x, float y);
// Copies the upper half of a picture mirrored onto its lower half: for enemies
// the game turns along their heading, which must read the same upside down.
void MirrorTopToBottom(Canvas& c);

#define PERMOKA_ENEMY(name) void Draw##name(Canvas& c, int id, int t)
PERMOKA_ENEMY(Placeholder);
PERMOKA_ENEMY(SpinnerN);
PERMOKA_ENEMY(PodN);
PERMOKA_ENEMY(EscaperN);
PERMOKA_ENEMY(HachiN);
PERMOKA_ENEMY(RocketN);
PERMOKA_ENEMY(RocketV);
PERMOKA_ENEMY(FreqN);
PERMOKA_ENEMY(FreqV);
PERMOKA_ENEMY(HoverN);
PERMOKA_ENEMY(CarN);
PERMOKA_ENEMY(FallN);
PERMOKA_ENEMY(MeteoN);
PERMOKA_ENEMY(MeteoFN);
PERMOKA_ENEMY(VertDN);
PERMOKA_ENEMY(VertUN);
PERMOKA_ENEMY(FlowerN);
PERMOKA_ENEMY(MushN);
PERMOKA_ENEMY(WindN);
PERMOKA_ENEMY(CottonN);
PERMOKA_ENEMY(BombBirdN);
PERMOKA_ENEMY(PotN);
PERMOKA_ENEMY(Ammo);
PERMOKA_ENEMY(CrabN);
PERMOKA_ENEMY(Hitode);
PERMOKA_ENEMY(Fuji);
PERMOKA_ENEMY(Fish);
PERMOKA_ENEMY(Mine);
PERMOKA_ENEMY(Volcano);
PERMOKA_ENEMY(Phenix);
PERMOKA_ENEMY(Frame);
PERMOKA_ENEMY(FireMan);
PERMOKA_ENEMY(Frog);
PERMOKA_ENEMY(FireBomb);
PERMOKA_ENEMY(SurpriChu);
PERMOKA_ENEMY(EscapeChu);
PERMOKA_ENEMY(JumpChu);
PERMOKA_ENEMY(RollChuM);
PERMOKA_ENEMY(ScytheChu);
PERMOKA_ENEMY(RollChuL);
PERMOKA_ENEMY(RollChuS);
PERMOKA_ENEMY(Penguin);
PERMOKA_ENEMY(Yeti);
PERMOKA_ENEMY(SnowBall);
PERMOKA_ENEMY(IceTetran);
PERMOKA_ENEMY(IceEdge);
PERMOKA_ENEMY(Windy);
PERMOKA_ENEMY(Snow);

}  // namespace pic
