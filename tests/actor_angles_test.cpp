// The simulation's own sine, cosine and arctangent: the correctly rounded
// float over the game's range of angles, the signs and quadrants atan2 has,
// and one fixed fingerprint of many results, which the Windows build (run
// under wine) must give too: the same game on every system.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "actor/angles.h"

namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(Angles, SinCosAndAtan2AreTheCorrectlyRoundedFloat) {
    int wrong = 0;
    for (int i = -200000; i <= 200000; ++i) {
        const float x = float(i) * 7.0f / 200000.0f;  // past a full turn either way
        wrong += SinOf(x) != float(std::sin(static_cast<long double>(x)));
        wrong += CosOf(x) != float(std::cos(static_cast<long double>(x)));
        const float y = float(i % 997) - 498.0f, z = float(i % 613) - 306.5f;
        wrong += Atan2Of(y, z) != float(std::atan2(static_cast<long double>(y), static_cast<long double>(z)));
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Angles, Atan2KeepsItsSignsAndQuadrants) {
    const float pi = 3.14159265358979f;
    struct Case {
        float y, x, want;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},       {-0.0f, 0.0f, -0.0f},    {0.0f, -0.0f, pi},       {-0.0f, -0.0f, -pi},
        {1.0f, 0.0f, pi / 2},     {-1.0f, 0.0f, -pi / 2},  {0.0f, -1.0f, pi},       {1.0f, 1.0f, pi / 4},
        {1.0f, -1.0f, 3 * pi / 4}, {-1.0f, -1.0f, -3 * pi / 4}, {-1.0f, 1.0f, -pi / 4},
        {INFINITY, 1.0f, pi / 2}, {1.0f, INFINITY, 0.0f},  {INFINITY, INFINITY, pi / 4},
    };
    for (const Case& c : cases) {
        const float got = Atan2Of(c.y, c.x);
        EXPECT_EQ(Bits(got), Bits(c.want)) << "atan2(" << c.y << ", " << c.x << ") = " << got;
    }
    EXPECT_TRUE(std::isnan(Atan2Of(NAN, 1.0f)));
    EXPECT_TRUE(std::isnan(SinOf(INFINITY)));
    EXPECT_TRUE(std::isnan(CosOf(NAN)));
    EXPECT_EQ(Bits(SinOf(-0.0f)), Bits(-0.0f));
}

TEST(Angles, EverySystemGivesTheSameResults) {
    // A fingerprint of the bits of half a million results, angles as the
    // game makes them (degrees turned into radians, timers, aims at players).
    uint64_t hash = 14695981039346656037ull;
    auto add = [&](float f) { hash = (hash ^ Bits(f)) * 1099511628211ull; };
    for (int i = 0; i < 100000; ++i) {
        const float degrees = float(i % 3600) * 0.1f + float(i / 3600);
        const float radians = degrees * 3.1415927f / 180.0f;
        add(SinOf(radians));
        add(CosOf(radians));
        add(SinOf(float(i) * 6.0f * 0.017453292f));
        const float y = float((i * 37) % 1201) - 600.0f, x = float((i * 91) % 801) - 400.0f;
        add(Atan2Of(y, x));
        add(Atan2Of(y * 1e-3f, x));
    }
    EXPECT_EQ(hash, 0xcddc548f41478092ull) << std::hex << hash;
}

}  // namespace
