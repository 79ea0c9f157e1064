/*
 * Draws 32-bit ARGB pictures in software onto a canvas of kWidth × kHeight, upright or turned and
 * scaled, blending by alpha. Fill only notes its color; the next picture drawn writes it out
 * through Settle, or drops it when that picture hides it, so whoever reads the memory directly
 * must settle first. Runs::Build sorts each row into clear, solid and blended stretches, which
 * Blit skips, copies or blends. The pixels are the canvas's own or memory given to Target, and
 * rows are always found through `stride`.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// dst = src over dst, with the source's alpha scaled by `alpha` (0..255).
inline void Put(uint32_t& dst, uint32_t src, int alpha) {
    // The two alphas are multiplied and rounded: 128 scaled by 128 gives (16384 + 127) / 255 = 64.
    uint32_t a = src >> 24;
    if (a == 0) return;
    if (alpha != 255) a = (a * static_cast<uint32_t>(alpha) + 127) / 255;
    if (a == 255) {
        dst = src | 0xFF000000u;
        return;
    }
    // Scaling can bring a faint alpha down to nothing: 1 scaled by 100 gives 0.
    if (a == 0) return;
    uint32_t inv = 255 - a;
    // Red and blue are worked out in one number. Each sum is at most 255 × 255 + 128 = 65153,
    // which fits in 16 bits, so neither spills into the other. A channel of 200 at alpha 128 over
    // 100 gives 38300, and 150 after the division.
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
        // As unsigned numbers negative positions become huge, so one comparison per axis covers
        // both ends.
        if (static_cast<uint32_t>(u) >= static_cast<uint32_t>(w16) ||
            static_cast<uint32_t>(v) >= static_cast<uint32_t>(h16))
            continue;
        int sx = u >> 16;
        // Mirrored only after the bounds test: in a width of 10, column 0 becomes 9, still inside.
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

// A solid run copied: most are a few pixels long, where a call to memcpy
// costs more than the copy; the long ones go to memcpy.
inline void CopyRun(uint32_t* to, const uint32_t* from, int count) {
    if (count >= 64) {
        std::memcpy(to, from, static_cast<size_t>(count) * 4);
        return;
    }
    // Groups of four, then single pixels: 11 pixels go as 4, 4 and three singles.
    for (; count >= 4; count -= 4, to += 4, from += 4) std::memcpy(to, from, 16);
    for (; count > 0; --count) *to++ = *from++;
}

// One switch for every canvas: it makes Fill write at once and Blit work pixel by pixel.
bool plainDrawing = false;

// Calls f(column, count, kind) for each run of one kind that lies in the
// source columns [from, to) of a row. The runs of a row cover it exactly.
template <typename F>
void ForEachRun(const Canvas::Runs& runs, int row, int from, int to, F f) {
    // Each entry holds its length in the upper 14 bits and its kind in the lowest two. Nothing
    // marks the end of a row, so `to` must not lie past it.
    const uint16_t* run = runs.runs.data() + runs.rowStart[row];
    int start = 0;
    while (start + (*run >> 2) <= from) start += *run++ >> 2;
    // The first and last runs are cut to the range. For runs of 5, 3 and 8 and the columns 6 to
    // 12, the first is skipped, the second gives 2 pixels from column 6 and the third 4 from
    // column 8.
    for (int column = from; column < to; ++run) {
        int end = std::min(start + (*run >> 2), to);
        f(column, end - column, *run & 3);
        start += *run >> 2;
        column = end;
    }
}

}  // namespace

// Rows are taken as lying directly one after another, `width` pixels apart. Blit looks runs up by
// the column and row in the full picture, so they are built from all of it, not from a cut-out.
void Canvas::Runs::Build(const uint32_t* argb, int width, int height) {
    runs.clear();
    rowStart.clear();
    allSolid = true;
    if (width <= 0 || height <= 0) return;
    // The most 14 bits can hold; a longer stretch becomes several runs of the same kind.
    constexpr int kLongest = 0x3FFF;
    rowStart.resize(static_cast<size_t>(height));
    runs.reserve(static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        rowStart[y] = static_cast<uint32_t>(runs.size());
        const uint32_t* row = argb + static_cast<size_t>(y) * width;
        for (int x = 0; x < width;) {
            uint32_t a = row[x] >> 24;
            int end = x + 1, limit = std::min(width, x + kLongest);
            uint16_t kind = kBlended;
            // Clear and solid stretches need the exact alpha, while all values in between go
            // together as one blended run.
            if (a == 0 || a == 255) {
                kind = a == 0 ? kClear : kSolid;
                while (end < limit && (row[end] >> 24) == a) ++end;
            } else {
                while (end < limit && (row[end] >> 24) != 0 && (row[end] >> 24) != 255) ++end;
            }
            if (kind != kSolid) allSolid = false;
            runs.push_back(static_cast<uint16_t>(((end - x) << 2) | kind));
            x = end;
        }
    }
    // A picture that changes kind every few pixels draws as fast pixel by
    // pixel; its runs would only cost memory.
    if (runs.size() > static_cast<size_t>(width) * height / 8) {
        bool solid = allSolid;
        runs = {};
        rowStart = {};
        allSolid = solid;
    }
}

void Canvas::SetPlainDrawing(bool plain) { plainDrawing = plain; }

// `rowStride` counts pixels, not bytes, and null goes back to the canvas's own memory. A fill
// still pending is dropped, so a caller who wants it in the old memory settles first.
void Canvas::Target(uint32_t* memory, int rowStride) {
    pixels = memory ? memory : own.data();
    stride = memory ? rowStride : kWidth;
    fillPending = false;
}

void Canvas::Fill(uint32_t rgb) {
    fillColor = 0xFF000000u | rgb;
    fillPending = true;
    if (plainDrawing) Settle();
}

void Canvas::Settle() {
    if (!fillPending) return;
    fillPending = false;
    if (stride == kWidth) {
        std::fill(pixels, pixels + static_cast<size_t>(kWidth) * kHeight, fillColor);
        return;
    }
    // Row by row, so that memory beyond kWidth in each row stays untouched.
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        std::fill(row, row + kWidth, fillColor);
    }
}

void Canvas::Blit(const Source& s, int x, int y, bool mirrored, int alpha) {
    if (!s.pixels || s.width <= 0 || s.height <= 0 || alpha <= 0) return;
    // A picture 100 wide at x = -30 covers the canvas columns 0 to 70, and x0 - x = 30 is the
    // first of its columns to show.
    int x0 = std::max(0, x), x1 = std::min(kWidth, x + s.width);
    int y0 = std::max(0, y), y1 = std::min(kHeight, y + s.height);
    if (x0 >= x1 || y0 >= y1) return;
    bool useRuns = !plainDrawing && s.runs && !s.runs->Empty();
    // Decided only after clipping, so a picture wholly off the canvas leaves the fill pending.
    // Otherwise the fill must be in memory before anything is blended over it.
    if (fillPending) {
        // A solid picture over the whole canvas hides the fill entirely.
        bool hidesFill = !plainDrawing && s.runs && s.runs->allSolid && alpha >= 255 && x <= 0 && y <= 0 &&
                         x + s.width >= kWidth && y + s.height >= kHeight;
        if (hidesFill) fillPending = false;
        else Settle();
    }
    for (int dy = y0; dy < y1; ++dy) {
        int sourceRow = s.y + dy - y;
        const uint32_t* row = s.pixels + static_cast<size_t>(sourceRow) * s.pitch;
        uint32_t* out = pixels + static_cast<size_t>(dy) * stride;
        if (useRuns && !mirrored) {
            // Solid stretches are copied whole, clear ones skipped.
            int shift = x - s.x;  // source column c lands at canvas column c + shift
            ForEachRun(*s.runs, sourceRow, s.x + (x0 - x), s.x + (x1 - x), [&](int column, int count, int kind) {
                if (kind == kClear) return;
                if (kind == kSolid && alpha == 255) {
                    CopyRun(out + column + shift, row + column, count);
                    return;
                }
                for (int i = column; i < column + count; ++i) Put(out[i + shift], row[i], alpha);
            });
        } else if (useRuns) {
            // Mirrored: source column c lands at canvas column last - c.
            int last = x + s.x + s.width - 1;
            // The canvas range turned back into source columns. With s.x = 0, a width of 100 and x
            // = -30, `last` is 69 and the range is 0 to 70: column 0 lands at 69 and column 69 at
            // 0.
            int from = s.x + s.width - 1 - (x1 - 1 - x), to = s.x + s.width - (x0 - x);
            ForEachRun(*s.runs, sourceRow, from, to, [&](int column, int count, int kind) {
                if (kind == kClear) return;
                if (kind == kSolid && alpha == 255) {
                    for (int i = column; i < column + count; ++i) out[last - i] = row[i];
                    return;
                }
                for (int i = column; i < column + count; ++i) Put(out[last - i], row[i], alpha);
            });
        } else if (!mirrored && alpha == 255) {
            const uint32_t* in = row + s.x + (x0 - x);
            for (int dx = x0; dx < x1; ++dx) {
                uint32_t p = *in++;
                uint32_t a = p >> 24;
                if (a == 255) out[dx] = p;
                else if (a != 0) Put(out[dx], p, 255);
            }
        } else if (!mirrored) {
            const uint32_t* in = row + s.x + (x0 - x);
            for (int dx = x0; dx < x1; ++dx) Put(out[dx], *in++, alpha);
        } else {
            for (int dx = x0; dx < x1; ++dx) Put(out[dx], row[s.x + s.width - 1 - (dx - x)], alpha);
        }
    }
}

void Canvas::BlitRotated(const Source& s, float cx, float cy, float scale, float radiansClockwise, bool mirrored,
                         int alpha) {
    // Written as a negation so that a NaN scale is refused too.
    if (!s.pixels || s.width <= 0 || s.height <= 0 || alpha <= 0 || !(scale > 0.0f)) return;
    float c = std::cos(radiansClockwise), sn = std::sin(radiansClockwise);
    float halfW = s.width * 0.5f, halfH = s.height * 0.5f;
    // The turned picture's bounding box.
    float extentX = (std::fabs(halfW * c) + std::fabs(halfH * sn)) * scale;
    // Half the box's height. A picture of 100 × 40 given a quarter turn reaches 20 to each side
    // and 50 up and down.
    float extentY = (std::fabs(halfW * sn) + std::fabs(halfH * c)) * scale;
    int x0 = std::max(0, static_cast<int>(std::floor(cx - extentX)));
    int x1 = std::min(kWidth, static_cast<int>(std::ceil(cx + extentX)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(cy - extentY)));
    int y1 = std::min(kHeight, static_cast<int>(std::ceil(cy + extentY)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    Settle();
    // Each canvas pixel looks up the source pixel that turns onto it (inverse mapping, in 16.16 fixed point).
    float inv = 1.0f / scale;
    const float kOne = 65536.0f;
    // How far the source position moves for one canvas pixel to the right: unturned at scale 2,
    // stepU is 32768, half a source pixel, and stepV is 0.
    int32_t stepU = static_cast<int32_t>(c * inv * kOne), stepV = static_cast<int32_t>(-sn * inv * kOne);
    // The shift leaves room for sides below 32768 only.
    int32_t w16 = s.width << 16, h16 = s.height << 16;
    for (int dy = y0; dy < y1; ++dy) {
        float ry = dy + 0.5f - cy, rx = x0 + 0.5f - cx;
        // Worked out afresh for each row, at pixel centers, so the rounding of the steps adds up
        // along one row at most.
        int32_t u = static_cast<int32_t>(((rx * c + ry * sn) * inv + halfW) * kOne);
        int32_t v = static_cast<int32_t>(((-rx * sn + ry * c) * inv + halfH) * kOne);
        // Narrow the row to the stretch where (u, v) lies inside the source; the
        // corners of the bounding box are empty.
        int from = x0, to = x1;
        auto narrow = [&](int32_t start, int32_t step, int32_t limit) {
            // The position doesn't change along this row, so the row is either wholly inside on
            // this axis or wholly outside.
            if (step == 0) {
                if (start < 0 || start >= limit) to = from;
                return;
            }
            // The step counts at which the position crosses 0 and the limit, swapped when it runs
            // backwards. From -2 source pixels, moving 1 at a time with a limit of 10, they are 2
            // and 12. The result is rounded outwards, and RotatedRow still tests each pixel.
            double a = (0.0 - start) / step, b = (static_cast<double>(limit) - start) / step;
            if (a > b) std::swap(a, b);
            from = std::max(from, x0 + static_cast<int>(std::floor(a)));
            to = std::min(to, x0 + static_cast<int>(std::ceil(b)) + 1);
        };
        narrow(u, stepU, w16);
        narrow(v, stepV, h16);
        if (from >= to) continue;
        // The positions were those of column x0, so they move along with the narrowed start.
        u += stepU * (from - x0);
        v += stepV * (from - x0);
        uint32_t* out = pixels + static_cast<size_t>(dy) * stride;
        // The cut-out's own top left corner, so the positions and the mirroring count from there.
        const uint32_t* base = s.pixels + static_cast<size_t>(s.y) * s.pitch + s.x;
        // Mirroring and full alpha are chosen here once per row, which keeps both tests out of the
        // pixel loop.
        if (alpha == 255) {
            if (mirrored) RotatedRow<true, true>(out, from, to, u, v, stepU, stepV, base, s.pitch, s.width, w16, h16, alpha);
            else RotatedRow<false, true>(out, from, to, u, v, stepU, stepV, base, s.pitch, s.width, w16, h16, alpha);
        } else {
            if (mirrored) RotatedRow<true, false>(out, from, to, u, v, stepU, stepV, base, s.pitch, s.width, w16, h16, alpha);
            else RotatedRow<false, false>(out, from, to, u, v, stepU, stepV, base, s.pitch, s.width, w16, h16, alpha);
        }
    }
}
