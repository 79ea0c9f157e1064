/*
 * Gives a dropped bonus its flight, its countdown and its collection. The constructor tosses the
 * copy towards its player; Update then applies gravity, bounces it off field and ground, blinks it
 * and requests removal once its lifetime is reached. OnHit lets a shot knock it away and reset its
 * age, and lets a touching player take the score.
 */
#include "player/item.h"

#include <cmath>

#include "actor/angles.h"
#include "actor/field.h"
#include "actor/terrain_map.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "player/effect_proc.h"

namespace {
constexpr float kMaxFallSpeed = 5.0f;
constexpr float kMinHop = 3.0f;  // an item never comes to rest
}  // namespace

// The kind indexes the table unchecked, so it must be 0..9.
Item::Item(int kind) : Charactor(DataPath(kItemDefs[kind].file), kActorItem), def(&kItemDefs[kind]), kindNumber(kind) {}

Item::Item(const Item& prototype, int kind, int forPlayer, Vec2 at)
    : Charactor(prototype, kActorItem),
      def(prototype.def),
      kindNumber(prototype.kindNumber),
      target(forPlayer),
      lastOwner(forPlayer) {
    (void)kind;  // the prototype already knows its kind
    SetMotion(kindNumber, true);
    position = at;
    layer = 8;
    friction = Vec2(0.005f, 0.0f);
    // Tossed towards its player; "nobody" has no position to aim at.
    Vec2 d = IsPlayer(target) ? State().playerPosition[target] - at : Vec2();
    // Aims to cover the gap in 45 frames, at 3 pixels a frame at most: a player 90 pixels away
    // gives 2, one 450 away gives 3 instead of 10.
    float vx = d.x / 45.0f;
    if (vx > 3.0f) vx = 3.0f;
    if (vx < -3.0f) vx = -3.0f;
    float vy = float(Rand(20)) * 0.1f - 3.0f;
    velocity = Vec2(vx, vy);
    bounce = 0.75f;
}

// Reverses the vertical speed. Above 3 it keeps three quarters, so falling at 5 leaves at -3.75;
// at 3 or less it becomes exactly 3 the other way. A speed of 0 stays 0.
void Item::Bounce() {
    if (std::fabs(velocity.y) > kMinHop)
        velocity.y = -velocity.y * bounce;
    else if (velocity.y > 0.0f)
        velocity.y = -kMinHop;
    else if (velocity.y < 0.0f)
        velocity.y = kMinHop;
}

void Item::Update() {
    Charactor::Update();
    accel.y = State().verticalScale * 0.25f;
    velocity += accel;
    velocity.x -= velocity.x * friction.x;
    if (velocity.y > kMaxFallSpeed) velocity.y = kMaxFallSpeed;
    if (velocity.y < -kMaxFallSpeed) velocity.y = -kMaxFallSpeed;

    const Vec2 old = position;
    Vec2 next = position + velocity;
    Vec2 push;
    if (ReflectInFieldOpenTop(next, size, velocity, push)) {
        if (push.x != 0.0f) velocity.x = -velocity.x;
        if (push.y != 0.0f) Bounce();
        next += push;
    }
    const TerrainMap* map = State().terrainMap;
    int ground = map ? map->GroundBelow(old, size) : int(kScreenHeight);
    float rest = float(ground - int(size.y) / 2);
    // rest is the centre height at which the item's foot meets the ground. Only a step that starts
    // at or above it and ends no more than a pixel short of it bounces.
    if (old.y <= rest && rest <= next.y + 1.0f) {
        Bounce();
        next.y = rest + (next.y - old.y);
    }
    position = next;

    // Blinks through the second half of its life, faster towards the end.
    const int life = def->lifetime;
    // For a lifetime of 600 the item hides one frame in 20 after age 300, one in 10 after 450 and
    // one in 4 after 525.
    if (age > life / 2) {
        int interval = 20;
        if (age > life - life / 8)
            interval = 4;
        else if (age > life - life / 4)
            interval = 10;
        SetVisible(age % interval != 0);
    }
    ++age;
    if (age >= life) removeRequested = true;
}

void Item::OnHit(const HitInfo& info) {
    if (info.kind == kActorShot) {
        // One push per shot: the same shot touching again does nothing.
        if (info.owner == lastOwner && info.serial == lastSerial) return;
        ++hitCount;
        lastOwner = info.owner;
        lastSerial = info.serial;
        velocity = Direction(info.angle) * float(info.weight + 5);
        // The age is set from the hit count, not added to, so a sixth shot ends a 600-frame item
        // at its next Update.
        age = hitCount * 100;  // every new shot brings its end nearer
        return;
    }
    if (info.kind != kActorPlayer) return;
    RequestSe(kindNumber == kTopItemLevel ? kSeGetItem2 : kSeGetItem, position.x);
    // The score goes to whoever touches the item, who need not be its target.
    AddScore(info.owner, def->score);
    removeRequested = true;
    RaiseBonusLevel(kindNumber < 8 ? kindNumber : 8);
    SpawnEffect(kEffectItemLabel + kindNumber, position, 0.0f, position - Vec2(0.0f, 50.0f));
    SpawnEffect(kEffectItemPickUp, position, 0.0f, position);
}
