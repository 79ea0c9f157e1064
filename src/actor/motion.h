#pragma once
#include <vector>

#include "actor/motion_set.h"
#include "platform/vec2.h"

// Plays one motion of a set: counts ticks, steps through the frames, loops or
// ends on its last frame, and hands out the current frame's picture and size.
class Motion {
public:
    Motion() = default;
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;
    virtual ~Motion();

    // Cuts one picture per frame from imageHandles (the set's images, in order).
    void Init(int kind, const MotionDef* def, const std::vector<int>& imageHandles);
    // The same, with the pictures already cut: frameImages[j] is frame j's picture.
    // The array must live as long as this motion (actors share one per set).
    void Init(int kind, const MotionDef* def, const int* frameImages);

    void Reset();                  // frame 0, tick 0, not ended
    void JumpToFrame(int index);   // keeps tick; clamped to the last frame
    void Advance();                // one tick of playback

    int CurrentImage() const;   // -1 before Init
    Vec2 CurrentSize() const;   // (width, height) of the current frame; (0, 0) before Init
    int Id() const { return def ? def->id : -1; }
    bool Ended() const { return ended; }
    int FrameIndex() const { return frameIndex; }
    int Tick() const { return tick; }
    int Kind() const { return kind; }
    const MotionDef* Def() const { return def; }
    bool Initialised() const { return def != nullptr; }

private:
    int kind = 0;
    const MotionDef* def = nullptr;
    std::vector<int> ownImages;  // only when Init cut the pictures itself
    const int* frameImages = nullptr;
    int frameIndex = 0;
    int tick = 0;
    bool ended = false;
};
