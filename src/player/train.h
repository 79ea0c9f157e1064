#pragma once
#include "platform/vec2.h"

// The train whose roof is the field floor; its wheels turn with the scroll.
// Owned by the battle, which drives the six operations.
class Train {
public:
    virtual ~Train();
    virtual void Reset();
    virtual void Load();
    virtual void Step();
    virtual void Draw();
    virtual void Release();

    // Wheel picture 0..3 for this frame.
    int WheelFrame() const;
    bool Loaded() const { return loaded; }
    Vec2 Position() const { return position; }

private:
    Vec2 position{0.0f, 384.0f};
    bool loaded = false;
    int counter = 0;
};
