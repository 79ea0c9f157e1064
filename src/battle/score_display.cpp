#include "battle/score_display.h"

#include <cstdio>

#include "platform/text_queue.h"

void ScoreDisplay::Reset(int value) {
    score = value;
    shown.Setup(value, value, 55);
}

int ScoreDisplay::ShownValue() {
    int v = shown.Value();
    return v - v % 10;
}

void ScoreDisplay::Draw() {
    int v = ShownValue();
    int groups[3] = {v % 10000, (v % 100000000) / 10000, v / 100000000};
    int groupCount = v < 10000 ? 1 : (v < 100000000 ? 2 : 3);
    char text[16];
    int x = static_cast<int>(position.x);
    int y = static_cast<int>(position.y);
    auto format = [&](int k) {  // k: 1 = lowest group
        std::snprintf(text, sizeof text, k == groupCount ? "%d" : "%04d", groups[k - 1]);
    };
    if (!rightAligned) {
        for (int k = groupCount; k >= 1; --k) {
            format(k);
            QueueBoldText(text, x, y, 255, 0, ColorOf(9 + k), ColorOf(1));
            x += TextWidth(text);
        }
    } else {
        for (int k = 1; k <= groupCount; ++k) {
            format(k);
            QueueBoldText(text, x, y, 255, 1, ColorOf(9 + k), ColorOf(1));
            x -= TextWidth(text);
        }
    }
}
