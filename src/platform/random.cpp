#include "platform/random.h"

#include <random>

namespace {
std::mt19937 generator(0);
}

void SeedRandom(unsigned seed) { generator.seed(seed); }

int Rand(int n) {
    if (n < 0) return 0;
    return static_cast<int>(generator() % (static_cast<unsigned>(n) + 1u));
}

int RandSigned(int n) { return Rand(n) - (n >> 1); }
