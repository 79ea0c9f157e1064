/*
 * Checks two pieces of moving scenery by stepping them by hand: the train's wheel picture against
 * the shared scroll velocity, and the planet's appearance against progress through an area.
 */
#include <gtest/gtest.h>

#include "actor/scenery.h"
#include "frame/game_state.h"
#include "player/planet.h"
#include "player/train.h"

namespace {

TEST(Train, WheelsTurnWithTheScrollAndStayStillWithout) {
    // The expected pictures change every 5 units of total scroll and wrap after four: 19 units
    // give 3, 20 give 0 again.
    struct Case {
        float scrollX;
        int steps;
        int frame;
    } cases[] = {
        {0.0f, 37, 0},   // no scroll: the first picture, never turning
        {1.0f, 4, 0},  {1.0f, 5, 1},  {1.0f, 19, 3}, {1.0f, 20, 0},
        {10.0f, 1, 2},   // fast scroll skips pictures
        {-1.0f, 1, 3},   // backwards still picks one of the four
    };
    for (const Case& c : cases) {
        InitGameState();
        InitScenery();
        State().scrollVelocity = Vec2(c.scrollX, 0.0f);
        Train train;
        train.Reset();
        for (int i = 0; i < c.steps; ++i) train.Step();
        EXPECT_EQ(train.WheelFrame(), c.frame) << c.scrollX << " after " << c.steps;
    }
}

// With length 4, one step is exactly a quarter; eleven steps in all still leave progress at 4.
TEST(Planet, ShowsFromAQuarterOfTheArea) {
    Planet planet;
    planet.Reset();
    planet.Init(4);
    EXPECT_FALSE(planet.Showing());
    planet.Step();
    EXPECT_TRUE(planet.Showing());
    for (int i = 0; i < 10; ++i) planet.Step();
    EXPECT_EQ(planet.Progress(), 4) << "progress stops at the area's length";
}

}  // namespace
