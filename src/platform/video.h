#pragma once
#include <cstdint>
#include <string>

// The picture side of the platform: the window (or, headless, an in-memory
// 800x600 surface), the renderer, image handles and the game font.
// All drawing lands on a fixed 800x600 canvas that the window shows
// letterboxed at any size.
namespace Video {

constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

struct Options {
    bool headless = false;    // draw into memory, no window (permoka-sim, tests)
    bool fullScreen = false;  // desktop-sized full screen instead of a window
    std::string iconPath;     // BMP for the window icon; empty for none
};

bool Open(const Options& options, std::string& error);
void Close();
bool IsOpen();
bool IsHeadless();

// Frame: fill the canvas with the background colour; show the finished frame.
void Clear(uint8_t r, uint8_t g, uint8_t b);
void Present();
// True when the display runs at about 60 Hz, so vsync can be trusted to pace.
bool VsyncPaces();

// Window events: returns false once the window is closing. F11 switches
// between window and full screen; pads come and go through Pads.
bool PumpEvents();
void ToggleFullScreen();

// Images. Handles are small integers, -1 for none. A derived handle is a
// rectangle of another image and shares its pixels.
int LoadBmp(const std::string& path, bool useColorKey, uint8_t r, uint8_t g, uint8_t b);
int Derive(int x, int y, int width, int height, int source);
void Free(int handle);
bool ImageSize(int handle, int& width, int& height);
int LiveImageCount();

// Drawing, with the alpha of the last SetAlpha (255 opaque).
void SetAlpha(int alpha);
void DrawImage(int handle, int x, int y, bool mirrored);
// Centred at (cx, cy), turned clockwise by radians (what the draw queue hands
// over after converting the game's anticlockwise degrees).
void DrawRotated(int handle, int cx, int cy, float scale, float radiansClockwise, bool mirrored);

// Text in the game font (IPAGothic, size 20). Colours are 0xRRGGBB.
bool OpenFont(std::string& error);
bool FontOpen();
// Widths and renderings are cached while they are in use.
int TextWidth(const char* utf8);
// The text's top at y; x is where it starts (align 0), ends (1) or its centre (2).
void DrawText(int x, int y, const char* utf8, uint32_t color, uint32_t edgeColor, int align = 0);
int CachedTextCount();

// The canvas as a BMP, or a PNG when the path ends in ".png", written whole
// (ReplaceFile). false with the reason in *error when it could not be.
bool SaveCanvas(const std::string& path, std::string* error = nullptr);
// Reads back one canvas pixel as 0xRRGGBB (for tests).
uint32_t CanvasPixel(int x, int y);

}  // namespace Video
