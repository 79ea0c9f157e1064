/*
 * Fills the table that prototypes, spawners and spawn requests look up by kind; the strip rows
 * come from three small builders that differ only in own drift and scroll share.
 */
#include "player/bgobj_def.h"

namespace {
constexpr const char* kFile = "bin/BGObj.bin";
// Kinds 13..27 are the worlds' scenery strips: near, middle and far layers.
constexpr BGObjDef Near(int kind) { return {0, kind, 16, 1, 3, Vec2(0.0f, 0.0f), 1.0f, kFile}; }
// With a scroll velocity of 4 along x, this strip shifts by -2.5 - 4 * 0.75 = -5.5 per update.
constexpr BGObjDef Middle(int kind) { return {0, kind, 16, 1, 3, Vec2(-2.5f, 0.0f), 0.75f, kFile}; }
constexpr BGObjDef Far(int kind) { return {0, kind, 16, 1, 3, Vec2(-5.0f, 0.0f), 0.25f, kFile}; }
}  // namespace

// Rows must stay in kind order: the index picks the row, while a spawner passes on the row's own
// kindNumber.
const BGObjDef kBGObjDefs[kBGObjKinds] = {
    // mode, kind, side, layer, interval, velocity, scroll
    {2, 0, 30, 1, 99, Vec2(-1.0f, 0.0f), 1.0f, kFile},
    {2, 1, 30, 1, 10, Vec2(0.0f, 0.0f), 0.05f, kFile},
    {2, 2, 30, 1, 5, Vec2(0.0f, 0.0f), 0.1f, kFile},
    {2, 3, 30, 1, 15, Vec2(0.0f, 0.0f), 0.2f, kFile},
    {2, 4, 30, 1, 100, Vec2(0.0f, 0.0f), 0.25f, kFile},
    {2, 5, 30, 1, 180, Vec2(0.0f, 0.0f), 0.04f, kFile},
    {0, 6, 30, 1, 0, Vec2(0.0f, 0.0f), 1.0f, kFile},
    {0, 7, 30, 1, 0, Vec2(0.0f, 0.0f), 0.5f, kFile},
    {0, 8, 30, 1, 0, Vec2(0.0f, 0.0f), 0.25f, kFile},
    {2, 9, 20, 10, 3, Vec2(0.0f, 0.0f), 0.05f, kFile},
    {2, 10, 20, 10, 3, Vec2(0.0f, 0.0f), 0.05f, kFile},
    {2, 11, 20, 10, 3, Vec2(-2.0f, -8.0f), 0.1f, kFile},
    {2, 12, 20, 10, 2, Vec2(-4.0f, -12.0f), 0.1f, kFile},
    Near(13),
    {0, 14, 16, 1, 3, Vec2(-2.5f, 0.0f), 0.66f, kFile},
    Far(15),
    Near(16), Middle(17), Far(18),
    Near(19), Middle(20), Far(21),
    Near(22), Middle(23), Far(24),
    Near(25), Middle(26), Far(27),
};
