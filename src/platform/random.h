#pragma once

// The game's only source of chance: a Mersenne twister seeded with 0 at start-up,
// so the same inputs always give the same game.
void SeedRandom(unsigned seed);
int Rand(int n);        // uniform 0..n inclusive
int RandSigned(int n);  // Rand(n) - floor(n / 2)
