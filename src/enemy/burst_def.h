#pragma once
#include "platform/sound_names.h"

// One kind of burst: what its one-frame strike does and how long it lingers.
struct BurstDef {
    int damage;
    int weight;        // push handed to what it strikes
    int lifetime;      // frames until it removes itself
    int strikeFrame;   // timer value at which it strikes
    int radius;        // hit radius, pixels
    int effectKind;    // effect shown at the strike; 0 shows none
    bool hurtsPlayer;
    int sound;         // sound effect requested at spawn
    const char* motionFile;
};

constexpr int kBurstKindCount = 6;

// Row 0 only fills the slot; kind 3 is the harmless puff of a shot-down bullet.
inline constexpr BurstDef BurstDefTable[kBurstKindCount] = {
    {999, 999, 999, 999, 999, 0, false, kSeBurstE, "bin/Burst.bin"},
    {5, 5, 33, 6, 50, 1, false, kSeBurstB, "bin/Burst.bin"},     // most enemies
    {10, 5, 25, 6, 60, 16, false, kSeBurstD, "bin/Burst.bin"},   // SpinnerN, the Boy's charged shot
    {0, 0, 26, 0, 0, 0, false, kSeBurstE, "bin/Burst.bin"},      // bullets shot down
    {3, 3, 19, 4, 20, 0, false, kSeBurstA, "bin/Burst.bin"},     // CottonN, Snow
    {10, 8, 34, 10, 100, 2, false, kSeBurstC, "bin/Burst.bin"},  // the bombs
};
