#pragma once
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

// Scripted players for measuring the difficulty curve (permoka-sim --bot).
// A bot writes player 1's keys into the same keyboard snapshot that an input
// script fills, so the game sees nothing but key presses.
//   random: the --random-input player (sim_main runs it);
//   timer:  taps Shot and jumps on fixed timers, turning its aim now and then;
//   aim:    fires at the nearest enemy, steps away from what comes close and
//           jumps over what comes at it along the ground.
enum class BotLevel { kNone, kRandom, kTimer, kAim };

bool ParseBotLevel(const std::string& name, BotLevel& level);
const char* BotLevelName(BotLevel level);

class BotPlayer {
public:
    BotPlayer(BotLevel level, uint32_t seed);

    // Player 1's keys for the input sampling at the end of `frame`.
    void Next(int frame, uint8_t keys[256]);

private:
    void Timer(int frame, uint8_t keys[256]);
    void Aim(int frame, uint8_t keys[256]);

    BotLevel level;
    std::mt19937 random;
    int shotPeriod;
    int jumpPeriod;
    int phase;
    bool shotDown = false;  // last frame's Shot, so that every press is a fresh tap
    bool jumpDown = false;
    int lapse = 0;          // frames the aiming bot looks away and keeps its keys
    uint8_t kept[256] = {};
};

// Follows a bot's game from frame to frame: how many areas it clears, where it
// loses its lives (area and third of the area), and when the game is over.
class PlaytestLog {
public:
    // After every frame.
    void Observe();
    // Game over, the first loop cleared, or the battle gone.
    bool Ended() const { return ended; }
    // One line: bot=… char=… seed=… cleared=N reached=LABEL frames=N misses=LABEL.THIRD:WHAT,… (WHAT: the
    // nearest enemy kind or "bullet" when the life was lost)
    void Print(FILE* out, BotLevel level, int character, uint32_t seed) const;

private:
    bool seenBattle = false;
    bool ended = false;
    int cleared = 0;
    int reached = 0;        // area index (loop × 15 + area) of the furthest area entered
    int lastState = 0;
    bool wasMissing = false;
    int frames = 0;
    std::string misses;
};
