#include "player/bgobj.h"

#include "actor/field.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"

BGObj::BGObj(int kind) : InertActor(DataPath(kBGObjDefs[kind].file), kActorBGObj), def(&kBGObjDefs[kind]), kindNumber(kind) {}

BGObj::BGObj(const BGObj& prototype, int kind, Vec2 at)
    : InertActor(prototype, kActorBGObj), def(prototype.def), kindNumber(prototype.kindNumber) {
    (void)kind;  // the prototype already knows its kind
    SetMotion(kindNumber, true);
    position = at;
    layer = def->layer;
    velocity = def->velocity;
    Update();
}

void BGObj::Update() {
    position += velocity - State().scrollVelocity * def->scroll;
    if (def->mode == kBGObjStrip) {
        int x = int(position.x);
        int w = int(size.x);
        int h = w / 2;
        if (x <= h)
            position.x += float(w);
        else if (x >= 800 - h)
            position.x -= float(w);
    }
    Charactor::Update();
    if (!IsOnScreen(position, size)) removeRequested = true;
    ++age;
}

void BGObj::Draw() {
    if (kindNumber == kCometKind) {
        // Comets are scenery: faint, and shown in the upper part of the sky
        // (their own height scaled), never among the players and the bullets.
        const Vec2 kept = position;
        const int keptAlpha = alpha;
        position.y *= kCometSkyShare;
        alpha = kCometAlpha;
        Charactor::Draw();
        position = kept;
        alpha = keptAlpha;
        return;
    }
    if (def->mode == kBGObjSingle || def->mode == kBGObjSpawned) {
        Charactor::Draw();
        return;
    }
    if (def->mode != kBGObjStrip) return;
    int w = int(size.x);
    // A strip without a picture has no width to step by.
    if (w <= 0) return;
    const Vec2 kept = position;
    const int h = w / 2;
    float x0 = position.x;
    while (x0 >= float(h)) x0 -= float(w);
    float e = x0;
    while (800.0f >= e) e += float(w);
    for (float x = x0; x <= e; x += float(w)) {
        position = Vec2(x, kept.y);
        Charactor::Draw();
    }
    position = kept;
}
