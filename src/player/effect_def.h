#pragma once

constexpr int kEffectKinds = 47;
constexpr int kEffectLimit = 1023;
constexpr int kEffectBubble = 39;  // the rising bubble the battle clears by kind

// How one spawn of a kind places its effects.
enum EffectPattern : int {
    kPatternToSecond = 0,   // from the point to the second point, scattered
    kPatternGather = 1,     // from scattered points into the point
    kPatternScatter = 2,    // from the point out to scattered points
    kPatternWander = 3,     // from scattered points to scattered points
    kPatternRing = 4,       // a ring of count effects around the point
    kPatternLine = 5,       // along a line across the angle
    kPatternFan = 6,        // a half-circle fan, alternating sides
};

struct EffectDef {
    int motion;
    int pattern;
    int count;
    int duration;  // frames to reach the second point and lifetime; -1 lives until removed
    int spread;    // pixels of scatter (or the ring's radius)
    float scroll;  // share of the scroll velocity the effect drifts by
    bool rotated;
    bool face;     // angle from the direction of travel
    bool hasSound;
    int sound;
    const char* file;
};

// One row per kind; row 0 is a placeholder that is never spawned.
extern const EffectDef kEffectDefs[kEffectKinds];
