#pragma once
#include <memory>
#include <vector>

#include "actor/motion_set.h"
#include "platform/vec2.h"

// Plays one motion of a set: counts ticks, steps through the frames, loops or
// ends on its last frame, and hands out the current frame's picture and size.
// Kept small: an actor embeds one for its current motion (see Charactor).
class Motion {
public:
    Motion() = default;
    // An exact copy (snapshots): pictures cut by Init are copied, shared ones shared.
    Motion(const Motion& other);
    Motion& operator=(const Motion&) = delete;
    virtual ~Motion();

    // Cuts one picture per frame from imageHandles (the set's images, in order).
    void Init(int kind, const MotionDef* def, const std::vector<int>& imageHandles);
    // The same, with the pictures already cut: frameImages[j] is frame j's picture.
    // The array must live as long as this motion (actors share one per set).
    void Init(int kind, const MotionDef* def, const int* frameImages);

    void Reset() {  // frame 0, tick 0, not ended
        frameIndex = 0;
        tick = 0;
        ended = false;
    }
    void JumpToFrame(int index);               // keeps tick; clamped to the last frame
    void SetTick(int value) { tick = value; }  // an actor resuming a motion it left
    void Advance();                            // one tick of playback

    int CurrentImage() const {  // -1 before Init
        if (!def) {
            NotInitialised();
            return -1;
        }
        return frameImages ? frameImages[frameIndex] : -1;
    }
    Vec2 CurrentSize() const {  // (width, height) of the current frame; (0, 0) before Init
        if (!def) {
            NotInitialised();
            return {};
        }
        const MotionFrame& frame = def->Frame(frameIndex);
        return {float(frame.width), float(frame.height)};
    }
    int Id() const { return def ? def->id : -1; }
    bool Ended() const { return ended; }
    int FrameIndex() const { return frameIndex; }
    int Tick() const { return tick; }
    int Kind() const { return kind; }
    const MotionDef* Def() const { return def; }
    bool Initialised() const { return def != nullptr; }

private:
    static void NotInitialised();  // reports a use before Init

    const MotionDef* def = nullptr;
    const int* frameImages = nullptr;
    std::unique_ptr<int[]> ownImages;  // only when Init cut the pictures itself
    int frameIndex = 0;
    int tick = 0;
    int kind = 0;
    bool ended = false;
};
