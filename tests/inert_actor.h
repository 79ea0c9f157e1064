#pragma once
// The stand-in the actor tests build on: it takes part in no hit.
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
