#pragma once
// Text through FreeType with the game's font (IPAGothic), as coverage masks that
// the pictures quantise to the palette.
#include <cstdint>
#include <string>
#include <vector>

#include "pictures/canvas.h"

namespace pic {

struct Coverage {
    int w = 0, h = 0;
    std::vector<uint8_t> a;  // 0..255
    int At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? a[size_t(y) * w + x] : 0; }
};

// Path of the font file, or empty with a message naming the package to install.
std::string FindGameFont(std::string& error);
// Renders UTF-8 text at pixelSize (em height) on one line; the box is tight
// around the ink plus `pad` pixels on every side.
bool RenderText(const std::string& utf8, int pixelSize, int pad, Coverage& out, std::string& error);

// Draws text into c with its top-left at (x, y): fill colours by height (a ramp
// from top to bottom), an outline of `border` pixels in ink.
struct TextStyle {
    std::vector<uint8_t> fill;  // top to bottom bands
    uint8_t ink = kInk;
    int border = 1;
    uint8_t shine = kKey;  // upper-left inner rim, kKey for none
};
void DrawText(Canvas& c, const Coverage& t, int x, int y, const TextStyle& s);
// Renders and draws in one go; false (with error) if the font is missing.
bool Label(Canvas& c, const std::string& utf8, int px, int x, int y, const TextStyle& s, std::string& error);

}  // namespace pic
