#pragma once
#include "actor/ut/chase_value.h"
#include "platform/vec2.h"

// The counter on screen that rolls towards a player's score (the score itself
// is State().scores). One per player beside the game state for the whole run.
class ScoreDisplay {
public:
    UT::ChaseValue<int> shown{UT::kEaseOutCubic, 0, 0, 55};
    Vec2 position;
    int rightAligned = 0;

    // Shows the value at once.
    void Reset(int value) { shown.Setup(value, value, 55); }
    // Rolls from what shows now to the value.
    void RollTo(int value) { shown.Setup(shown.Value(), value, 55); }
    void Step() { shown.Step(); }
    // The counter as drawn: rounded down to a multiple of 10.
    int ShownValue();
    // Queues the counter in groups of four digits, each group in its own colour.
    void Draw();
};

// The display of player 0..3: player 0 at the bottom left, player 1 right-aligned
// at the bottom right.
ScoreDisplay& ScoreDisplayOf(int player);
// Start-up: the displays follow AddScore and SetScore from now on.
void InitScoreDisplays();
// Once per running frame, for the players in the game.
void StepScoreDisplays();
