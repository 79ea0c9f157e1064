#pragma once

// One kind of enemy bullet. Speeds are for the first loop; later loops add a
// quarter of it each (see Bullet).
struct BulletDef {
    float speed;            // pixels per frame
    int radius;             // hit radius, pixels
    int burstKind;          // the puff it leaves when shot down
    const char* motionFile; // under the data directory
};

constexpr int kBulletKindCount = 2;

// Row 0 only fills the slot; every bullet the game fires is kind 1.
inline constexpr BulletDef BulletDefTable[kBulletKindCount] = {
    {999.0f, 99, 6, "bin/Bullet.bin"},
    {2.5f, 10, 3, "bin/Bullet.bin"},
};
