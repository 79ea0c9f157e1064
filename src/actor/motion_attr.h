#pragma once

// How a motion behaves when it ends and when another is requested over it.
struct MotionAttr {
    int priority = 0;          // a running motion ignores requests of lower priority
    bool keepFrame = false;    // switching to it keeps the frame index; re-requesting continues it
    bool loop = true;          // starts over after its last frame, else ends on it
    bool restartable = false;  // re-requesting it while it runs starts it again
    int next = 0;              // motion id to switch to once it has ended
};

// The attributes of motion id of an actor of kind (ActorKind). Players have
// their own table for ids 0..25; every other kind shares one looping default.
// Ids and kinds without a record get that default too, so a lookup never fails.
const MotionAttr& MotionAttrOf(int kind, int id);
