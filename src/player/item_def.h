#pragma once

constexpr int kItemKinds = 10;
constexpr int kItemLimit = 64;
constexpr int kTopItemLevel = 9;

// The kind number is the item's level: each level is worth twice the one
// below it and lives 30 frames less.
struct ItemDef {
    int kindNumber;
    int score;
    int lifetime;  // frames
    int radius;    // HitRadius
    const char* file;
};

extern const ItemDef kItemDefs[kItemKinds];
