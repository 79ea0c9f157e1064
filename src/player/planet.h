#pragma once
#include "platform/vec2.h"

constexpr int kPlanetPictures = 6;

// The planet that drifts in from the right and grows during an area. Owned by
// the battle, which drives the six operations and gives the area's length.
class Planet {
public:
    virtual ~Planet();
    virtual void Reset();
    virtual void Load(int index);  // picture 0..5
    virtual void Step();
    virtual void Draw();
    virtual void Release();

    void Init(int areaLength);
    int Progress() const { return progress; }
    // Whether the planet shows at its current progress.
    bool Showing() const;

private:
    Vec2 position{800.0f, 100.0f};
    int image = 0;
    int progress = 1;
    int length = 1;
    int count = 0;
    bool loaded = false;
};
