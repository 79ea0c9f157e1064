/*
 * Derives the opening label's place and alpha from the area's frame number alone, then queues the
 * label and the bar's name. A frame outside the label's life yields the default look, whose alpha
 * of 0 skips the label.
 */
#include "battle/area_label.h"

#include <cstdio>

#include "battle/stage_scripts.h"
#include "platform/text_queue.h"

namespace {

constexpr int kSlideFrames = 20;
constexpr int kFadeFrom = 80;
constexpr int kStartX = -120;
constexpr int kCentreX = 400;
// Beside the progress bar (its left edge at 300, top at 530).
constexpr int kBarNameX = 294;
constexpr int kBarNameY = 528;

}  // namespace

AreaLabelLook AreaLabelAt(int f) {
    AreaLabelLook look;
    if (f < 0 || f >= kAreaLabelFrames) return look;
    if (f < kSlideFrames) {
        // Ease out: fast in, settling at the centre.
        const int left = kSlideFrames - f;
        // Frame 0 gives 400 - 520 * 400 / 400 = -120, frame 10 gives 400 - 520 * 100 / 400 = 270.
        look.x = kCentreX - (kCentreX - kStartX) * left * left / (kSlideFrames * kSlideFrames);
    } else {
        look.x = kCentreX;
    }
    // Fades over the last 40 frames: frame 100 gives 255 * 20 / 40 = 127.
    look.alpha = f < kFadeFrom ? 255 : 255 * (kAreaLabelFrames - f) / (kAreaLabelFrames - kFadeFrom);
    return look;
}

void DrawAreaName(int area, int frameOfArea) {
    const char* name = AreaLabel(area);
    QueueBoldText(name, kBarNameX, kBarNameY, 255, 1, ColorOf(0), ColorOf(1));
    const AreaLabelLook look = AreaLabelAt(frameOfArea);
    if (look.alpha <= 0) return;
    char text[24];
    std::snprintf(text, sizeof text, "AREA %s", name);
    QueueBoldText(text, look.x, kAreaLabelY, look.alpha, 2, ColorOf(0), ColorOf(6));
}
