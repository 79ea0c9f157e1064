/*
 * Keeps one rolling score counter per player and draws it in coloured groups of digits.
 * InitScoreDisplays registers Follow as the score listener, which either rolls a counter to the
 * new score or sets it at once; StepScoreDisplays then moves the counters on.
 */
#include "battle/score_display.h"

#include <cstdio>

#include "frame/game_state.h"
#include "platform/text_queue.h"

namespace {
ScoreDisplay displays[kPlayerSlots];

void Follow(int player, int score, bool roll) {
    ScoreDisplay& display = ScoreDisplayOf(player);
    if (roll)
        display.RollTo(score);
    else
        display.Reset(score);
}
}  // namespace

ScoreDisplay& ScoreDisplayOf(int player) { return displays[IsPlayer(player) ? player : 0]; }

void InitScoreDisplays() {
    displays[0].position = Vec2(10.0f, 540.0f);
    displays[0].rightAligned = 0;
    displays[1].position = Vec2(800.0f - 10.0f, 540.0f);
    displays[1].rightAligned = 1;
    SetScoreListener(&Follow);
}

void StepScoreDisplays() {
    for (int p = 0; p < State().playerCount && p < kPlayerSlots; ++p) displays[p].Step();
}

int ScoreDisplay::ShownValue() {
    int v = shown.Value();
    return v - v % 10;
}

void ScoreDisplay::Draw() {
    int v = ShownValue();
    // For 123456780 the groups are 6780, 2345 and 1, lowest first.
    int groups[3] = {v % 10000, (v % 100000000) / 10000, v / 100000000};
    int groupCount = v < 10000 ? 1 : (v < 100000000 ? 2 : 3);
    char text[16];
    int x = static_cast<int>(position.x);
    int y = static_cast<int>(position.y);
    auto format = [&](int k) {  // k: 1 = lowest group
        // Only the leading group goes without zero padding: 10050 is drawn as "1" and "0050".
        std::snprintf(text, sizeof text, k == groupCount ? "%d" : "%04d", groups[k - 1]);
    };
    if (!rightAligned) {
        for (int k = groupCount; k >= 1; --k) {
            format(k);
            QueueBoldText(text, x, y, 255, 0, ColorOf(9 + k), ColorOf(1));
            x += TextWidth(text);
        }
    } else {
        // Right-aligned text starts with the lowest group and moves x left by each width, so the
        // right edge stays fixed as the number grows.
        for (int k = 1; k <= groupCount; ++k) {
            format(k);
            QueueBoldText(text, x, y, 255, 1, ColorOf(9 + k), ColorOf(1));
            x -= TextWidth(text);
        }
    }
}
