// The game state's operations, the score counter and the value helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/scenery.h"
#include "actor/ut/chase_obj.h"
#include "actor/ut/chase_value.h"
#include "actor/ut/simple_value.h"
#include "battle/pause.h"
#include "battle/score_display.h"
#include "frame/game_state.h"
#include "platform/text_queue.h"

namespace {

// The tests work on the global state, so each starts from a blank one and leaves a blank one
// behind for other suites.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The blank state must come first, since assigning it later would wipe what InitGameState
        // sets up.
        State() = GameState{};
        InitGameState();
        InitScenery();
    }
    void TearDown() override { State() = GameState{}; }
};

TEST_F(GameStateTest, AFullSpawnQueueDropsRequestsAndPopGivesTheLowestSlot) {
    // Slot i holds kind i + 1, so the popped kind tells which slot it came from.
    for (int i = 0; i < kSpawnRequestCount; ++i) PushSpawnRequest(i + 1, Vec2(float(i), 0));
    PushSpawnRequest(99, Vec2());
    int kind = 0;
    Vec2 at;
    ASSERT_TRUE(PopSpawnRequest(kind, at));
    EXPECT_EQ(kind, 1);
    ASSERT_TRUE(PopSpawnRequest(kind, at));
    EXPECT_EQ(kind, 2);
    PushSpawnRequest(50, Vec2());  // takes slot 0: popped next although newest
    ASSERT_TRUE(PopSpawnRequest(kind, at));
    EXPECT_EQ(kind, 50);
    int remaining = 0;
    while (PopSpawnRequest(kind, at)) ++remaining;
    // The queue took its full count, lost two, gained kind 50 and lost it again, which leaves the
    // count less two.
    EXPECT_EQ(remaining, kSpawnRequestCount - 2);
    // Slots empty from the lowest up, so a 99 that had replaced the last request would be the last
    // kind popped.
    EXPECT_NE(kind, 99);
}

TEST_F(GameStateTest, ABattleStartsWithAnEmptySpawnQueueAndTheItemLadderAtTheBottom) {
    PushSpawnRequest(7, Vec2(100.0f, 100.0f));
    // Both the queue and the level are made dirty first, so the checks show that BattleReset
    // clears them.
    RaiseBonusLevel(5);
    BattleReset();
    int kind = 0;
    Vec2 at;
    EXPECT_FALSE(PopSpawnRequest(kind, at)) << "an enemy queued in the last game comes into this one";
    EXPECT_EQ(State().bonusLevel, 0);
}

TEST_F(GameStateTest, TopScoresTakeEqualScoresBelowAndDropTheTenth) {
    // The table runs from 1000000 down to 100000 in steps of 100000, which puts 600000 at index 4.
    for (int i = 0; i < 10; ++i) State().topScores[i] = 1000000 - 100000 * i;
    State().playerCount = 2;
    State().scores[0] = 600000;  // equal to the fifth: goes sixth
    State().scores[1] = 50;      // below the tenth: not recorded
    RecordTopScores();
    EXPECT_EQ(State().topScores[4], 600000u);
    EXPECT_EQ(State().topScores[5], 600000u);
    // The new 600000 goes in at index 5 and moves 500000 to 200000 down one place, so 200000 is
    // now last and 100000 has dropped out.
    EXPECT_EQ(State().topScores[9], 200000u);
    State().scores[1] = 2000000;  // the second player can push the first down
    RecordTopScores();
    EXPECT_EQ(State().topScores[0], 2000000u);
}

TEST_F(GameStateTest, TalliesQuotasAndTheFurthestPoint) {
    State().groupQuota[3] = 1;
    CountKill(0, 3);
    // The quota is already 0 here: the tally still rises to 2, but the quota does not go below
    // zero.
    CountKill(0, 3);
    CountKill(kNoPlayer, -1);  // nobody's kill counts for nobody
    EXPECT_EQ(State().kills[0], 2);
    EXPECT_EQ(State().groupQuota[3], 0);
    EXPECT_TRUE(GroupCleared(3));
    EXPECT_FALSE(GroupCleared(-1));
    RaiseBonusLevel(3);
    // Raising to a lower level has no effect: the level stays 3, so the next one is 4.
    RaiseBonusLevel(1);
    EXPECT_EQ(NextBonusLevel(), 4);
    RaiseFurthest(0, 2);
    EXPECT_EQ(State().furthestReached, 3u);
    // The stored value is one more than the second argument, so 14 gives 15, and the later 1
    // cannot bring it back down.
    RaiseFurthest(0, 14);
    RaiseFurthest(0, 1);
    EXPECT_EQ(State().furthestReached, 15u);
}

TEST_F(GameStateTest, BackgroundFadeMovesLinearlyOrAtOnce) {
    FadeBackground(100, 0, 50, 10, false);
    // Five of ten steps is half the way: 100 gives 50 and 50 gives 25.
    for (int i = 0; i < 5; ++i) StepScenery();
    EXPECT_EQ(TheScenery().sky[0].Value(), 50);
    EXPECT_EQ(TheScenery().sky[2].Value(), 25);
    // With the last argument true the colour is there without a step.
    FadeBackground(0, 0, 0, 0, true);
    EXPECT_EQ(TheScenery().sky[0].Value(), 0);
}

TEST_F(GameStateTest, APauseLeftBehindIsLiftedByTheLogicAndTheOverlayOnlyDraws) {
    State().mainProcType = kProcBattle;
    State().paused = true;
    // The count below must cover only what the overlay queues, so older text is removed first.
    ClearTextQueue();
    SettlePause();
    EXPECT_TRUE(State().paused);  // a battle keeps its pause
    DrawPauseOverlay();
    EXPECT_TRUE(State().paused);
    EXPECT_EQ(TextQueueCount(), 2);
    EXPECT_STREQ(QueuedText(0).text, "Pause");
    ClearTextQueue();

    State().mainProcType = kProcTitle;
    // The scene type is no longer a battle, yet drawing must leave the pause set; only SettlePause
    // lifts it.
    DrawPauseOverlay();
    EXPECT_TRUE(State().paused);  // drawing changes nothing
    SettlePause();
    EXPECT_FALSE(State().paused);
    ClearTextQueue();
}

TEST(ScoreDisplayTest, ShowsTheCounterRoundedDownToTens) {
    ScoreDisplay display;
    display.Reset(12345);
    EXPECT_EQ(display.ShownValue(), 12340);
    display.Reset(9990);
    ClearTextQueue();
    display.Draw();
    ASSERT_EQ(TextQueueCount(), 1);
    EXPECT_STREQ(QueuedText(0).text, "9990");
    // Digits are split into fours from the right, each group queued as its own text: 1, 2345,
    // 6780. The first and last groups differ in colour.
    display.Reset(123456780);
    ClearTextQueue();
    display.Draw();
    ASSERT_EQ(TextQueueCount(), 3);
    EXPECT_STREQ(QueuedText(0).text, "1");
    EXPECT_STREQ(QueuedText(1).text, "2345");
    EXPECT_STREQ(QueuedText(2).text, "6780");
    EXPECT_EQ(QueuedText(0).color, ColorOf(12));
    EXPECT_EQ(QueuedText(2).color, ColorOf(10));
    ClearTextQueue();
}

TEST(UtValues, SimpleValueClampsOrWraps) {
    struct Case {
        bool wrap;
        int set;
        int expected;
    } cases[] = {{true, 5, 0}, {true, -1, 4}, {true, 11, 1}, {false, 7, 4}, {false, -3, 0}, {false, 2, 2}};
    for (const Case& c : cases) {
        UT::SimpleValue v;
        // The range 0 to 4 holds five values, so wrapping works modulo 5: 5 gives 0, -1 gives 4
        // and 11 gives 1. Clamping stops at the nearer end instead.
        v.Setup(0, 4, c.wrap);
        v.Set(c.set);
        EXPECT_EQ(v.Get(), c.expected) << c.set << (c.wrap ? " wrap" : " clamp");
    }
}

TEST(UtValues, ChasersFollowTheirCurves) {
    UT::ChaseValue<int> linear(UT::kEaseLinear, 0, 10, 3);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        // The value is read before each step, so the list starts with the start value. Thirds of
        // 10 are cut to whole numbers: 3.33 gives 3 and 6.67 gives 6.
        seen.push_back(linear.Value());
        linear.Step();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 6, 10}));
    UT::ChaseValue<int> none(UT::kEaseOutCubic, 5, 50, 0);
    EXPECT_EQ(none.Value(), 50);  // duration 0: there at once
    linear.SetTo(20);             // starts over from step 0
    // The chase begins again at its original start of 0, not at the 10 it had reached.
    EXPECT_EQ(linear.Value(), 0);
    UT::ChaseValue<float> swing(UT::kEaseSwing, 0.0f, 10.0f);
    swing.SetDuration(4);
    swing.Step();
    // One step of four gives the full 10. After three steps the value is as far on the other side
    // of the start, and that side is not clamped.
    EXPECT_FLOAT_EQ(swing.Value(), 10.0f);  // the top of the swing
    swing.Step();
    swing.Step();
    EXPECT_FLOAT_EQ(swing.Value(), -10.0f);  // only the far side of `to` is clamped
    UT::ChaseValue<int> in(UT::kEaseIn, 0, 100, 10);
    for (int i = 0; i < 5; ++i) in.Step();
    // Half the duration gives a quarter of the way, as the curve is quadratic: 100 * 0.5 * 0.5 =
    // 25.
    EXPECT_EQ(in.Value(), 25);
}

TEST(UtValues, ChaseObjRetargetsFromWhereItIs) {
    UT::ChaseObj point;
    point.SetType(UT::kEaseLinear);
    point.SetDuration(4);
    point.Setup(0, 0, 8, 4, 4);
    point.Step();
    point.Step();
    EXPECT_EQ(point.Current(), Vec2(4, 2));
    // A new target keeps the current point as the new start, so nothing jumps.
    point.SetTarget(0, 0);
    EXPECT_EQ(point.Current(), Vec2(4, 2));
    point.Step();
    // The full duration of 4 starts again, so one step covers a quarter of the way from (4, 2) to
    // (0, 0). With only the two steps left over it would be (2, 1).
    EXPECT_EQ(point.Current(), Vec2(3, 1.5f));
}

}  // namespace
