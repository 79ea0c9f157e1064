/*
 * Keeps one shared Mersenne twister with its last seed and draw count, which are updated together
 * so that the pair can rebuild the generator's state.
 */
#include "platform/random.h"

#include <random>

namespace {
std::mt19937 generator(0);
unsigned lastSeed = 0;
uint64_t drawCount = 0;
}  // namespace

void SeedRandom(unsigned seed) {
    generator.seed(seed);
    lastSeed = seed;
    drawCount = 0;
}

// A negative n returns 0 without a draw, while n = 0 uses one up; the unsigned sum keeps n + 1
// from overflowing at INT_MAX.
int Rand(int n) {
    if (n < 0) return 0;
    ++drawCount;
    return static_cast<int>(generator() % (static_cast<unsigned>(n) + 1u));
}

// For n = 5 the range is -2..3.
int RandSigned(int n) { return Rand(n) - (n >> 1); }

unsigned RandomSeed() { return lastSeed; }
uint64_t RandomDraws() { return drawCount; }

void SaveRandomState(RandomState& into) {
    into.generator = generator;
    into.seed = lastSeed;
    into.draws = drawCount;
}

void RestoreRandomState(const RandomState& from) {
    generator = from.generator;
    lastSeed = from.seed;
    drawCount = from.draws;
}

void RestoreRandom(unsigned seed, uint64_t draws) {
    generator.seed(seed);
    generator.discard(draws);
    lastSeed = seed;
    drawCount = draws;
}

void AdvanceRandom(uint64_t draws) {
    generator.discard(draws);
    drawCount += draws;
}
