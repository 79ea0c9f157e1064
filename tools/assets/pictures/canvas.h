#pragma once
// Palette-indexed drawing surface and the primitives every picture is built from:
// shapes rasterised into masks, painted with a material ramp (light from the upper
// left), each part ringed by a dark outline so parts read apart.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/palette.h"

namespace pic {

struct V2 {
    float x, y;
};

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint8_t> p;
    Canvas() = default;
    Canvas(int width, int height, uint8_t fill = kKey) : w(width), h(height), p(size_t(width) * height, fill) {}
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint8_t Get(int x, int y) const { return In(x, y) ? p[size_t(y) * w + x] : kKey; }
    void Set(int x, int y, uint8_t c) {
        if (In(x, y)) p[size_t(y) * w + x] = c;
    }
};

struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> m;
    Mask(int width, int height) : w(width), h(height), m(size_t(width) * height, 0) {}
    bool Get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && m[size_t(y) * w + x]; }
    void Set(int x, int y, bool v = true) {
        if (x >= 0 && y >= 0 && x < w && y < h) m[size_t(y) * w + x] = v;
    }
    // Shapes are added (or cut with erase) by pixel centres.
    Mask& Ellipse(float cx, float cy, float rx, float ry, float rotDeg = 0, bool erase = false);
    Mask& Poly(const std::vector<V2>& pts, bool erase = false);
    Mask& Capsule(float x0, float y0, float x1, float y1, float r, bool erase = false);
    Mask& Rect(float x, float y, float w, float h, bool erase = false);
    Mask& Intersect(const Mask& o);
};

// Small deterministic generator (same seed, same pictures).
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    int Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }
    float Float(float lo, float hi) { return lo + (hi - lo) * float(Next() % 100000) / 100000.0f; }

private:
    uint32_t s_;
};

// Paints a mask: outline ring first (when asked), then the fill bevel-shaded:
// upper-left edge lit, lower-right edge in shadow.
void Paint(Canvas& c, const Mask& m, const Ramp& r, bool outline = true, uint8_t ink = kInk);
// A round part shaded by its surface normal.
void Ball(Canvas& c, float cx, float cy, float rx, float ry, const Ramp& r, float rotDeg = 0, bool outline = true,
          uint8_t ink = kInk);
void Poly(Canvas& c, const std::vector<V2>& pts, const Ramp& r, bool outline = true);
void Stick(Canvas& c, float x0, float y0, float x1, float y1, float rad, const Ramp& r, bool outline = true);
// Flat fills without outline or shading.
void Fill(Canvas& c, const Mask& m, uint8_t col);
void Disc(Canvas& c, float cx, float cy, float r, uint8_t col);
void Oval(Canvas& c, float cx, float cy, float rx, float ry, uint8_t col, float rotDeg = 0);
void Line(Canvas& c, float x0, float y0, float x1, float y1, uint8_t col, float width = 1.0f);
void FillRect(Canvas& c, int x, int y, int w, int h, uint8_t col);
void FlatPoly(Canvas& c, const std::vector<V2>& pts, uint8_t col);
// Outer outline around everything drawn so far.
void Outline(Canvas& c, uint8_t ink = kInk);
// Eyes: white with a pupil looking (lx, ly); angry adds a brow slanting down to
// the right (1) or to the left (-1); shut draws a line.
void Eye(Canvas& c, float x, float y, float r, float lx, float ly, int angry = 0, bool shut = false);
void XEye(Canvas& c, float x, float y, float r);
// Copy src onto dst at (x, y), skipping the key colour; mirrored flips left-right.
void Blit(Canvas& dst, const Canvas& src, int x, int y, bool mirrored = false);
Canvas Flash(const Canvas& c);  // every colour one step lighter (hit flash)
Canvas MirrorX(const Canvas& c);
Canvas MirrorY(const Canvas& c);
// Rotates by whole quarter turns (anticlockwise on screen).
Canvas Quarter(const Canvas& c, int turns);
// Ordered (4x4 Bayer) blend of two colours: t in 0..1 is the share of b.
uint8_t Dither(int x, int y, float t, uint8_t a, uint8_t b);
// Points on a regular star/polygon.
std::vector<V2> Star(float cx, float cy, float rOut, float rIn, int points, float rotDeg);
V2 Rot(V2 p, V2 pivot, float deg);

}  // namespace pic
