#pragma once
#include "platform/vec2.h"

constexpr int kBGObjKinds = 28;
constexpr int kBGObjLimit = 1023;

enum BGObjMode : int {
    kBGObjStrip = 0,    // an endless horizontal strip of scenery
    kBGObjSingle = 1,   // one object
    kBGObjSpawned = 2,  // one object; a plain request toggles the kind's spawner
};

struct BGObjDef {
    int mode;
    int kindNumber;
    int side;      // where the spawner places new objects
    int layer;
    int interval;  // the spawner waits a random 0..interval frames
    Vec2 velocity;
    float scroll;  // share of the scroll velocity it moves against
    const char* file;
};

// One row per kind; row 0 is a placeholder that is never spawned.
extern const BGObjDef kBGObjDefs[kBGObjKinds];

// The kinds the battle clears when a closing stage begins.
inline bool IsSkyBGObj(int kind) { return kind >= 1 && kind <= 5; }
