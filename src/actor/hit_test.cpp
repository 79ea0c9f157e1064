/*
 * Finds whether two actors' circles touch and lets both react, leaving scratch untouched when they
 * don't.
 */
#include "actor/hit_test.h"

#include "actor/angles.h"

namespace {

void Describe(const Charactor& other, float angle, HitInfo& info) {
    info.kind = other.Kind();
    info.angle = angle;
    info.speedSquared = other.SpeedSquared();
    info.weight = other.HitWeight();
    info.damage = other.HitDamage();
    info.owner = other.HitOwner();
    info.serial = other.HitSerial();
    info.chain = other.ChainLevel();
    info.hurtsPlayer = other.HurtsPlayer();
    info.position = other.Position();
}

}  // namespace

bool HitTest(Charactor* a, Charactor* b, HitInfo& scratch) {
    if (!a || !b || a == b) return false;
    if (a->Kind() == kActorNone || b->Kind() == kActorNone) return false;
    Vec2 d = b->Position() - a->Position();
    int reach = a->HitRadius() + b->HitRadius();
    if (d.x * d.x + d.y * d.y > float(reach * reach)) return false;
    // d points from a to b, so the half turn gives a's push. With b directly to the right, a gets
    // 180 and b gets 360, wrapped to 0.
    Describe(*b, Wrap(AngleOf(d) + 180.0f), scratch);
    HitInfo forB;
    Describe(*a, Wrap(scratch.angle + 180.0f), forB);
    // Both descriptions are complete by now, so a's reaction cannot alter what b is told.
    a->OnHit(scratch);
    b->OnHit(forB);
    return true;
}
