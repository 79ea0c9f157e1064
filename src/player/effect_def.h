#pragma once

constexpr int kEffectKinds = 47;
constexpr int kEffectLimit = 1023;

// The kinds the code spawns by name (the rest come from other tables: shot
// trails and ends, burst strikes).
enum EffectKind : int {
    kEffectShotHit = 8,
    kEffectJetFlame = 15,     // the Space character's hover
    kEffectSpinSpark = 17,    // a dying enemy's spin
    kEffectItemLabel = 17,    // + item level 1..9: the score labels 18..26
    kEffectChainLabel = 25,   // + chain 2..9: the "x2".."x9" labels 27..34
    kEffectJumpDust = 35,
    kEffectLandDust = 36,
    kEffectCharged = 37,
    kEffectItemPickUp = 38,
    kEffectBubble = 39,       // rises to the top; the battle clears them by kind
    kEffectBobArrow = 41,     // the title's bobbing arrow
    kEffectSideArrow = 42,    // the title's arrows beside a value
    kEffectSparkleA = 43,     // an item's sparkles
    kEffectSparkleB = 44,
    kEffectWarning = 45,      // an enemy coming in from the left
    kEffectHand = 46,         // a player's hand on the title
};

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
