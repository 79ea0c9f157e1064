#pragma once
#include <cstdint>
#include <random>

// The game's only source of chance: a Mersenne twister seeded with 0 at start-up,
// so the same inputs always give the same game.
void SeedRandom(unsigned seed);
int Rand(int n);        // uniform 0..n inclusive
int RandSigned(int n);  // Rand(n) - floor(n / 2)

// Replays: the generator changes only through SeedRandom and the draws of Rand,
// so its whole state is the last seed and the number of draws since.
unsigned RandomSeed();
uint64_t RandomDraws();
// Puts the generator where SeedRandom(seed) and `draws` draws would leave it.
void RestoreRandom(unsigned seed, uint64_t draws);
// Moves it on by `draws` draws, as that many calls of Rand would (in steps, for a window).
void AdvanceRandom(uint64_t draws);

// Snapshots: the generator itself, copied (not re-seeded and run on).
struct RandomState {
    std::mt19937 generator;
    unsigned seed = 0;
    uint64_t draws = 0;
};
void SaveRandomState(RandomState& into);
void RestoreRandomState(const RandomState& from);
