#pragma once
#include "actor/ut/chase_value.h"
#include "platform/vec2.h"

namespace UT {

// A 2D point chased by two float chasers (the scroll velocity, the aiming guide).
class ChaseObj {
public:
    virtual ~ChaseObj() = default;

    void Setup(float fromX, float fromY, float toX, float toY, int steps);
    void SetType(int k);
    void SetDuration(int n);
    void SetTarget(float tx, float ty);  // from the current point
    void Restart();
    void Step();
    Vec2 Current();
    Vec2 From() const { return from; }
    Vec2 Target() const { return to; }
    int Count() const { return count; }

private:
    ChaseValue<float> x;
    ChaseValue<float> y;
    Vec2 from;
    Vec2 to;
    int duration = 0;
    int type = kEaseLinear;
    int count = 0;
};

}  // namespace UT
