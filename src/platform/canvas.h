#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The game's picture: 800x600 ARGB pixels that every image and text is drawn
// into by our own blitters, whatever shows it (a window through SDL, or
// nothing at all in permoka-sim). Keeping the drawing here makes it cheap and
// the same everywhere: nearest-neighbour, straight alpha, clipped to the canvas.
class Canvas {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // A picture to draw from: ARGB pixels with alpha 0 where transparent.
    struct Source {
        const uint32_t* pixels = nullptr;
        int pitch = 0;  // in pixels
        int x = 0, y = 0, width = 0, height = 0;  // the rectangle drawn
    };

    Canvas() : pixels(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u) {}

    void Fill(uint32_t rgb);
    // Top-left at (x, y), optionally mirrored left-right, with an overall alpha.
    void Blit(const Source& source, int x, int y, bool mirrored, int alpha);
    // Centred at (cx, cy), scaled, turned clockwise by the angle, then mirrored as asked.
    void BlitRotated(const Source& source, float cx, float cy, float scale, float radiansClockwise, bool mirrored,
                     int alpha);

    const uint32_t* Pixels() const { return pixels.data(); }
    uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * kWidth + x]; }

private:
    std::vector<uint32_t> pixels;
};
