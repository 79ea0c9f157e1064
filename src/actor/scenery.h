#pragma once
#include "actor/ut/chase_obj.h"
#include "actor/ut/chase_value.h"
#include "platform/vec2.h"

// What the stage script animates for everything on the field: the scroll, the
// vertical scale (how hard things fall) and the sky colour, each easing to what
// it was last asked for. StepScenery publishes the scroll and the vertical
// scale to the game state, where the actors read them.
struct Scenery {
    UT::ChaseObj scroll;
    UT::ChaseValue<float> verticalScale{UT::kEaseIn, 0.0f, 0.0f};
    UT::ChaseValue<int> sky[3] = {UT::ChaseValue<int>(UT::kEaseLinear, 0, 0, 100),
                                  UT::ChaseValue<int>(UT::kEaseLinear, 0, 0, 100),
                                  UT::ChaseValue<int>(UT::kEaseLinear, 0, 0, 100)};
};

Scenery& TheScenery();

// Start-up: the scroll's curve and both durations.
void InitScenery();
// Once per running frame: the sky (and the background colour), the scroll, the
// vertical scale, then the terrain map.
void StepScenery();
// A battle starts from a black sky and no vertical scale.
void ClearScenery();

void SetScrollTarget(Vec2 target);
void SetVerticalScaleTarget(float value);
// The vertical scale at once (the viewer, which plays without a stage).
void SetVerticalScaleNow(float value);
void FadeBackground(int red, int green, int blue, int frames, bool immediate);
