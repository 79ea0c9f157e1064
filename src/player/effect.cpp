/*
 * Moves a short-lived visual along an eased path from start to target, adds the scroll drift, and
 * requests removal when its time is up or it leaves the screen early.
 */
#include "player/effect.h"

#include "actor/angles.h"
#include "actor/field.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/sound.h"

Effect::Effect(int kind) : InertActor(DataPath(kEffectDefs[kind].file), kActorEffect), def(&kEffectDefs[kind]), kindNumber(kind) {}

Effect::Effect(const Effect& prototype, int kind, Vec2 from, float a, Vec2 to)
    : InertActor(prototype, kActorEffect), def(prototype.def), kindNumber(prototype.kindNumber), start(from), target(to) {
    (void)kind;  // the prototype already knows its kind
    SetMotion(def->motion, true);
    chase.SetType(UT::kEaseOutCubic);
    chase.SetDuration(def->duration);
    chase.Setup(from.x, from.y, to.x, to.y, def->duration);
    position = from;
    layer = 4;
    rotated = def->rotated;
    // A facing effect points along its path and ignores the angle passed in.
    angle = def->face ? AngleOf(to - from) : a;
    // Bubbles are only scenery: see-through, so nobody takes them for bullets.
    if (kindNumber == kEffectBubble) alpha = kBubbleAlpha;
    if (def->hasSound) RequestSe(def->sound, from.x);
    Update();
}

void Effect::Update() {
    chase.Step();
    // Summed apart from the eased path, because position is rebuilt from both on each update.
    if (State().effectsFollowScroll) drift -= State().scrollVelocity * def->scroll;
    position = chase.Current() + drift;
    Charactor::Update();
    // A duration of -1 skips both removal tests. With 30, the constructor's Update runs at age 0,
    // so the 30th one after it requests removal.
    if (def->duration != -1) {
        if (age < def->duration) {
            if (!IsOnScreen(position, size)) removeRequested = true;
        } else {
            removeRequested = true;
        }
    }
    ++age;
}
