#include "player/train.h"

#include "frame/game_state.h"
#include "platform/draw_queue.h"
#include "platform/image_registry.h"

namespace {
// Shared by every train: the sheet and its six rectangles.
int sheet = -1;
int rects[6] = {-1, -1, -1, -1, -1, -1};
constexpr int kRectSource[6][4] = {
    {0, 128, 128, 32}, {0, 160, 128, 32}, {0, 192, 48, 48}, {64, 192, 48, 48}, {128, 192, 48, 48}, {192, 192, 48, 48},
};
}  // namespace

Train::~Train() { Release(); }

void Train::Reset() {
    counter = 0;
    loaded = false;
    position = Vec2(0.0f, 384.0f);
}

void Train::Load() {
    if (loaded) return;
    sheet = LoadImage("Train.bmp");
    for (int i = 0; i < 6; ++i)
        rects[i] = DeriveImage(kRectSource[i][0], kRectSource[i][1], kRectSource[i][2], kRectSource[i][3], sheet);
    loaded = true;
}

void Train::Step() { ++counter; }

int Train::WheelFrame() const {
    int turn = static_cast<int>(State().scrollVelocity.x) * counter;
    // Kept non-negative so a backwards scroll still picks one of the four pictures.
    int m = ((turn % 20) + 20) % 20;
    return m / 5;
}

void Train::Draw() {
    if (!loaded) return;
    int x = static_cast<int>(position.x);
    int y = static_cast<int>(position.y);
    int wheel = rects[2 + WheelFrame()];
    for (int i = 0; i < 16; ++i) RequestDraw(wheel, x + 64 * i, y + 138, 3);
    for (int j = 0; j < 7; ++j) {
        RequestDraw(rects[0], x + 128 * j, y + 144, 3);
        RequestDraw(rects[1], x + 128 * j, y + 112, 10);  // covers the actors' feet
    }
}

// The sheet stays registered for the run: the next battle, and a snapshot's
// copy of this one, draw from the same pictures.
void Train::Release() { loaded = false; }
