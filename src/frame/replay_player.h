#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "frame/replay_file.h"

// Plays a recording back: puts the game where the recorded battle's first
// frame began, feeds the recorded buttons in place of the keyboard and pads,
// and compares the scores at every checkpoint frame and the outcome at the end.
// The drivers of `permoka --replay` and `permoka-sim --replay` use it.
class ReplayPlayer {
public:
    explicit ReplayPlayer(ReplayData recording) : data(std::move(recording)) {}

    // Before Start: winds the generator on toward where the recorded game found
    // it, by at most `budget` draws; true once it is there. A window winds a
    // little each frame so that it keeps answering; Start winds what is left.
    bool WindRandom(uint64_t budget);
    // Before the first frame (LoopDriver::Started): the next scene is the battle.
    void Start();
    // Instead of sampling the players at the end of `frame`.
    void Feed(int frame);
    // After `frame` has run: checkpoints, and on the last frame the outcome.
    void Check(int frame);
    // The last frame: the recording's end, or earlier when the battle ended before it.
    bool Done(int frame) const { return frame + 1 >= data.frames || endedEarly; }

    const ReplayData& Recording() const { return data; }
    bool Checked() const { return checkedEnd; }
    bool Matches() const { return checkedEnd && differsAt < 0; }
    int FirstDifference() const { return differsAt; }  // -1 while none
    // One sentence on how the replay went.
    std::string Verdict() const;
    // The game as it went this time, as a recording of this version (to renew a
    // recording after an intended change of the game).
    ReplayData Replayed() const;

private:
    void Differ(int frame, const std::string& what);

    ReplayData data;
    bool winding = false;
    size_t nextChange = 0;
    uint16_t buttons[2] = {0, 0};
    size_t nextCheckpoint = 0;
    int32_t expected[2] = {0, 0};
    int lastMatched = -1;
    int differsAt = -1;
    std::string difference;
    bool checkedEnd = false;
    bool endedEarly = false;
    std::vector<ReplayCheckpoint> replayedCheckpoints;
    ReplayData replayedEnd;
};

// The raw pad bits that give these logical buttons with the default assignment.
uint32_t RawBitsOfButtons(uint16_t buttons);
