/*
 * Draws shapes into canvases of palette indices. Most shape functions build a Mask the size of the
 * canvas, testing pixel centres at +0.5, and let Paint or Fill turn it into colours; Ball shades
 * its mask from a computed surface normal. The later functions copy, flip, turn and outline
 * canvases, with kKey as the empty background. Y grows downwards, and positive angles turn
 * anticlockwise on screen.
 */
#include "pictures/canvas.h"

#include <algorithm>
#include <cmath>

namespace pic {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

// Light from the upper left, a little in front.
constexpr float kLx = -0.55f, kLy = -0.62f, kLz = 0.56f;

// Thresholds 0 to 15 in a repeating 4 by 4 tile; the & 3 also wraps negative coordinates.
int Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}
}  // namespace

// With y downwards, the point one unit right of c, turned by 90, lands one unit above it.
V2 Rot(V2 p, V2 c, float deg) {
    float a = deg * kDeg, cs = std::cos(a), sn = std::sin(a);
    float dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs};
}

Mask& Mask::Ellipse(float cx, float cy, float rx, float ry, float rotDeg, bool erase) {
    if (rx <= 0 || ry <= 0) return *this;
    float a = rotDeg * kDeg, cs = std::cos(a), sn = std::sin(a);
    float rr = std::max(rx, ry) + 1;
    int x0 = int(std::floor(cx - rr)), x1 = int(std::ceil(cx + rr));
    int y0 = int(std::floor(cy - rr)), y1 = int(std::ceil(cy + rr));
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Into the ellipse's own frame (inverse of the anticlockwise turn).
            float u = dx * cs - dy * sn, v = dx * sn + dy * cs;
            if ((u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0f) Set(x, y, !erase);
        }
    return *this;
}

// Even-odd scanline fill: each row's crossings are sorted and the pixels between successive pairs
// are set, so an outline that overlaps itself can leave holes.
Mask& Mask::Poly(const std::vector<V2>& pts, bool erase) {
    if (pts.size() < 3) return *this;
    float minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    std::vector<float> xs;
    for (int y = std::max(0, int(std::floor(minY))); y <= std::min(h - 1, int(std::ceil(maxY))); ++y) {
        float sy = y + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            V2 a = pts[i], b = pts[(i + 1) % pts.size()];
            // One end is inclusive and the other exclusive, so a vertex exactly on the scanline is
            // not counted twice where the outline passes through it, and horizontal edges never
            // reach the division.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings at 2.0 and 5.0 give ceil(1.5) = 2 to floor(4.5) = 4, the pixels whose centres
        // lie between them.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = std::max(0, int(std::ceil(xs[i] - 0.5f))); x <= std::min(w - 1, int(std::floor(xs[i + 1] - 0.5f))); ++x)
                Set(x, y, !erase);
    }
    return *this;
}

Mask& Mask::Capsule(float x0, float y0, float x1, float y1, float r, bool erase) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    int bx0 = int(std::floor(std::min(x0, x1) - r - 1)), bx1 = int(std::ceil(std::max(x0, x1) + r + 1));
    int by0 = int(std::floor(std::min(y0, y1) - r - 1)), by1 = int(std::ceil(std::max(y0, y1) + r + 1));
    for (int y = std::max(0, by0); y <= std::min(h - 1, by1); ++y)
        for (int x = std::max(0, bx0); x <= std::min(w - 1, bx1); ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t marks the nearest point on the segment, from 0 to 1; clamping rounds the ends, and
            // a zero-length segment becomes a disc.
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) Set(x, y, !erase);
        }
    return *this;
}

Mask& Mask::Rect(float x, float y, float rw, float rh, bool erase) {
    return Poly({{x, y}, {x + rw, y}, {x + rw, y + rh}, {x, y + rh}}, erase);
}

Mask& Mask::Intersect(const Mask& o) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!o.Get(x, y)) Set(x, y, false);
    return *this;
}

// Inks pixels outside the mask that touch it along a side, not just diagonally, so the shape
// itself keeps its full size.
static void Ring(Canvas& c, const Mask& m, uint8_t ink) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (m.Get(x, y)) continue;
            if (m.Get(x - 1, y) || m.Get(x + 1, y) || m.Get(x, y - 1) || m.Get(x, y + 1)) c.Set(x, y, ink);
        }
}

void Paint(Canvas& c, const Mask& m, const Ramp& r, bool outline, uint8_t ink) {
    if (outline) Ring(c, m, ink);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (!m.Get(x, y)) continue;
            uint8_t col = r.mid;
            // Dark is tested before light, so on thin shapes the shadow wins. In a square spanning
            // 4 to 9, (4, 4) is light, (6, 6) mid and (8, 8) dark, because (10, 10) lies outside.
            if (!m.Get(x + 1, y + 1) || !m.Get(x + 2, y + 2) || !m.Get(x, y + 2)) col = r.dark;
            else if (!m.Get(x - 1, y - 1) || !m.Get(x, y - 1)) col = r.light;
            c.Set(x, y, col);
        }
}

void Ball(Canvas& c, float cx, float cy, float rx, float ry, const Ramp& r, float rotDeg, bool outline, uint8_t ink) {
    Mask m(c.w, c.h);
    m.Ellipse(cx, cy, rx, ry, rotDeg);
    if (outline) Ring(c, m, ink);
    float a = rotDeg * kDeg, cs = std::cos(a), sn = std::sin(a);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (!m.Get(x, y)) continue;
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float u = (dx * cs - dy * sn) / rx, v = (dx * sn + dy * cs) / ry;
            float zz = 1.0f - u * u - v * v;
            float z = zz > 0 ? std::sqrt(zz) : 0.0f;
            // Normal back into screen space.
            float nx = u * cs + v * sn, ny = -u * sn + v * cs;
            // At the centre the normal is (0, 0, 1), so d is 0.56 and the colour light; hi needs a
            // normal turned towards the upper left.
            float d = nx * kLx + ny * kLy + z * kLz;
            uint8_t col = d > 0.86f ? r.hi : d > 0.42f ? r.light : d > -0.12f ? r.mid : r.dark;
            c.Set(x, y, col);
        }
}

void Poly(Canvas& c, const std::vector<V2>& pts, const Ramp& r, bool outline) {
    Mask m(c.w, c.h);
    m.Poly(pts);
    Paint(c, m, r, outline);
}

void Stick(Canvas& c, float x0, float y0, float x1, float y1, float rad, const Ramp& r, bool outline) {
    Mask m(c.w, c.h);
    m.Capsule(x0, y0, x1, y1, rad);
    Paint(c, m, r, outline);
}

void Fill(Canvas& c, const Mask& m, uint8_t col) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (m.Get(x, y)) c.Set(x, y, col);
}

void Disc(Canvas& c, float cx, float cy, float r, uint8_t col) { Oval(c, cx, cy, r, r, col); }

void Oval(Canvas& c, float cx, float cy, float rx, float ry, uint8_t col, float rotDeg) {
    Mask m(c.w, c.h);
    m.Ellipse(cx, cy, rx, ry, rotDeg);
    Fill(c, m, col);
}

void Line(Canvas& c, float x0, float y0, float x1, float y1, uint8_t col, float width) {
    if (width <= 1.0f) {
        // One more than the longer side, so each step is under a pixel and leaves no gaps: x from
        // 0 to 3 gives n = 4, steps of 0.75 and columns 0, 0, 1, 2, 3.
        int n = int(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
        for (int i = 0; i <= n; ++i) {
            float t = n ? float(i) / n : 0;
            c.Set(int(std::floor(x0 + (x1 - x0) * t)), int(std::floor(y0 + (y1 - y0) * t)), col);
        }
        return;
    }
    Mask m(c.w, c.h);
    m.Capsule(x0, y0, x1, y1, width * 0.5f);
    Fill(c, m, col);
}

void FillRect(Canvas& c, int x, int y, int w, int h, uint8_t col) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) c.Set(i, j, col);
}

void FlatPoly(Canvas& c, const std::vector<V2>& pts, uint8_t col) {
    Mask m(c.w, c.h);
    m.Poly(pts);
    Fill(c, m, col);
}

void Outline(Canvas& c, uint8_t ink) {
    // Neighbours are read from a copy; otherwise fresh ink would count as picture and spread
    // across the background.
    Canvas src = c;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            if (src.Get(x, y) != kKey) continue;
            if (src.Get(x - 1, y) != kKey || src.Get(x + 1, y) != kKey || src.Get(x, y - 1) != kKey ||
                src.Get(x, y + 1) != kKey)
                c.Set(x, y, ink);
        }
}

void Eye(Canvas& c, float x, float y, float r, float lx, float ly, int angry, bool shut) {
    if (shut) {
        Line(c, x - r, y, x + r, y, kInk, r > 2.5f ? 2.0f : 1.0f);
        return;
    }
    // Painted back to front: the ink oval shows as a rim 0.8 wide around the white, and the pupil
    // goes on top.
    Oval(c, x, y, r + 0.8f, r * 1.15f + 0.8f, kInk);
    Oval(c, x, y, r, r * 1.15f, kWhite);
    float pr = std::max(1.0f, r * 0.55f);
    Oval(c, x + lx * r * 0.45f, y + ly * r * 0.45f, pr, pr * 1.2f, kInk);
    if (r >= 2.5f) c.Set(int(x + lx * r * 0.45f - pr * 0.4f), int(y + ly * r * 0.45f - pr * 0.5f), kWhite);
    if (angry) {
        float hi = y - r * 1.15f - 1.6f, lo = y - r * 0.45f;
        // A positive angry makes the brow fall from left to right, a negative one the reverse.
        float yl = angry > 0 ? hi : lo, yr = angry > 0 ? lo : hi;
        Line(c, x - r - 0.5f, yl, x + r + 0.5f, yr, kInk, r > 3 ? 2.0f : 1.5f);
    }
}

void XEye(Canvas& c, float x, float y, float r) {
    r = std::max(r, 1.6f);
    float w = r >= 3.0f ? 1.5f : 1.0f;
    Line(c, x - r, y - r, x + r, y + r, kInk, w);
    Line(c, x - r, y + r, x + r, y - r, kInk, w);
}

// Key pixels are skipped, so dst shows through. Mirroring reads each row backwards: with width 4,
// column 0 takes source column 3.
void Blit(Canvas& dst, const Canvas& src, int x, int y, bool mirrored) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) {
            uint8_t v = src.p[size_t(j) * src.w + (mirrored ? src.w - 1 - i : i)];
            if (v != kKey) dst.Set(x + i, y + j, v);
        }
}

Canvas Flash(const Canvas& c) {
    Canvas o = c;
    // Background pixels pass through Lighter too, so they stay kKey only if it maps that value to
    // itself.
    for (auto& v : o.p) v = Lighter(v);
    return o;
}

Canvas MirrorX(const Canvas& c) {
    Canvas o(c.w, c.h);
    Blit(o, c, 0, 0, true);
    return o;
}

Canvas MirrorY(const Canvas& c) {
    Canvas o(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) o.Set(x, c.h - 1 - y, c.Get(x, y));
    return o;
}

Canvas Quarter(const Canvas& c, int turns) {
    // Brings any count into 0 to 3: -1, one clockwise turn, becomes 3 anticlockwise ones.
    turns = ((turns % 4) + 4) % 4;
    Canvas o = c;
    for (int t = 0; t < turns; ++t) {
        Canvas n(o.h, o.w);
        // Anticlockwise: (x, y) -> (y, w - 1 - x).
        for (int y = 0; y < o.h; ++y)
            for (int x = 0; x < o.w; ++x) n.Set(y, o.w - 1 - x, o.Get(x, y));
        o = n;
    }
    return o;
}

uint8_t Dither(int x, int y, float t, uint8_t a, uint8_t b) {
    // The half offset makes the ends exact: t = 0 gives a everywhere and t = 1 gives b, since 16
    // exceeds 15.5; t = 0.5 gives b on 8 of 16 cells.
    return (t * 16.0f > Bayer(x, y) + 0.5f) ? b : a;
}

std::vector<V2> Star(float cx, float cy, float rOut, float rIn, int points, float rotDeg) {
    std::vector<V2> v;
    for (int i = 0; i < points * 2; ++i) {
        // The extra 90 puts the first outer point straight up when rotDeg is 0; with 5 points, the
        // vertices are 36 degrees apart.
        float a = (rotDeg + 90.0f + 180.0f * i / points) * kDeg;
        float r = (i % 2) ? rIn : rOut;
        v.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
    }
    return v;
}

}  // namespace pic
