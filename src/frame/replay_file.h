#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A recorded game (.pmr): what its battle's first frame needs to start exactly
// as it did, the two players' buttons frame by frame (changes only), score
// checkpoints and the outcome. Plain text: `key value` header lines; the line
// "inputs" and the changes as tokens "FRAMESSINCE" + the letters of the buttons
// that went down or up (udlrsjaep for player 1, UDLRSJAEP for player 2, e.g.
// "12s" = twelve frames later Shot went down or up); the line "checkpoints" and
// "FRAME SCORE1 SCORE2" lines; and a closing "check" line with the CRC-32 of
// everything before it.
// This file knows only the text; replay_recorder and replay_player know the game.

constexpr int kReplayFormatVersion = 1;
constexpr int kReplayCheckpointEvery = 60;  // frames between score checkpoints
// What play can produce, and so all a recording may claim: a day of one battle
// (paused or not), and the draws of a generator after about a hundred hours of
// battles since the game started (it draws about four a frame). A replay
// winds the generator on draw by draw, so this also bounds that wait (under a second).
constexpr int kReplayMaxFrames = 60 * 60 * 60 * 24;
constexpr uint64_t kReplayMaxDraws = 100000000;
// The scroll eases between the area scripts' targets and the title's (10, 0.01):
// 0..150 pixels a frame across, -100..100 up or down (a test holds the scripts to it).
constexpr float kReplayScrollX[2] = {0.0f, 150.0f};
constexpr float kReplayScrollY[2] = {-100.0f, 100.0f};

// A player's input as the battle's first frame finds it.
struct ReplayInputStart {
    uint16_t logical = 0;   // the newest logical state
    uint16_t previous = 0;  // the one before it
    uint32_t repeat = 0;
    uint16_t held[9] = {};  // frames each logical button has been down
};

struct ReplaySpawn {
    int slot = 0;
    int kind = 0;
    float x = 0, y = 0;
};

// From the sampling at the end of `frame` on, the players hold these buttons.
struct ReplayChange {
    int frame = 0;
    uint16_t buttons[2] = {0, 0};
};

// The scores after `frame`, written when they changed since the last checkpoint.
struct ReplayCheckpoint {
    int frame = 0;
    int32_t scores[2] = {0, 0};
};

struct ReplayData {
    std::string gameVersion;
    int players = 1;
    int chars[2] = {0, 1};
    int loop = 0;
    int area = 0;
    bool invincible = false;  // permoka-sim's debug switch
    uint32_t seed = 0;
    uint64_t draws = 0;
    ReplayInputStart input[2];
    float scrollFrom[2] = {0, 0};
    float scrollTo[2] = {0, 0};
    int scrollSteps = 0;
    int bonusLevel = 0;
    std::vector<ReplaySpawn> spawns;
    float positions[2][2] = {};
    int music[3] = {-1, -1, 0};  // current track, requested track, fade counter
    // The outcome.
    int frames = 0;
    int32_t scores[2] = {0, 0};
    int reachedLoop = 0;
    int reachedArea = 0;
    std::string outcome;  // "gameover", "finished", "quit" or "stopped"
    std::vector<ReplayChange> changes;
    std::vector<ReplayCheckpoint> checkpoints;
};

enum class ReplayProblem {
    None,
    Damaged,        // not a recording, truncated, garbled, or its checksum is wrong
    OtherFormat,    // a recording in another format version
    OtherGame,      // made by another version of the game (checked by the caller)
};

struct ReplayReadResult {
    ReplayProblem problem = ReplayProblem::None;
    std::string message;  // plain words for the player; empty when fine
    bool ok() const { return problem == ReplayProblem::None; }
};

// Reads a recording from its text. `checkSum` false skips the checksum (so a
// fuzzer can reach the lines behind it); the game always checks it.
ReplayReadResult ParseReplay(std::string_view text, ReplayData& out, bool checkSum = true);
std::string FormatReplay(const ReplayData& data);

// The file: read whole (refusing anything far too big, and saying so when there
// is not the memory for it), or written to a fresh temporary file beside it,
// flushed to disk and renamed over it.
ReplayReadResult ReadReplayFile(const std::string& path, ReplayData& out);
bool WriteReplayFile(const std::string& path, const ReplayData& data, std::string& error);

// A recording made by another version of the game is refused with this message.
ReplayReadResult CheckReplayGameVersion(const ReplayData& data, const char* gameVersion);

// CRC-32 of the text as written (lines ending in "\n"). The reader takes a line
// end of "\r\n" (the file went through an editor or a mail) as "\n" for it too.
uint32_t ReplayChecksum(std::string_view text);
