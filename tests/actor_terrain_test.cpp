/*
 * Pins down the pixel arithmetic of the play field and of the tile map that drops into it. The
 * field tests pass boxes as centre and size and check the correction handed back. The map tests
 * set a layout and call UpdateMap until the tiles of interest have arrived, because tiles become
 * solid one by one as the clock runs. Arrived does that waiting for tests that need the finished
 * map; the last test goes through LoadMap and StepScenery and so uses the shared game state.
 */
#include <gtest/gtest.h>

#include "actor/field.h"
#include "actor/scenery.h"
#include "actor/terrain_map.h"
#include "frame/game_state.h"
#include "platform/draw_queue.h"

namespace {

struct FieldCase {
    const char* name;
    Vec2 pos;
    bool pushed;
    Vec2 push;
};

TEST(Field, PushIntoFieldByOnePixelAtEachEdge) {
    const Vec2 size(10.0f, 10.0f);  // halves 5; the last pixel is centre + 4
    // The lower edge of the field is y 520 and the right edge x 800. A centre at y 517 has its
    // last pixel at 521 and is pushed up by 1. In the corner case the left side is at -10 - 5 =
    // -15 and the bottom at 530 + 4 = 534, which gives a push of 15 and -14.
    const FieldCase cases[] = {
        {"resting exactly on the ground", {400.0f, 516.0f}, false, {}},
        {"one pixel into the ground", {400.0f, 517.0f}, true, {0.0f, -1.0f}},
        {"touching the right edge", {796.0f, 100.0f}, false, {}},
        {"one pixel past the right edge", {797.0f, 100.0f}, true, {-1.0f, 0.0f}},
        {"touching the left edge", {5.0f, 100.0f}, false, {}},
        {"one pixel past the left edge", {4.0f, 100.0f}, true, {1.0f, 0.0f}},
        {"one pixel above the top", {100.0f, 4.0f}, true, {0.0f, 1.0f}},
        {"corner: both axes", {-10.0f, 530.0f}, true, {15.0f, -14.0f}},
    };
    for (const FieldCase& c : cases) {
        // Starts at a value no case expects, so a call that returns false must still write the
        // push to pass.
        Vec2 push(99.0f, 99.0f);
        EXPECT_EQ(PushIntoField(c.pos, size, push), c.pushed) << c.name;
        EXPECT_EQ(push, c.push) << c.name;
    }
}

// A box beyond an edge but already moving back is left alone, otherwise it would be turned round
// again. At x 802 the last pixel is 806, six past the edge, so the push is -12.
TEST(Field, ReflectOnlyTowardsTheEdgeMovedTo) {
    const Vec2 size(10.0f, 10.0f);
    Vec2 push;
    EXPECT_TRUE(ReflectInField({400.0f, 520.0f}, size, {1.0f, 3.0f}, push));
    EXPECT_EQ(push, Vec2(0.0f, -8.0f));  // twice the 4-pixel overshoot
    EXPECT_FALSE(ReflectInField({400.0f, 520.0f}, size, {1.0f, -3.0f}, push));
    EXPECT_TRUE(ReflectInField({802.0f, 100.0f}, size, {2.0f, 0.0f}, push));
    EXPECT_EQ(push, Vec2(-12.0f, 0.0f));
    EXPECT_FALSE(ReflectInField({802.0f, 100.0f}, size, {-2.0f, 0.0f}, push));
    EXPECT_TRUE(ReflectInField({100.0f, 2.0f}, size, {0.0f, -1.0f}, push));
    EXPECT_EQ(push, Vec2(0.0f, 6.0f));
    EXPECT_FALSE(ReflectInFieldOpenTop({100.0f, 2.0f}, size, {0.0f, -1.0f}, push));
    // The box is also above the top and moving up, yet only the left edge answers: it is 6 pixels
    // out, so the push is 12 in x and 0 in y.
    EXPECT_TRUE(ReflectInFieldOpenTop({-1.0f, 2.0f}, size, {-1.0f, -1.0f}, push));
    EXPECT_EQ(push, Vec2(12.0f, 0.0f));
}

// The limits 800 and 600 still count as on screen. At y 605 the first pixel row is 600, while at y
// -5 the last one is -1.
TEST(Field, OnScreenUntilWhollyOff) {
    const Vec2 size(10.0f, 10.0f);
    EXPECT_TRUE(IsOnScreen({-4.0f, 300.0f}, size));   // last pixel column at x = 0
    EXPECT_FALSE(IsOnScreen({-5.0f, 300.0f}, size));
    EXPECT_TRUE(IsOnScreen({805.0f, 300.0f}, size));  // first column at 800
    EXPECT_FALSE(IsOnScreen({805.5f, 300.0f}, size));
    EXPECT_TRUE(IsOnScreen({400.0f, 605.0f}, size));
    EXPECT_FALSE(IsOnScreen({400.0f, -5.0f}, size));
}

// A map whose layout has fully arrived.
TerrainMap Arrived(int layout) {
    TerrainMap map;
    map.SetLayout(layout);
    // The clock gains 2 per call, so this many calls take it past the arrival time 306 of the
    // first tile drawn in layout 0.
    for (int i = 0; i < 300; ++i) map.UpdateMap();
    return map;
}

struct Ground {
    const char* name;
    int layout;
    Vec2 pos;
    Vec2 size;
    int top;
};

// The row looked at is the one beneath the row holding the box's last pixel, and 600 means nothing
// solid was found there. A centre at 376 with height 16 ends at pixel 383 in row 11, so row 12
// answers with 384. A centre at 400 ends at 407 in row 12, so row 13 answers with 416, although
// the box does not touch it yet.
TEST(TerrainMap, GroundBelowLooksOnlyAtTheRowUnderTheBox) {
    const Ground cases[] = {
        // Layout 0, row 12: columns 0..11 and 14..19 are platform tops (y 384).
        {"narrow box within one column", 0, {48.0f, 376.0f}, {16.0f, 16.0f}, 384},
        {"only its last pixel column over a platform", 0, {433.0f, 376.0f}, {32.0f, 16.0f}, 384},
        {"one pixel short of it", 0, {432.0f, 376.0f}, {32.0f, 16.0f}, 600},
        {"over the gap", 0, {400.0f, 376.0f}, {16.0f, 16.0f}, 600},
        {"a row too high", 0, {48.0f, 340.0f}, {16.0f, 16.0f}, 600},
        {"walls and decoration are not solid", 0, {8.0f, 440.0f}, {8.0f, 16.0f}, 600},
        // Layout 2, row 13: column 24 is a platform top (y 416).
        {"the last grid column", 2, {799.0f, 400.0f}, {2.0f, 16.0f}, 416},
        {"past the grid (column 25) is empty", 2, {801.0f, 400.0f}, {2.0f, 16.0f}, 600},
        {"below the grid", 2, {100.0f, 700.0f}, {16.0f, 16.0f}, 600},
    };
    for (const Ground& c : cases) {
        TerrainMap map = Arrived(c.layout);
        EXPECT_EQ(map.GroundBelow(c.pos, c.size), c.top) << c.name;
    }
}

struct Landing {
    const char* name;
    float oldY, newY;
    bool landed;
};

TEST(TerrainMap, PlatformsStopOnlyWhatComesFromAbove) {
    const TerrainMap map = Arrived(0);
    const Vec2 size(16.0f, 16.0f);  // rests on row 12 (y 384) with its centre at 376
    // Landing needs a start no lower than the resting centre 376 and an end within one pixel of it
    // or beyond. That is why 375 lands and 374 does not, and why a start at 377 falls through.
    const Landing cases[] = {
        {"falling onto it", 370.0f, 380.0f, true},
        {"resting on it", 376.0f, 376.0f, true},
        {"one pixel short", 360.0f, 374.0f, false},
        {"within one pixel", 360.0f, 375.0f, true},
        {"moving up through it", 390.0f, 370.0f, false},
        {"starting inside it", 377.0f, 380.0f, false},
    };
    for (const Landing& c : cases) {
        // The height is checked only after a landing; the start value cannot be mistaken for 376.
        float y = -1.0f;
        EXPECT_EQ(map.PlatformLanding({48.0f, c.oldY}, {48.0f, c.newY}, size, y), c.landed) << c.name;
        if (c.landed) {
            EXPECT_FLOAT_EQ(y, 376.0f) << c.name;
        }
    }
}

TEST(TerrainMap, BottomRowArrivesOnceTheClockPasses125) {
    TerrainMap map;
    map.SetLayout(1);  // row 15 column 1 is a platform top; column 0 is empty
    // The box spans x 40 to 55, which is column 1 alone, so the arrival of the empty column 0 must
    // not change the answer.
    const Vec2 pos(48.0f, 472.0f), size(16.0f, 16.0f);
    // Each call checks arrivals before the clock moves on: call 63 checks at 124 and leaves the
    // clock at 126.
    for (int i = 0; i < 63; ++i) map.UpdateMap();
    EXPECT_FALSE(map.Placed(15, 0));
    EXPECT_EQ(map.GroundBelow(pos, size), 600);
    map.UpdateMap();  // checked with the clock at 126
    EXPECT_TRUE(map.Placed(15, 0));
    EXPECT_FALSE(map.Placed(15, 1));
    EXPECT_FALSE(map.Placed(14, 0));
    EXPECT_EQ(map.GroundBelow(pos, size), 600);
    // This call checks at 128, which is late enough for column 1, and leaves the clock at 130.
    map.UpdateMap();
    EXPECT_TRUE(map.Placed(15, 1));
    EXPECT_EQ(map.GroundBelow(pos, size), 480);
    EXPECT_EQ(map.Counter(), 130);
}

TEST(TerrainMap, ClearMapLeavesNothingSolid) {
    TerrainMap map = Arrived(4);
    map.ClearMap();
    EXPECT_EQ(map.MapState(), TerrainMap::kLeaving);
    for (int i = 0; i < 100; ++i) map.UpdateMap();
    EXPECT_EQ(map.Counter(), 120);
    // Each row is probed from directly above with boxes half a column wide. For row 12 the centre
    // is 12 * 32 - 8 = 376, which puts the last pixel just over the tiles.
    for (int row = 0; row < kMapRows; ++row)
        for (float x = 8.0f; x < 800.0f; x += 16.0f)
            ASSERT_EQ(map.GroundBelow({x, row * 32.0f - 8.0f}, {16.0f, 16.0f}), 600) << row << " " << x;
    map.SetLayout(9);  // no such layout: an empty map
    for (int i = 0; i < 300; ++i) map.UpdateMap();
    EXPECT_EQ(map.GroundBelow({48.0f, 376.0f}, {16.0f, 16.0f}), 600);
}

TEST(TerrainMap, DrawsPlacedTilesInPlaceAndArrivingOnesFromAbove) {
    // The draw queue is shared by the whole process, so earlier requests would otherwise come
    // first.
    ClearDrawQueues();
    TerrainMap map;
    map.SetLayout(0);
    map.DrawMap();
    // Row 8 column 6 is the first tile: arrival time 306, clock 0.
    ASSERT_GT(DrawQueueCount(), 0);
    const DrawRequest& first = QueuedDraw(0);
    EXPECT_TRUE(first.rotated);
    // An arriving tile is placed by its centre, here (208, -328), which is 600 above its final
    // centre at y 272. Once placed it is drawn unrotated by its top left corner, (192, 256).
    EXPECT_FLOAT_EQ(first.x, 32.0f * 6 + 16);
    EXPECT_FLOAT_EQ(first.y, 32.0f * 8 - 600 + 16);
    EXPECT_FLOAT_EQ(first.angle, 160.0f);
    EXPECT_EQ(first.layer, 2);
    // Taken before the queue is cleared, to show that arriving and placed maps draw the same
    // number of tiles.
    int tiles = DrawQueueCount();

    map = Arrived(0);
    ClearDrawQueues();
    map.DrawMap();
    ASSERT_EQ(DrawQueueCount(), tiles);
    EXPECT_FALSE(QueuedDraw(0).rotated);
    EXPECT_FLOAT_EQ(QueuedDraw(0).x, 192.0f);
    EXPECT_FLOAT_EQ(QueuedDraw(0).y, 256.0f);
}

TEST(TerrainMap, LoadMapMakesTheMapOnceAndTheFrameStepsIt) {
    LoadMap(1);
    TerrainMap* map = State().terrainMap;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->LayoutNumber(), 1);
    StepScenery();
    EXPECT_EQ(map->Counter(), 2);
    // A second load reuses the same object, so pointers to the map stay valid, and it sets the
    // clock back to 0 for the new layout.
    LoadMap(3);
    EXPECT_EQ(State().terrainMap, map);
    EXPECT_EQ(map->LayoutNumber(), 3);
    EXPECT_EQ(map->Counter(), 0);
}

}  // namespace
