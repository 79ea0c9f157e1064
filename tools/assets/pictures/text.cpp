/*
 * Turns UTF-8 text into a coverage mask with FreeType and paints such masks onto a palette canvas.
 * RenderText decodes the text, lays the glyphs on one line and crops to their ink; DrawText then
 * cuts the soft edges at fixed thresholds, since a palette pixel has no partial coverage. Label
 * runs the two in turn. The library handle, the font face and the finished masks are static, so a
 * repeated text costs only a lookup and a copy. Without the FreeType headers RenderText just
 * reports an error.
 */
#include "pictures/text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

#if __has_include(<ft2build.h>)
#include <ft2build.h>
#include FT_FREETYPE_H
#define PERMOKA_HAVE_FREETYPE 1
#endif

namespace pic {

namespace {
const char* const kPackage = "the font IPAGothic is needed for the pictures' text: install the Debian package "
                             "fonts-ipafont-gothic";

bool Exists(const std::string& p) { return std::ifstream(p).good(); }

// The lead byte tells how many bytes follow, each adding six bits: E3 81 82 goes 0x3, 0xC1,
// 0x3042. A sequence cut off by the end of the text yields the bits read so far.
std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        uint8_t c = uint8_t(s[i]);
        uint32_t cp = c;
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        if (extra) cp = c & (0x3f >> extra);
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (uint8_t(s[i]) & 0x3f);
        out.push_back(cp);
    }
    return out;
}
}  // namespace

std::string FindGameFont(std::string& error) {
    static const char* const fixed[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                        "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf"};
    for (const char* p : fixed)
        if (Exists(p)) return p;
    if (FILE* f = popen("fc-match -f '%{file}' IPAGothic 2>/dev/null", "r")) {
        char buf[512] = {0};
        size_t n = fread(buf, 1, sizeof buf - 1, f);
        pclose(f);
        std::string p(buf, n);
        // fc-match falls back to any font; only accept an IPA Gothic file.
        if (!p.empty() && Exists(p) && (p.find("ipag") != std::string::npos || p.find("japanese-gothic") != std::string::npos))
            return p;
    }
    error = kPackage;
    return "";
}

bool RenderText(const std::string& utf8, int pixelSize, int pad, Coverage& out, std::string& error) {
#ifdef PERMOKA_HAVE_FREETYPE
    static std::map<std::string, Coverage> cache;
    // The separators keep text and numbers apart: "a1" at size 2 must not share a key with "a" at
    // size 12.
    std::string key = utf8 + "\x01" + std::to_string(pixelSize) + "\x01" + std::to_string(pad);
    if (auto it = cache.find(key); it != cache.end()) return out = it->second, true;
    std::string path = FindGameFont(error);
    if (path.empty()) return false;
    static FT_Library lib = nullptr;
    static FT_Face face = nullptr;
    if (!lib && FT_Init_FreeType(&lib)) return error = "FreeType failed to start", false;
    if (!face && FT_New_Face(lib, path.c_str(), 0, &face)) return error = "cannot open the font " + path + "; " + kPackage, false;
    // All calls share one face, so the size left by the previous text has to be replaced.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    struct Glyph {
        int x, y, w, h;
        std::vector<uint8_t> a;
    };
    std::vector<Glyph> glyphs;
    int pen = 0, minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (uint32_t cp : Decode(utf8)) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        FT_GlyphSlot g = face->glyph;
        // bitmap_top counts upwards from the baseline; negated, y grows downwards with the
        // baseline at 0.
        Glyph gl{pen + g->bitmap_left, -g->bitmap_top, int(g->bitmap.width), int(g->bitmap.rows), {}};
        for (int y = 0; y < gl.h; ++y)
            for (int x = 0; x < gl.w; ++x) gl.a.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
        // A space has no bitmap: it leaves the box alone but still moves the pen below.
        if (gl.w > 0 && gl.h > 0) {
            minX = std::min(minX, gl.x), minY = std::min(minY, gl.y);
            maxX = std::max(maxX, gl.x + gl.w), maxY = std::max(maxY, gl.y + gl.h);
        }
        // The advance is in 1/64 pixel, so 640 moves the pen by 10.
        pen += int(g->advance.x >> 6);
        glyphs.push_back(std::move(gl));
    }
    // The limits start out crossed and stay so when no glyph had any pixels.
    if (maxX < minX) return error = "text has no visible glyphs", false;
    out.w = maxX - minX + 2 * pad;
    out.h = maxY - minY + 2 * pad;
    out.a.assign(size_t(out.w) * out.h, 0);
    for (auto& g : glyphs)
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                int tx = g.x - minX + pad + x, ty = g.y - minY + pad + y;
                uint8_t& d = out.a[size_t(ty) * out.w + tx];
                // Where glyph boxes overlap the stronger coverage wins, so an empty corner cannot
                // erase a neighbour.
                d = std::max(d, g.a[size_t(y) * g.w + x]);
            }
    cache[key] = out;
    return true;
#else
    (void)utf8, (void)pixelSize, (void)pad, (void)out;
    error = std::string("built without FreeType (install libfreetype-dev); ") + kPackage;
    return false;
#endif
}

// Paints the ink first and the fill over it. The border reaches s.border pixels outside the mask's
// box, and s.fill needs at least one colour.
void DrawText(Canvas& c, const Coverage& t, int x, int y, const TextStyle& s) {
    // Ink: the glyphs grown by the border width.
    const int b = s.border;
    for (int j = -b; j < t.h + b; ++j)
        for (int i = -b; i < t.w + b; ++i) {
            bool near = false;
            for (int dy = -b; dy <= b && !near; ++dy)
                for (int dx = -b; dx <= b && !near; ++dx)
                    if (dx * dx + dy * dy <= b * b + b && t.At(i + dx, j + dy) >= 96) near = true;
            if (near) c.Set(x + i, y + j, s.ink);
        }
    // The bands are spread over the solid rows only, so padding does not shift them.
    int top = t.h, bottom = 0;
    for (int j = 0; j < t.h; ++j)
        for (int i = 0; i < t.w; ++i)
            if (t.At(i, j) >= 112) top = std::min(top, j), bottom = std::max(bottom, j);
    for (int j = 0; j < t.h; ++j)
        for (int i = 0; i < t.w; ++i) {
            if (t.At(i, j) < 112) continue;
            size_t bands = s.fill.size();
            // With rows 0 to 9 and three bands, rows 0-3 take the first colour, 4-6 the second and
            // 7-9 the third.
            size_t k = bottom > top ? std::min(bands - 1, size_t((j - top) * int(bands) / (bottom - top + 1))) : 0;
            uint8_t col = s.fill[k];
            // The solid pixel required at the lower right keeps one-pixel strokes from turning
            // wholly into shine.
            if (s.shine != kKey && (t.At(i - 1, j - 1) < 112 || t.At(i, j - 1) < 112) && t.At(i + 1, j + 1) >= 112)
                col = s.shine;
            c.Set(x + i, y + j, col);
        }
}

bool Label(Canvas& c, const std::string& utf8, int px, int x, int y, const TextStyle& s, std::string& error) {
    Coverage t;
    if (!RenderText(utf8, px, 0, t, error)) return false;
    DrawText(c, t, x, y, s);
    return true;
}

}  // namespace pic
