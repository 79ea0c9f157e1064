/*
 * Holds the constant table that fixes what one spawn of each effect kind does. SpawnEffect indexes
 * it by kind number and reads pattern, count and spread from the row, so a row's position is its
 * kind. The label rows are built by a constexpr helper because only their first field differs.
 */
#include "player/effect_def.h"

#include "platform/sound_names.h"

namespace {
// Every row names this one file. Rows 1 and 2 even share motion 1 and differ only in pattern,
// count, spread and scroll.
constexpr const char* kFile = "bin/Effect.bin";
// The score and chain labels 18..34 share one shape.
constexpr EffectDef Label(int kind) { return {kind, 0, 1, 50, 0, 0.0f, false, false, false, 0, kFile}; }
}  // namespace

// A row added or dropped in the middle shifts every later kind away from its EffectKind value. The
// motion column is not the row number: row 3 has motion 2, and the two agree only from row 8 on.
// With the ring pattern, spread is a radius, so row 8 sends its 2 effects 100 pixels out on
// opposite sides.
const EffectDef kEffectDefs[kEffectKinds] = {
    // motion, pattern, count, duration, spread, scroll, rotated, face, has sound, sound
    {99, 0, 99, 99, 999, 9.99f, false, false, false, 0, kFile},  // 0
    {1, 2, 10, 31, 300, 0.07f, false, false, false, 0, kFile},
    {1, 4, 18, 31, 250, 1.0f, false, false, false, 0, kFile},
    {2, 3, 20, 26, 400, 1.0f, false, false, false, 0, kFile},
    {3, 1, 16, 18, 400, 0.0f, false, false, false, 0, kFile},
    {4, 5, 12, 18, 400, 0.0f, false, false, false, 0, kFile},  // 5
    {5, 6, 20, 20, 300, 0.0f, false, false, false, 0, kFile},
    {6, 0, 12, 20, 200, 0.0f, false, false, false, 0, kFile},
    {8, 4, 2, 25, 100, 0.0f, true, true, false, 0, kFile},  // shot hit
    {9, 0, 1, 15, 0, 0.0f, false, false, false, 0, kFile},
    {10, 0, 1, 23, 0, 0.0f, false, false, false, 0, kFile},  // 10
    {11, 2, 1, 15, 100, 0.0f, false, false, false, 0, kFile},
    {12, 0, 1, 20, 0, 0.0f, false, false, false, 0, kFile},
    {13, 0, 1, 20, 0, 0.0f, true, true, false, 0, kFile},
    {14, 0, 1, 20, 100, 0.0f, false, false, false, 0, kFile},
    {15, 0, 1, 20, 0, 0.0f, false, false, false, 0, kFile},  // 15
    {16, 4, 10, 17, 150, 0.0f, false, false, false, 0, kFile},
    {17, 0, 1, 15, 0, 0.0f, false, false, false, 0, kFile},
    Label(18), Label(19), Label(20), Label(21), Label(22), Label(23), Label(24), Label(25), Label(26),  // item scores
    Label(27), Label(28), Label(29), Label(30), Label(31), Label(32), Label(33), Label(34),  // chain x2..x9
    {35, 0, 1, 19, 0, 0.0f, true, false, false, 0, kFile},  // jump dust
    {36, 0, 1, 19, 0, 0.0f, true, false, false, 0, kFile},  // landing dust
    {37, 1, 10, 19, 150, 0.0f, false, false, true, kSeCharged, kFile},  // charge complete
    {38, 4, 8, 19, 50, 0.0f, true, true, false, 0, kFile},      // item pick-up
    {39, 0, 1, 999, 100, 0.5f, false, false, true, kSeBubble, kFile},  // bubble
    {40, 0, 1, 15, 0, 0.0f, true, true, false, 0, kFile},  // 40
    {41, 0, 1, -1, 0, 0.0f, false, false, false, 0, kFile},
    {42, 0, 1, -1, 0, 0.0f, false, false, false, 0, kFile},
    {43, 0, 1, 45, 0, 0.0f, false, false, false, 0, kFile},  // item sparkles
    {44, 0, 1, 45, 0, 0.0f, false, false, false, 0, kFile},
    {45, 0, 1, 90, 0, 0.0f, false, false, false, 0, kFile},  // enemy warning
    {46, 0, 1, -1, 0, 0.0f, false, false, false, 0, kFile},
};
