#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// dst = src over dst, with the source's alpha scaled by `alpha` (0..255).
inline void Put(uint32_t& dst, uint32_t src, int alpha) {
    uint32_t a = src >> 24;
    if (a == 0) return;
    if (alpha != 255) a = (a * static_cast<uint32_t>(alpha) + 127) / 255;
    if (a == 255) {
        dst = src | 0xFF000000u;
        return;
    }
    if (a == 0) return;
    uint32_t inv = 255 - a;
    uint32_t rb = ((src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * inv + 0x800080u);
    uint32_t g = ((src & 0x00FF00u) * a + (dst & 0x00FF00u) * inv + 0x008000u);
    // Dividing by 255 as (x + (x >> 8)) >> 8, per channel.
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    dst = 0xFF000000u | rb | g;
}

// One row of a turned picture: u, v walk the source in 16.16 fixed point.
template <bool kMirrored, bool kOpaque>
void RotatedRow(uint32_t* out, int from, int to, int32_t u, int32_t v, int32_t stepU, int32_t stepV,
                const uint32_t* base, int pitch, int width, int32_t w16, int32_t h16, int alpha) {
    for (int dx = from; dx < to; ++dx, u += stepU, v += stepV) {
        if (static_cast<uint32_t>(u) >= static_cast<uint32_t>(w16) ||
            static_cast<uint32_t>(v) >= static_cast<uint32_t>(h16))
            continue;
        int sx = u >> 16;
        if (kMirrored) sx = width - 1 - sx;
        uint32_t p = base[static_cast<size_t>(v >> 16) * pitch + sx];
        if (kOpaque) {
            uint32_t a = p >> 24;
            if (a == 255) out[dx] = p;
            else if (a != 0) Put(out[dx], p, 255);
        } else {
            Put(out[dx], p, alpha);
        }
    }
}

}  // namespace

void Canvas::Fill(uint32_t rgb) { std::fill(pixels.begin(), pixels.end(), 0xFF000000u | rgb); }

void Canvas::Blit(const Source& s, int x, int y, bool mirrored, int alpha) {
    if (!s.pixels || s.width <= 0 || s.height <= 0 || alpha <= 0) return;
    int x0 = std::max(0, x), x1 = std::min(kWidth, x + s.width);
    int y0 = std::max(0, y), y1 = std::min(kHeight, y + s.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t* row = s.pixels + static_cast<size_t>(s.y + dy - y) * s.pitch + s.x;
        uint32_t* out = &pixels[static_cast<size_t>(dy) * kWidth];
        if (!mirrored && alpha == 255) {
            // The common case: opaque drawing, where most pixels are either solid or clear.
            const uint32_t* in = row + (x0 - x);
            for (int dx = x0; dx < x1; ++dx) {
                uint32_t p = *in++;
                uint32_t a = p >> 24;
                if (a == 255) out[dx] = p;
                else if (a != 0) Put(out[dx], p, 255);
            }
        } else if (!mirrored) {
            const uint32_t* in = row + (x0 - x);
            for (int dx = x0; dx < x1; ++dx) Put(out[dx], *in++, alpha);
        } else {
            for (int dx = x0; dx < x1; ++dx) Put(out[dx], row[s.width - 1 - (dx - x)], alpha);
        }
    }
}

void Canvas::BlitRotated(const Source& s, float cx, float cy, float scale, float radiansClockwise, bool mirrored,
                         int alpha) {
    if (!s.pixels || s.width <= 0 || s.height <= 0 || alpha <= 0 || !(scale > 0.0f)) return;
    float c = std::cos(radiansClockwise), sn = std::sin(radiansClockwise);
    float halfW = s.width * 0.5f, halfH = s.height * 0.5f;
    // The turned picture's bounding box.
    float extentX = (std::fabs(halfW * c) + std::fabs(halfH * sn)) * scale;
    float extentY = (std::fabs(halfW * sn) + std::fabs(halfH * c)) * scale;
    int x0 = std::max(0, static_cast<int>(std::floor(cx - extentX)));
    int x1 = std::min(kWidth, static_cast<int>(std::ceil(cx + extentX)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(cy - extentY)));
    int y1 = std::min(kHeight, static_cast<int>(std::ceil(cy + extentY)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    // Each canvas pixel looks up the source pixel that turns onto it (inverse mapping, in 16.16 fixed point).
    float inv = 1.0f / scale;
    const float kOne = 65536.0f;
    int32_t stepU = static_cast<int32_t>(c * inv * kOne), stepV = static_cast<int32_t>(-sn * inv * kOne);
    int32_t w16 = s.width << 16, h16 = s.height << 16;
    for (int dy = y0; dy < y1; ++dy) {
        float ry = dy + 0.5f - cy, rx = x0 + 0.5f - cx;
        int32_t u = static_cast<int32_t>(((rx * c + ry * sn) * inv + halfW) * kOne);
        int32_t v = static_cast<int32_t>(((-rx * sn + ry * c) * inv + halfH) * kOne);
        // Narrow the row to the stretch where (u, v) lies inside the source; the
        // corners of the bounding box are empty.
        int from = x0, to = x1;
        auto narrow = [&](int32_t start, int32_t step, int32_t limit) {
            if (step == 0) {
                if (start < 0 || start >= limit) to = from;
                return;
            }
            double a = (0.0 - start) / step, b = (static_cast<double>(limit) - start) / step;
            if (a > b) std::swap(a, b);
            from = std::max(from, x0 + static_cast<int>(std::floor(a)));
            to = std::min(to, x0 + static_cast<int>(std::ceil(b)) + 1);
        };
        narrow(u, stepU, w16);
        narrow(v, stepV, h16);
        if (from >= to) continue;
        u += stepU * (from - x0);
        v += stepV * (from - x0);
        uint32_t* out = &pixels[static_cast<size_t>(dy) * kWidth];
        const uint32_t* base = s.pixels + static_cast<size_t>(s.y) * s.pitch + s.x;
        if (alpha == 255) {
            if (mirrored) RotatedRow<true, true>(out, from, to, u, v, stepU, stepV, base, s.pitch, s.width, w16, h16, alpha);
            else RotatedRow<false, true>(out, from, to, u, v, stepU, stepV, base, s.pitch, s.width, w16, h16, alpha);
        } else {
            if (mirrored) RotatedRow<true, false>(out, from, to, u, v, stepU, stepV, base, s.pitch, s.width, w16, h16, alpha);
            else RotatedRow<false, false>(out, from, to, u, v, stepU, stepV, base, s.pitch, s.width, w16, h16, alpha);
        }
    }
}
