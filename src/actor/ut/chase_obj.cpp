/*
 * Runs two scalar chasers in lockstep, one per axis, and keeps both end points here so that
 * Restart can hand them out again.
 */
#include "actor/ut/chase_obj.h"

namespace UT {

void ChaseObj::Setup(float fromX, float fromY, float toX, float toY, int steps) {
    from = Vec2(fromX, fromY);
    to = Vec2(toX, toY);
    duration = steps;
    Restart();
}

void ChaseObj::SetType(int k) {
    type = k;
    x.SetType(k);
    y.SetType(k);
    Restart();
}

void ChaseObj::SetDuration(int n) {
    duration = n;
    x.SetDuration(n);
    y.SetDuration(n);
    Restart();
}

void ChaseObj::SetTarget(float tx, float ty) {
    // Taken before Restart rewinds the chasers, so the new path begins where the point stands now.
    from = Current();
    to = Vec2(tx, ty);
    Restart();
}

void ChaseObj::Restart() {
    x.SetFromTo(from.x, to.x);
    y.SetFromTo(from.y, to.y);
    count = 0;
}

void ChaseObj::Step() {
    x.Step();
    y.Step();
    ++count;
}

Vec2 ChaseObj::Current() { return Vec2(x.Value(), y.Value()); }

}  // namespace UT
