#pragma once

constexpr int kCharacterCount = 3;
constexpr int kCharacterBoy = 0;
constexpr int kCharacterGirl = 1;
constexpr int kCharacterSpace = 2;

// What makes a character play differently: physics, shots and sounds.
struct CharacterDef {
    int number;             // 0 Boy, 1 Girl, 2 Space
    float walkAccel;        // while Left or Right is held
    float walkMotionSpeed;  // on the ground, |vx| from which the walk shows
    float runMotionSpeed;   // on the ground, |vx| from which the run shows
    float maxSpeedX;
    float friction;     // horizontal, on the ground
    float jumpSpeed;
    float gravityScale;  // times the vertical scale of the stage
    int weight;          // push and damage handed to what it touches
    int shotKindA;       // normal shot
    int shotKindB;       // charged shot
    int chargeTime;  // frames Shot must be held for the charged shot
    int hitRadius;
    int jumpSe;
    int landSe;     // a hard landing
    const char* motionFile;  // under the data directory
};

extern const CharacterDef kCharacterDefs[kCharacterCount];

// The row of character 0..2; nullptr for anything else.
const CharacterDef* CharacterDefOf(int character);
