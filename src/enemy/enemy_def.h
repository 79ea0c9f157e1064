#pragma once

// One enemy kind: how tough it is, what it is worth, how it dies and which
// motion file it wears. How it moves is its behaviour (enemy_behaviours.cpp).
struct EnemyDef {
    int hp;           // at spawn; also the damage it deals on contact
    int weight;       // taken off the knock-back it receives, added to what it gives
    int score;        // per kill, times the chain count
    float speed;      // base speed, px/frame; each behaviour reads it its own way
    float accel;      // acceleration or turning rate, per behaviour
    float extra1;     // Ammo's braking
    float extra2;     // PodN's scroll drift
    float extra3;     // PodN's fall
    bool rotates;     // drawn turned by its angle
    int radius;       // hit radius
    int deathFrames;  // length of the death spin
    int burstKind;    // left behind after a kill
    const char* motionFile;  // relative to the data directory
};

constexpr int kEnemyKindCount = 49;  // row 0 is a placeholder, kinds 1..48 spawn

extern const EnemyDef EnemyDefTable[kEnemyKindCount];

// The row of a kind; kinds outside the table get the placeholder row 0.
const EnemyDef& EnemyDefOf(int kind);
