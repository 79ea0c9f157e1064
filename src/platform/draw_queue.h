#pragma once

// Drawing is deferred: during a frame everything only queues requests; once a
// frame the main loop sorts them by layer (0 bottom .. 14 top) and draws them,
// then the texts on top.

constexpr int kDrawQueueSize = 2048;
constexpr int kDrawLayers = 15;  // 0..14; 15 is the never-drawn default

struct DrawRequest {
    int handle = -1;
    int layer = 15;
    float x = 0.0f;      // top-left corner, or the centre when rotated
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float scale = 1.0f;  // rotated only
    float angle = 0.0f;  // rotated only: degrees, anticlockwise on screen
    bool rotated = false;
    bool mirrored = false;
    int alpha = 255;
};

void RequestDraw(int handle, int x, int y, int layer);
void RequestDrawEx(int handle, int x, int y, int alpha, bool mirrored, int layer);
void RequestDrawRotated(int handle, int x, int y, int alpha, float scale, float angle, bool mirrored, int layer);

// Main loop only.
void ClearDrawQueues();  // empties the draw and text queues
void FlushDrawQueue();   // draws them

// Blend state for the platform's drawing: 255 switches blending off.
void SetAlpha(int alpha);
void ResetBlend();

// The colour the canvas is cleared to at the start of a frame.
void SetBackgroundColor(int red, int green, int blue);
void ClearScreen();

// For tests and the frame statistics.
int DrawQueueCount();
const DrawRequest& QueuedDraw(int index);
// The order in which the last flush drew its requests (indices into the queue).
int SortedDrawCount();
const DrawRequest& SortedDraw(int index);
