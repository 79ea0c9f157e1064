#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The game's picture: 800x600 ARGB pixels that every image and text is drawn
// into by our own blitters, whatever shows it (a window through SDL, or
// nothing at all in permoka-sim). Keeping the drawing here makes it cheap and
// the same everywhere: nearest-neighbour, straight alpha, clipped to the canvas.
//
// The pixels are the canvas's own buffer or, for a frame, memory lent by
// whatever shows the picture (a window's framebuffer, a locked texture), so
// the frame is drawn where it is shown instead of being copied there.
class Canvas {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Spans of one kind of pixel along a picture's rows, so that drawing
    // copies solid stretches whole and skips clear ones. Each entry is
    // (length << 2) | kind; the runs of row y start at rowStart[y].
    enum RunKind : uint16_t { kClear = 0, kSolid = 1, kBlended = 2 };
    struct Runs {
        std::vector<uint16_t> runs;
        std::vector<uint32_t> rowStart;
        bool allSolid = false;  // every pixel opaque
        // Builds the runs of a width x height ARGB picture; empty when a row
        // is too long to describe.
        void Build(const uint32_t* argb, int width, int height);
        bool Empty() const { return rowStart.empty(); }
    };

    // A picture to draw from: ARGB pixels with alpha 0 where transparent.
    struct Source {
        const uint32_t* pixels = nullptr;
        int pitch = 0;  // in pixels
        int x = 0, y = 0, width = 0, height = 0;  // the rectangle drawn
        const Runs* runs = nullptr;  // of the whole picture; null to test every pixel
    };

    Canvas() : own(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u), pixels(own.data()) {}

    // Where the next frame is drawn: memory of at least 800x600 pixels with
    // `stride` pixels per row, or (nullptr) the canvas's own buffer. The
    // contents are not carried over.
    void Target(uint32_t* memory, int stride);
    bool OnOwnBuffer() const { return pixels == own.data(); }

    // Fills with the colour. The fill is put off until something draws: a
    // first picture that covers the whole canvas with solid pixels makes it
    // unnecessary.
    void Fill(uint32_t rgb);
    // Top-left at (x, y), optionally mirrored left-right, with an overall alpha.
    void Blit(const Source& source, int x, int y, bool mirrored, int alpha);
    // Centred at (cx, cy), scaled, turned clockwise by the angle, then mirrored as asked.
    void BlitRotated(const Source& source, float cx, float cy, float scale, float radiansClockwise, bool mirrored,
                     int alpha);

    // Reading the picture (a pending fill is done first).
    const uint32_t* Row(int y) {
        Settle();
        return pixels + static_cast<size_t>(y) * stride;
    }
    int Stride() const { return stride; }
    uint32_t Pixel(int x, int y) { return Row(y)[x]; }
    void Settle();

    // Draw every pixel the plain way (each tested on its own, the fill done at
    // once): the definition the faster paths above must match exactly.
    static void SetPlainDrawing(bool plain);

private:
    std::vector<uint32_t> own;
    uint32_t* pixels;
    int stride = kWidth;
    bool fillPending = false;
    uint32_t fillColor = 0xFF000000u;
};
