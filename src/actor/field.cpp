/*
 * Checks boxes against the screen and the play field and works out the push that corrects them.
 * Position and velocity are left to the caller. Each push is cleared first, so it is zero whenever
 * the result is false.
 */
#include "actor/field.h"

namespace {

bool Reflect(Vec2 pos, Vec2 size, Vec2 velocity, bool openTop, Vec2& push) {
    push = Vec2();
    bool reflected = false;
    float hw = size.x / 2.0f;
    float hh = size.y / 2.0f;
    // The last pixel column is pos.x + hw - 1. A box 40 wide at x = 790 ends at 809, 9 too far, so
    // push.x is -18 and the end lands at 791.
    if (velocity.x > 0.0f && kFieldRight < pos.x + hw - 1.0f) {
        push.x = 2.0f * (kFieldRight - (pos.x + hw - 1.0f));
        reflected = true;
    }
    if (velocity.x < 0.0f && kFieldLeft > pos.x - hw) {
        push.x = 2.0f * (kFieldLeft - (pos.x - hw));
        reflected = true;
    }
    if (velocity.y > 0.0f && kFieldBottom < pos.y + hh - 1.0f) {
        push.y = 2.0f * (kFieldBottom - (pos.y + hh - 1.0f));
        reflected = true;
    }
    if (!openTop && velocity.y < 0.0f && kFieldTop > pos.y - hh) {
        push.y = 2.0f * (kFieldTop - (pos.y - hh));
        reflected = true;
    }
    return reflected;
}

}  // namespace

bool IsOnScreen(Vec2 pos, Vec2 size) {
    float hw = size.x / 2.0f;
    float hh = size.y / 2.0f;
    // Strict comparisons: a box 40 wide still counts at x = 820 and is off at 821.
    if (kScreenWidth < pos.x - hw || 0.0f > pos.x + hw - 1.0f) return false;
    if (kScreenHeight < pos.y - hh || 0.0f > pos.y + hh - 1.0f) return false;
    return true;
}

bool PushIntoField(Vec2 pos, Vec2 size, Vec2& push) {
    push = Vec2();
    bool pushed = false;
    float hw = size.x / 2.0f;
    float hh = size.y / 2.0f;
    if (kFieldRight < pos.x + hw - 1.0f) {
        push.x = kFieldRight - (pos.x + hw - 1.0f);
        pushed = true;
    }
    // Tested after the right edge, so the left one wins for a box too wide for the field.
    if (kFieldLeft > pos.x - hw) {
        push.x = kFieldLeft - (pos.x - hw);
        pushed = true;
    }
    if (kFieldBottom < pos.y + hh - 1.0f) {
        push.y = kFieldBottom - (pos.y + hh - 1.0f);
        pushed = true;
    }
    if (kFieldTop > pos.y - hh) {
        push.y = kFieldTop - (pos.y - hh);
        pushed = true;
    }
    return pushed;
}

bool ReflectInField(Vec2 pos, Vec2 size, Vec2 velocity, Vec2& push) { return Reflect(pos, size, velocity, false, push); }

bool ReflectInFieldOpenTop(Vec2 pos, Vec2 size, Vec2 velocity, Vec2& push) {
    return Reflect(pos, size, velocity, true, push);
}
