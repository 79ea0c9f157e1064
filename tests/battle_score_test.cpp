#include <gtest/gtest.h>

#include <string>

#include "actor/scenery.h"
#include "battle/life.h"
#include "battle/rest.h"
#include "battle/score_display.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/image_registry.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "player/character_def.h"
#include "video_support.h"

namespace {

int ExtendSounds() {
    int n = 0;
    for (int i = 0; i < SeRequestCount(); ++i) n += SeRequestAt(i) == 33;
    return n;
}

class ScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGameState();
        InitScoreDisplays();
        InitScenery();
        for (int p = 0; p < kPlayerSlots; ++p) SetScore(p, 0);
        ClearSeRequests();
    }
};

TEST_F(ScoreTest, ExtendsGiveOneLifePerAddition) {
    struct Case {
        int before;
        int points;
        int after;
        int lives;  // gained
    };
    const Case cases[] = {
        {0, 150000, 150000, 0},
        {199999, 1, 200000, 1},         // reaching a threshold exactly counts
        {200000, 100000, 300000, 0},    // starting on one does not
        {150000, 400000, 550000, 1},    // 200000 and 500000 at once: still one
        {550000, 500000, 1050000, 1},   // the next threshold gives the next life
        {0, 20000000, 20000000, 1},     // all thirteen at once
        {9999999, 1, 10000000, 1},      // the last threshold
        {10000000, 5000000, 15000000, 0},
        {999999000, 5000, 999999999, 0},  // capped
        {999999999, 1, 999999999, 0},
    };
    for (const Case& c : cases) {
        SetScore(0, c.before);
        LifeOf(0).Reset(0);
        ClearSeRequests();
        AddScore(0, c.points);
        EXPECT_EQ(State().scores[0], c.after) << c.before << " + " << c.points;
        EXPECT_EQ(LifeOf(0).Lives(), 3 + c.lives) << c.before << " + " << c.points;
        EXPECT_EQ(ExtendSounds(), c.lives) << c.before << " + " << c.points;
    }
}

// The counter follows every change of the score: points added (even none)
// restart its roll from where it stands; the title's reset shows 0 at once.
TEST_F(ScoreTest, TheCounterRollsOnPointsAndJumpsOnAReset) {
    AddScore(0, 10000);
    for (int i = 0; i < 20; ++i) ScoreDisplayOf(0).Step();
    const int midway = ScoreDisplayOf(0).shown.Value();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 10000);
    AddScore(0, 0);
    EXPECT_EQ(ScoreDisplayOf(0).shown.Value(), midway);
    EXPECT_EQ(ScoreDisplayOf(0).shown.Steps(), 0) << "no points still restart the roll";
    ResetForTitle();
    EXPECT_EQ(State().scores[0], 0);
    EXPECT_EQ(ScoreDisplayOf(0).shown.Value(), 0);
    EXPECT_EQ(ScoreDisplayOf(0).ShownValue(), 0);
}

TEST_F(ScoreTest, CounterEasesToTheNewScore) {
    AddScore(1, 12345);
    EXPECT_EQ(ScoreDisplayOf(1).shown.Value(), 0);
    for (int i = 0; i < 55; ++i) ScoreDisplayOf(1).Step();
    EXPECT_EQ(ScoreDisplayOf(1).ShownValue(), 12340);
    EXPECT_EQ(State().scores[0], 0);
}

TEST_F(ScoreTest, NinthLifeIsTheLastButTheSoundStillPlays) {
    LifeOf(1).Reset(1);
    LifeOf(1).SetLives(9);
    AddScore(1, 200000);
    EXPECT_EQ(LifeOf(1).Lives(), 9);
    EXPECT_EQ(ExtendSounds(), 1);
    LifeOf(1).SetLives(12);
    EXPECT_EQ(LifeOf(1).Lives(), 9);
    LifeOf(1).AddLives(5);
    EXPECT_EQ(LifeOf(1).Lives(), 9);
}

TEST_F(ScoreTest, NobodyScoresNothing) {
    AddScore(kNoPlayer, 500000);
    AddScore(-1, 500000);
    for (int p = 0; p < kPlayerSlots; ++p) EXPECT_EQ(State().scores[p], 0);
    EXPECT_EQ(ExtendSounds(), 0);
}

TEST(LifeTest, StartsWithThreeLivesAtTheirCorners) {
    InitGameState();
    InitScenery();
    EXPECT_EQ(LifeOf(0).Lives(), 3);
    EXPECT_EQ(LifeOf(1).Lives(), 3);
    EXPECT_EQ(LifeOf(0).Position(), Vec2(10.0f, 560.0f));
    EXPECT_EQ(LifeOf(1).Position(), Vec2(790.0f, 560.0f));
}

// At most seven icons, 26 apart: player 1 grows right from x 10, player 2
// left from x 790 (its last icon's right edge).
TEST(LifeTest, IconsQueuedPerLives) {
    SetDataDir(PERMOKA_DATA_DIR);
    std::string error;
    if (!OpenHeadlessVideo(error)) GTEST_SKIP() << error;
    Life& one = LifeOf(0);
    Life& two = LifeOf(1);
    one.Reset(0);
    two.Reset(1);
    one.Load();
    ASSERT_TRUE(Life::Loaded());
    State().selectedCharacter[0] = nullptr;  // no choice yet: the Boy
    State().selectedCharacter[1] = CharacterDefOf(kCharacterSpace);
    const int boy = LoadImage("Life_Boy.bmp");
    const int space = LoadImage("Life_Space.bmp");
    ASSERT_NE(space, -1);
    struct Case {
        int lives;
        int icons;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {7, 7}, {8, 7}, {9, 7}};
    for (const Case& c : cases) {
        for (Life* life : {&one, &two}) {
            life->SetLives(c.lives);
            ClearDrawQueues();
            life->Draw();
            ASSERT_EQ(DrawQueueCount(), c.icons) << c.lives;
            for (int i = 0; i < c.icons; ++i) {
                const DrawRequest& r = QueuedDraw(i);
                int expected = life == &one ? 10 + 26 * i : 790 - 24 - 26 * (c.icons - 1 - i);
                EXPECT_EQ(int(r.x), expected) << "lives " << c.lives << " icon " << i;
                EXPECT_EQ(int(r.y), 560);
                EXPECT_EQ(r.layer, 13);
                EXPECT_EQ(r.handle, life == &one ? boy : space);
            }
        }
    }
    // The rightmost of player 2's icons ends at 790.
    two.SetLives(3);
    int xs[Life::kMaxIcons];
    ASSERT_EQ(two.IconPositions(xs), 3);
    EXPECT_EQ(xs[2] + 24, 790);
    one.Release();
    EXPECT_FALSE(Life::Loaded());
    ClearDrawQueues();
    one.Draw();
    EXPECT_EQ(DrawQueueCount(), 0);
}

TEST(RestTest, TrainCrossesTheBarDuringTheArea) {
    Rest& rest = RestOf();
    rest.Reset();
    rest.SetLength(1000);
    EXPECT_EQ(rest.MarkerX(), 300);  // the first frame of the area
    for (int i = 0; i < 500; ++i) rest.Step();
    EXPECT_EQ(rest.MarkerX(), 300 + 68);
    for (int i = 0; i < 499; ++i) rest.Step();
    EXPECT_EQ(rest.MarkerX(), 300 + 135);
    rest.Step();
    EXPECT_EQ(rest.MarkerX(), 436);  // the last frame
    for (int i = 0; i < 300; ++i) rest.Step();
    EXPECT_EQ(rest.MarkerX(), 436);  // and it stays through the stage clear
    EXPECT_EQ(rest.Current(), 1000);
    rest.SetLength(0);  // an area of no length must not divide by zero
    rest.Step();
    EXPECT_EQ(rest.MarkerX(), 436);
    rest.Reset();
    EXPECT_EQ(rest.MarkerX(), 436);  // reset: 1 of 1
}

}  // namespace
