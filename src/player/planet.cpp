#include "player/planet.h"

#include <string>

#include "platform/draw_queue.h"
#include "platform/image_registry.h"

Planet::~Planet() { Release(); }

void Planet::Reset() {
    image = 0;
    length = 1;
    progress = 1;
    count = 0;
    position = Vec2(800.0f, 100.0f);
}

void Planet::Init(int areaLength) {
    length = areaLength;
    progress = 0;
}

void Planet::Load(int index) {
    if (loaded) return;
    if (index < 0 || index >= kPlanetPictures) index = 0;
    image = LoadImage("Planet_" + std::to_string(index + 1) + ".bmp");
    loaded = true;
}

void Planet::Step() {
    progress = progress + 1 < length ? progress + 1 : length;
    ++count;
}

bool Planet::Showing() const { return float(length) * 0.25f <= float(progress); }

void Planet::Draw() {
    if (!loaded || !Showing() || length <= 0) return;
    float q = float(length) * 0.25f;
    float u = (float(progress) - q) / float(length);
    RequestDrawRotated(image, int(position.x) - int(u * 1200.0f), int(position.y), 255, u * 1.25f, 0.0f, false, 0);
}

// The picture stays registered for the run (loaded again by name it costs
// nothing): a snapshot's copy of the battle may still show it.
void Planet::Release() { loaded = false; }
