#pragma once
#include "actor/ut/chase_value.h"
#include "platform/vec2.h"

// A player's score and the counter on screen that rolls towards it.
class ScoreDisplay {
public:
    static constexpr int kMaxScore = 999999999;

    int score = 0;
    UT::ChaseValue<int> shown{UT::kEaseOutCubic, 0, 0, 55};
    Vec2 position;
    int rightAligned = 0;

    // Sets the score and the counter at once.
    void Reset(int value);
    void Step() { shown.Step(); }
    // The counter as drawn: rounded down to a multiple of 10.
    int ShownValue();
    // Queues the counter in groups of four digits, each group in its own colour.
    void Draw();
};
