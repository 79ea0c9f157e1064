#pragma once
#include "battle/stage_scripts.h"
#include "platform/vec2.h"

class Enemy;

// Runs the current area's script frame by frame: spawns enemies into the
// battle's slots and background objects, eases scroll, vertical scale and
// background colour, and says when the end record is reached. It lists one
// prototype enemy per kind the script uses (the run's shared ones, see
// EnemyPrototype); the enemies in the slots belong to the battle.
class StageSeq {
public:
    static constexpr int kMaxPrototypes = 49;  // every enemy kind 0..48 at most once

    StageSeq(int area, Enemy** slots, int capacity);
    virtual ~StageSeq();
    // A snapshot's copy, spawning into another battle's slots.
    StageSeq(const StageSeq& other, Enemy** slots);
    StageSeq(const StageSeq&) = delete;
    StageSeq& operator=(const StageSeq&) = delete;

    void Advance();  // the next area
    void Restart();  // the area set last, from its first record
    void Step();     // one frame of the script
    bool IsFinished() const { return finished; }
    // The time of the end record: the area's length in frames.
    int AreaLength() const;
    // Enemy records of group g in the whole script, conditional ones included.
    int GroupSize(int group) const;
    // A copy of the kind's prototype in the first free slot; false when every
    // slot is taken. A kind the script lacks gets a prototype on the spot.
    bool SpawnEnemy(int kind, Vec2 position, int group);

    int Area() const { return area; }
    // The battle wraps from the last area to the first this way, then Restart.
    void SetArea(int a) { area = a; }
    int Frame() const { return frame; }
    int PrototypeCount() const { return prototypeCount; }
    // Runs another table (ending with an end record) in place of the area's
    // script until the next Restart, prototypes and all; for tools and tests.
    void LoadScript(const StageRecord* first);

private:
    void BuildPrototypes();
    void DeletePrototypes();
    const Enemy* PrototypeOf(int kind);
    void Run(const StageRecord& record);

    const StageRecord* script;  // first record of the running script
    const StageRecord* cursor;
    int area;
    int frame = 0;
    bool finished = false;
    const Enemy* prototypes[kMaxPrototypes] = {};
    int prototypeCount = 0;
    Enemy** slots;
    int capacity;
};

// Whether the record is an enemy the first loop announces with a "!" where it
// comes, 100 frames ahead: every left-edge entry and those marked announced.
bool IsAnnouncedEntry(const StageRecord& record);

// Area start: currentArea and the 50 group quotas from the sequence.
void LoadStageTallies(const StageSeq& sequence);
