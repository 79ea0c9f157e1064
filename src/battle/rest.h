#pragma once
#include "platform/vec2.h"

// The area-progress bar: the train marker crosses 136 pixels of the bar
// during the area. One object for the whole run (RestOf).
class Rest {
public:
    static constexpr int kTravel = 136;

    virtual ~Rest();
    virtual void Reset();
    virtual void Load();
    virtual void Step();
    virtual void Draw();
    virtual void Release();

    // Area start: the length of the area in frames; the train goes back to the left.
    void SetLength(int frames);
    int Current() const { return current; }
    int Total() const { return total; }
    static bool Loaded();
    // Where Draw puts the train's left edge.
    int MarkerX() const;

    // Snapshots: the values alone (a Rest object would free the shared pictures as it goes).
    struct Values {
        int current, total;
        Vec2 position;
    };
    Values Saved() const { return {current, total, position}; }
    void Restore(const Values& v) {
        current = v.current;
        total = v.total;
        position = v.position;
    }

private:
    int current = 1;
    int total = 1;
    Vec2 position{300.0f, 530.0f};
};

Rest& RestOf();
