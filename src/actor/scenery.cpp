/*
 * Holds the single Scenery that the whole program shares and moves its values frame by frame. The
 * setters only change what the channels ease towards, and StepScenery advances them and copies the
 * results to the draw queue and the game state. Clearing and the immediate vertical-scale setter
 * also write the state themselves, so readers need not wait for the next step.
 */
#include "actor/scenery.h"

#include "actor/terrain_map.h"
#include "frame/game_state.h"
#include "platform/draw_queue.h"

namespace {
Scenery scenery;

void SetSkyNow(int red, int green, int blue) {
    int rgb[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) scenery.sky[c].Setup(rgb[c], rgb[c], 0);
}
}  // namespace

Scenery& TheScenery() { return scenery; }

void InitScenery() {
    scenery.scroll.SetType(UT::kEaseIn);
    scenery.scroll.SetDuration(45);
    scenery.scroll.Setup(0.0f, 0.0f, 10.0f, 0.01f, 45);
    scenery.verticalScale.SetDuration(45);
}

void StepScenery() {
    GameState& state = State();
    for (UT::ChaseValue<int>& channel : scenery.sky) channel.Step();
    SetBackgroundColor(scenery.sky[0].Value(), scenery.sky[1].Value(), scenery.sky[2].Value());
    scenery.scroll.Step();
    state.scrollVelocity = scenery.scroll.Current();
    scenery.verticalScale.Step();
    state.verticalScale = scenery.verticalScale.Value();
    // There is no map until LoadMap has made one.
    if (state.terrainMap) state.terrainMap->UpdateMap();
}

void ClearScenery() {
    SetSkyNow(0, 0, 0);
    scenery.verticalScale.SetFromTo(0.0f, 0.0f);
    State().verticalScale = 0.0f;
}

void SetScrollTarget(Vec2 target) { scenery.scroll.SetTarget(target.x, target.y); }

void SetVerticalScaleTarget(float value) { scenery.verticalScale.SetFromTo(scenery.verticalScale.Value(), value); }

void SetVerticalScaleNow(float value) {
    scenery.verticalScale.Setup(value, value, 45);
    State().verticalScale = value;
}

void FadeBackground(int red, int green, int blue, int frames, bool immediate) {
    if (immediate) {
        SetSkyNow(red, green, blue);
        return;
    }
    int rgb[3] = {red, green, blue};
    // Starting from the current value lets a new fade take over from an unfinished one without a
    // jump in colour.
    for (int c = 0; c < 3; ++c) scenery.sky[c].Setup(scenery.sky[c].Value(), rgb[c], frames);
}
