#pragma once
#include "actor/charactor.h"

// Tests two actors' circles and, when they touch (equal distance counts), tells
// each about the other through OnHit, a first. No hit for a missing actor, an
// actor against itself or an actor of kind 0. scratch receives what a learned.
bool HitTest(Charactor* a, Charactor* b, HitInfo& scratch);
