#pragma once
#include <vector>

#include "enemy/enemy_slots.h"
#include "frame/proc.h"

// A way to watch enemy kinds without a stage script: every second one enemy
// of each chosen kind comes in from the right edge. It runs the battle's
// enemy pass and hit tests, bullets' included, against the players that its
// source hands it (the viewer's, in permoka-sim) and their shots, and spawns
// the children that enemies ask for.
class EnemyWatchProc : public Proc {
public:
    // Fills out[] with up to max players to meet this frame; returns how many.
    using PlayerSource = int (*)(Player* out[], int max);

    EnemyWatchProc(std::vector<int> kinds, PlayerSource players);
    ~EnemyWatchProc() override;
    void Update() override;
    void Draw() override;

    const EnemySlots& Slots() const { return slots; }

private:
    std::vector<int> kinds;
    PlayerSource playerSource;
    EnemySlots slots;
    int frame = 0;
    int wave = 0;
};

// The live enemies of the watch, or 0 when none is running (for the sim's state lines).
int WatchedEnemyCount();
