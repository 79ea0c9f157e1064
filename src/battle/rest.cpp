/*
 * Shows how far an area has run as a train moving along a bar. SetLength restarts the count at 0,
 * Step advances it and MarkerX turns it into a pixel position, while the two pictures are shared
 * at file level and must be loaded before Draw shows them.
 */
#include "battle/rest.h"

#include "platform/draw_queue.h"
#include "platform/image_registry.h"

namespace {

constexpr int kLayer = 12;
bool loaded = false;
int bar = -1;
int train = -1;

}  // namespace

Rest::~Rest() { Release(); }

void Rest::Reset() {
    total = 1;
    current = 1;
    position = Vec2(300.0f, 530.0f);
}

void Rest::Load() {
    if (loaded) return;
    bar = LoadImage("Rest_BG.bmp");
    train = LoadImage("Rest_Train.bmp");
    loaded = true;
}

void Rest::Release() {
    if (!loaded || ImagesClosing()) return;
    if (bar >= 0) UnloadImage(bar);
    if (train >= 0) UnloadImage(train);
    bar = train = -1;
    loaded = false;
}

bool Rest::Loaded() { return loaded; }

void Rest::SetLength(int frames) {
    total = frames;
    current = 0;
}

// Holds at total, so further steps leave the train at the right end.
void Rest::Step() { current = current + 1 < total ? current + 1 : total; }

int Rest::MarkerX() const {
    // An area of no length is over before it starts.
    if (total <= 0) return int(position.x) + kTravel;
    // The product is taken in 64 bits so that a long area cannot overflow it. Frame 1200 of 2400
    // gives 300 + 68 = 368.
    return int(position.x) + int(static_cast<long long>(current) * kTravel / total);
}

void Rest::Draw() {
    if (!loaded) return;
    RequestDraw(bar, int(position.x), int(position.y), kLayer);
    RequestDraw(train, MarkerX(), int(position.y), kLayer);
}

Rest& RestOf() {
    static Rest* rest = new Rest;  // never destroyed, like the Life objects
    return *rest;
}
