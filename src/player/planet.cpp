#include "player/planet.h"

#include <string>

#include "platform/draw_queue.h"
#include "platform/image_registry.h"

namespace {
bool planetLoaded = false;  // shared by every planet
}  // namespace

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
    if (planetLoaded) return;
    if (index < 0 || index >= kPlanetPictures) index = 0;
    image = LoadImage("Planet_" + std::to_string(index + 1) + ".bmp");
    planetLoaded = true;
}

void Planet::Step() {
    progress = progress + 1 < length ? progress + 1 : length;
    ++count;
}

bool Planet::Showing() const { return float(length) * 0.25f <= float(progress); }

void Planet::Draw() {
    if (!planetLoaded || !Showing() || length <= 0) return;
    float q = float(length) * 0.25f;
    float u = (float(progress) - q) / float(length);
    RequestDrawRotated(image, int(position.x) - int(u * 1200.0f), int(position.y), 255, u * 1.25f, 0.0f, false, 0);
}

void Planet::Release() {
    if (!planetLoaded || ImagesClosing()) return;
    UnloadImage(image);
    planetLoaded = false;
}
