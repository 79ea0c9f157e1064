/*
 * Moves and draws a player's aim marker. The owner sets the anchor and the target offset, Update
 * eases the offset and places the marker, and Draw shows one picture, five dots or nothing,
 * depending on the style in the character's row.
 */
#include "player/guide.h"

#include "actor/angles.h"
#include "actor/field.h"
#include "platform/data_paths.h"

namespace {
constexpr int kGuideMotion = 2;
constexpr int kGuideLayer = 7;
constexpr int kDots = 5;
constexpr float kDotSpacing = 50.0f;

// A number outside 0..2 falls back to the first row.
const GuideDef& RowOf(int character) { return kGuideDefs[character >= 0 && character < 3 ? character : 0]; }
}  // namespace

const GuideDef kGuideDefs[3] = {
    {0, 3, 3, "bin/Gid_Boy.bin"},
    {1, 1, 0, "bin/Gid_Girl.bin"},
    {2, 1, 0, "bin/Gid_Girl.bin"},
};

Guide::Guide(int character) : InertActor(DataPath(RowOf(character).motionFile), kActorGuide), def(&RowOf(character)), style(def->row) {
    // ChaseObj::Setup keeps the duration to itself; the two chasers need it
    // too, or the Boy's marker snaps to its target instead of gliding.
    chase.SetDuration(def->chaseDuration);
    chase.Setup(0.0f, 0.0f, 0.0f, 0.0f, def->chaseDuration);
    chase.SetType(UT::kEaseOutCubic);
    SetMotion(kGuideMotion, true);
    layer = kGuideLayer;
    counter = 0;
    Update();
}

void Guide::SetTarget(Vec2 offset) { chase.SetTarget(offset.x, offset.y); }

Vec2 Guide::CurrentPosition() { return anchor + chase.Current(); }

void Guide::Update() {
    chase.Step();
    position = anchor + chase.Current();
    Charactor::Update();
    ++counter;
}

void Guide::Draw() {
    if (style == kMarker) {
        Charactor::Draw();
        return;
    }
    if (style != kDottedLine) return;
    // Charactor::Draw works from position, so each dot borrows it in turn and the real value is
    // put back at the end.
    Vec2 kept = position;
    // The dots creep outwards in six steps a second.
    float phase = float((counter % 60) / 10) * (kDotSpacing / 6.0f);
    Vec2 d = Direction(angle);
    for (int i = 0; i < kDots; ++i) {
        // The first dot starts 50 pixels out and creeps about 42 further before the phase returns
        // to 0, where the next step would have reached the second dot's place.
        Vec2 p = anchor + d * (float(i + 1) * kDotSpacing + phase);
        Vec2 push;
        if (ReflectInField(p, Vec2(20.0f, 20.0f), d, push)) p += push;
        position = p;
        Charactor::Draw();
    }
    position = kept;
}
