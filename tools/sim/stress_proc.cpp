/*
 * Queues a fixed, heavy load of sprites and texts each frame. Everything drawn is worked out from
 * the item's index and the frame counter that Update advances, so the same frame number asks for
 * the same picture.
 */
#include "stress_proc.h"

#include <cstdio>

#include "platform/draw_queue.h"
#include "platform/image_registry.h"
#include "platform/text_queue.h"

StressProc::StressProc() : Proc(nullptr, false) { Setup(); }

void StressProc::Setup() {
    int sheet = LoadImage("Title_BG.bmp");
    // Cuts two rows of eight 48x48 pieces, 64 pixels apart: sprite 9 starts at (64, 64).
    for (int i = 0; i < 16; ++i) sprites[i] = DeriveImage((i % 8) * 64, (i / 8) * 64, 48, 48, sheet);
}

void StressProc::Update() { ++frame; }

void StressProc::Draw() {
    for (int i = 0; i < 2048; ++i) {
        int x = (i * 37 + frame * 3) % 800;
        int y = (i * 53 + frame) % 600;
        RequestDrawRotated(sprites[i % 16], x, y, 128 + i % 128, 1.0f + (i % 5) * 0.1f,
                           static_cast<float>((i * 7 + frame * 4) % 360), i % 2 == 0, i % 15);
    }
    char text[32];
    for (int i = 0; i < 40; ++i) {
        // The modulo keeps the number to seven digits, so the text fits the buffer.
        std::snprintf(text, sizeof text, "スコア %07d", (frame * 10 + i * 1234) % 10000000);
        QueueText(text, 20 + (i % 4) * 200, 10 + (i / 4) * 58, 255, 0, ColorOf(i % 15), ColorOf(1));
    }
}
