#pragma once

// The area's name on screen: a label that slides in from the left as an area
// begins, holds and fades out within two seconds, clear of the controls hint
// above it and of the HUD below; and the name beside the progress bar for the
// whole area.
constexpr int kAreaLabelFrames = 120;
constexpr int kAreaLabelY = 150;

struct AreaLabelLook {
    int x = 0;      // centre of the label
    int alpha = 0;  // 0 once it has gone
};

// How the opening label stands on the given frame of the area.
AreaLabelLook AreaLabelAt(int frameOfArea);
// Queues the texts; frameOfArea < 0 (between areas) shows the bar's name only.
void DrawAreaName(int area, int frameOfArea);
