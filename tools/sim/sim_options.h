#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What permoka-sim was asked to do.
struct SimOptions {
    std::string dataDir;
    std::string savePath = "./savedata.bin";
    int frames = 600;
    std::string inputPath;
    bool randomInput = false;
    uint32_t randomSeed = 0;
    int startArea = -1;  // -1: start at the title
    int players = 1;
    int chars[2] = {0, 1};
    int loop = 0;
    bool debug = false;
    std::string statePath;
    int stateEvery = 1;
    struct Shot {
        int frame;
        std::string path;
    };
    std::vector<Shot> shots;
    std::string audioLogPath;
    bool invincible = false;
    bool dumpStages = false;
    bool stress = false;  // 2048 rotated sprites and 40 texts every frame, for measuring
    std::vector<int> enemies;  // --enemies: kinds to watch in the viewer, one of each every second
    // --bot LEVEL [--bot-seed N]: a scripted player 1 (random, timer or aim) plays
    // from --start until the game is over and a playtest line is printed.
    std::string bot;
    uint32_t botSeed = 1;
    // --replay FILE: play a recording headless and compare its outcome.
    std::string replayPath;

    // Long runs (tools/soak/).
    bool playersGiven = false;  // --players without --start: the random players pick that many at the title
    int drawEvery = 1;          // --draw-every N: the picture is made on every Nth frame only
    bool soak = false;          // --soak: a second summary line of games, areas and memory
    bool noPictures = false;    // --no-pictures: no picture step at all, only the logic (and --shot frames)
    int rollbackEvery = 0;      // --rollback-test N: save, predict N frames wrongly, restore, every N frames
    std::string rerecordPath;  // --rerecord FILE: write the replayed game as a new recording
    bool help = false;         // --help: print the usage and do nothing else
    // Online play (sim_net.cpp): one peer of a two-player game on UDP.
    bool netHost = false;      // --host PORT
    uint16_t netPort = 0;
    std::string netJoin;       // --join HOST:PORT
    int netDelay = 2;          // --net-delay FRAMES
    bool NetPeer() const { return netHost || !netJoin.empty(); }
};

// Parses argv; false with a one-line reason on a bad argument.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);
// What --help prints.
const char* SimUsage();

// The largest input script read: far beyond any script written by hand or
// by a tool, and it keeps the changes read from it to a few hundred MB.
constexpr size_t kMaxInputScriptBytes = 4u << 20;

// One change of the scripted input: from the sampling at the end of `frame`
// on, exactly these keys and pad bits are held.
struct InputChange {
    int frame = 0;
    uint8_t keys[256] = {};
    uint32_t pads[2] = {0, 0};
};

// Reads an input script (a regular file only, at most kMaxInputScriptBytes);
// false with "FILE:LINE: reason" or the reason it could not be read.
bool ReadInputScript(const std::string& path, std::vector<InputChange>& changes, std::string& error);
// The same on a script already in memory; name stands for the file in messages.
bool ParseInputScript(const std::string& text, const std::string& name, std::vector<InputChange>& changes,
                      std::string& error);
// The key number of an input-script key name, 0 when there is none.
int KeyOfToken(const std::string& token);
