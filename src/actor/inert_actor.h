#pragma once
// An actor that takes part in no hit test: effects, background objects,
// guides (and the tests' stand-ins). Every hit query answers 0.
#include "actor/charactor.h"

class InertActor : public Charactor {
public:
    using Charactor::Charactor;
    void OnHit(const HitInfo&) override {}
    int HitRadius() const override { return 0; }
    float SpeedSquared() const override { return 0.0f; }
    int HitWeight() const override { return 0; }
    int HitDamage() const override { return 0; }
    int HitOwner() const override { return 0; }
    int ChainLevel() const override { return 0; }
};
