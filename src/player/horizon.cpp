#include "player/horizon.h"

#include "platform/draw_queue.h"
#include "platform/image_registry.h"

namespace {
const char* const kFiles[10] = {"Horizon_1A.bmp", "Horizon_1B.bmp", "Horizon_2A.bmp", "Horizon_2B.bmp",
                                "Horizon_3A.bmp", "Horizon_3B.bmp", "Horizon_4A.bmp", "Horizon_4B.bmp",
                                "Horizon_5A.bmp", "Horizon_5B.bmp"};
// One tile in so many frames: far away, it hardly moves.
constexpr int kFramesPerPixel = 6;
}  // namespace

int Horizon::PictureIndex(int area) {
    if (area < 0 || area >= 15 || area % 3 == 2) return -1;
    return area / 3 * 2 + area % 3;
}

void Horizon::Draw(int area, int progress) {
    const int index = PictureIndex(area);
    if (index < 0) return;
    if (!loaded) {
        for (int i = 0; i < 10; ++i) images[i] = LoadImage(kFiles[i]);
        loaded = true;
    }
    const int image = images[index];
    if (image < 0) return;
    const int shift = (progress < 0 ? 0 : progress / kFramesPerPixel) % kWidth;
    for (int x = -shift; x < 800; x += kWidth) RequestDraw(image, x, kTop, kLayer);
}

// The pictures stay registered for the run (loaded again by name they cost
// nothing): a snapshot's copy of the battle may still show them.
void Horizon::Release() { loaded = false; }
