/*
 * Collects one frame's writing in a fixed array: QueueText checks and copies each text, and the
 * bold variant then marks the entry just added. Entries are read back by index in the order they
 * came, and ClearTextQueue has to run between frames or the texts pile up to the limit. The colour
 * and alignment helpers are independent of the queue.
 */
#include "platform/text_queue.h"

#include <cstring>

#include "platform/error_report.h"
#include "platform/video.h"

namespace {
TextObject queue[kTextQueueSize];
int queued = 0;

struct Rgb {
    int r, g, b;
};
constexpr Rgb kPalette[15] = {
    {255, 255, 255}, {0, 0, 0},     {255, 0, 0},    {0, 255, 0},    {0, 0, 255},
    {255, 255, 0},   {20, 150, 250}, {50, 150, 25},  {128, 128, 128}, {0, 0, 128},
    {50, 255, 100},  {255, 150, 50}, {150, 50, 255}, {255, 50, 255}, {50, 255, 255},
};
}  // namespace

// Decodes each character to its code point and adds 1 or 2: "A" then E3 81 82 (0x3042) gives 1 + 2
// = 3.
int ShiftJisLength(const char* utf8) {
    int bytes = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        unsigned cp = 0;
        int extra = 0;
        if (*p < 0x80) cp = *p;
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
        else { cp = *p & 0x07; extra = 3; }
        ++p;
        // A sequence cut short stops at the first byte that is no continuation, the closing NUL
        // included, so p cannot run past the end.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
        bool single = cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F);
        bytes += single ? 1 : 2;
    }
    return bytes;
}

bool QueueText(const char* text, int x, int y, int alpha, int align, int color, int edgeColor) {
    if (queued >= kTextQueueSize) {
        ErrorReport(true, "Text登録数が限界");
        return false;
    }
    // Null is ruled out before either length is taken, and strcpy below has no bound of its own.
    if (!text || ShiftJisLength(text) > kTextMaxBytes || std::strlen(text) >= sizeof queue[0].text) return false;
    TextObject& entry = queue[queued];
    entry.x = x;
    entry.y = y;
    entry.alpha = alpha;
    entry.align = align;
    std::strcpy(entry.text, text);
    entry.color = color;
    entry.edgeColor = edgeColor;
    // Slots are reused after a clear, so an earlier bold flag must not linger.
    entry.bold = false;
    ++queued;
    return true;
}

bool QueueBoldText(const char* text, int x, int y, int alpha, int align, int color, int edgeColor) {
    if (!QueueText(text, x, y, alpha, align, color, edgeColor)) return false;
    queue[queued - 1].bold = true;
    return true;
}

int ColorOf(int index) {
    if (index < 0 || index >= 15) return -1;
    // Index 6 (20, 150, 250) gives 0x1496FA.
    const Rgb& c = kPalette[index];
    return (c.r << 16) | (c.g << 8) | c.b;
}

int TextWidth(const char* text) { return Video::TextWidth(text); }

int TextLeftEdge(int x, int align, int width) {
    if (align == 1) return x - width;
    if (align == 2) return x - width / 2;
    return x;
}

int TextQueueCount() { return queued; }
// The index must be below TextQueueCount(): slots past it hold defaults or texts from before the
// last clear.
const TextObject& QueuedText(int index) { return queue[index]; }
void ClearTextQueue() { queued = 0; }
