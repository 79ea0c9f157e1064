#pragma once
#include <cstdint>

// All writing on screen: a per-frame queue of up to 40 texts, drawn after
// every picture of the frame, in queue order.

constexpr int kTextQueueSize = 40;
constexpr int kTextMaxBytes = 79;  // counted as the game's Japanese encoding counts them

struct TextObject {
    int x = 0;      // anchor: start (align 0), end (1) or centre (2)
    int y = 0;      // top of the text
    int alpha = 255;
    int align = 0;
    char text[4 * kTextMaxBytes + 1] = {};  // UTF-8
    int color = 0xFFFFFF;
    int edgeColor = 0;
    bool bold = false;  // thicker strokes and a two-pixel edge (the HUD digits)

    virtual ~TextObject() = default;
};

// Queues a text; false when the queue is full or the text too long.
bool QueueText(const char* text, int x, int y, int alpha, int align, int color, int edgeColor);

// The same, drawn bold with a thicker edge, to read over a busy picture.
bool QueueBoldText(const char* text, int x, int y, int alpha, int align, int color, int edgeColor);

// The 15 text colours (0 white, 1 black, ...) as 0xRRGGBB; -1 for any other index.
int ColorOf(int index);

// Width in pixels of the text in the game font.
int TextWidth(const char* text);

// Bytes the text takes in Shift-JIS: 1 for ASCII and half-width katakana, 2 for the rest.
int ShiftJisLength(const char* utf8);

// Left edge at which a text of the given width starts for its anchor and alignment.
int TextLeftEdge(int x, int align, int width);

// For the draw queue's flush, tests and statistics.
int TextQueueCount();
const TextObject& QueuedText(int index);
void ClearTextQueue();
