#include <gtest/gtest.h>

#include <string>

#include "actor/charactor.h"
#include "battle/life.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/error_report.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "player/effect_proc.h"
#include "player/item_proc.h"
#include "video_support.h"

namespace {

class ItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseGeneratedData(); }
    void SetUp() override {
        SeedRandom(0);
        State().verticalScale = 0.0f;
        State().terrainMap = nullptr;
        State().bonusLevel = 0;
        for (int p = 0; p < kPlayerSlots; ++p) SetScore(p, 0);
        State().playerPosition[0] = Vec2(400.0f, 300.0f);
        CreateEffectProc();
        CreateItemProc();
        ASSERT_NE(ItemProc::Instance(), nullptr);
    }
    void TearDown() override {
        DeleteItemProc();
        DeleteEffectProc();
    }
    // A drop of kind for player 0 at position, the only item in the pool.
    static Item& Drop(int kind, Vec2 at) {
        SpawnItem(0, kind, at);
        return *ItemProc::Instance()->Tail();
    }
    static HitInfo From(int kind, int owner, int serial = 0, float angle = 0.0f, int weight = 0) {
        HitInfo info;
        info.kind = kind;
        info.owner = owner;
        info.serial = serial;
        info.angle = angle;
        info.weight = weight;
        return info;
    }
};

TEST_F(ItemTest, TossedTowardsItsPlayer) {
    struct Case {
        float playerX;
        float vx;
    };
    // (player x − drop x) / 45, limited to 3 either way; straight above: no sideways speed.
    const Case cases[] = {{400.0f, 0.0f}, {490.0f, 2.0f}, {800.0f, 3.0f}, {0.0f, -3.0f}};
    for (const Case& c : cases) {
        State().playerPosition[0] = Vec2(c.playerX, 500.0f);
        Item& item = Drop(1, Vec2(400.0f, 100.0f));
        EXPECT_FLOAT_EQ(item.Velocity().x, c.vx) << c.playerX;
        EXPECT_GE(item.Velocity().y, -3.0f);
        EXPECT_LE(item.Velocity().y, -1.0f);
    }
    // "Nobody" has no position: the drop goes straight up.
    SpawnItem(kNoPlayer, 1, Vec2(100.0f, 100.0f));
    EXPECT_EQ(ItemProc::Instance()->Tail()->Velocity().x, 0.0f);
}

// Falling onto the ground: more than 3 a frame keeps three quarters of the
// speed, less is kicked back up at 3, so an item never comes to rest.
TEST_F(ItemTest, BouncesOffTheGround) {
    struct Case {
        float fall;
        float after;
    };
    const Case cases[] = {{5.0f, -3.75f}, {4.0f, -3.0f}, {2.0f, -3.0f}, {0.5f, -3.0f}};
    for (const Case& c : cases) {
        Item& item = Drop(1, Vec2(400.0f, 0.0f));
        item.Update();  // takes the size of its level's picture
        const float half = item.Size().y / 2.0f;
        ASSERT_GT(half, 0.0f) << "Item.bin lacks its pictures";
        item.SetPosition(400.0f, 520.0f - half + 1.0f - c.fall / 2.0f);  // bottom edge just above the ground
        item.SetVelocity(Vec2(0.0f, c.fall));
        item.Update();
        EXPECT_FLOAT_EQ(item.Velocity().y, c.after) << c.fall;
        EXPECT_LE(item.Position().y + half - 1.0f, 520.0f) << c.fall;
    }
}

TEST_F(ItemTest, BlinksFasterTowardsTheEndOfItsLife) {
    // Kind 1 lives 840 frames: every 20th frame hidden after 420, every 10th after 630, every 4th after 735.
    struct Case {
        int age;
        bool visible;
    };
    const Case cases[] = {{400, true}, {420, true}, {440, false}, {460, false}, {461, true}, {630, true},
                          {640, false}, {650, false}, {655, true}, {735, true}, {736, false}, {738, true},
                          {740, false}, {744, false}, {839, true}};
    Item& item = Drop(1, Vec2(400.0f, 100.0f));
    int next = 0;
    for (int age = 0; age < 840 && next < int(std::size(cases)); ++age) {
        item.Update();  // runs with this age
        if (age == cases[next].age) {
            EXPECT_EQ(item.Visible(), cases[next].visible) << "age " << age;
            ++next;
        }
        EXPECT_EQ(item.removeRequested, age + 1 >= 840) << "age " << age;
    }
    EXPECT_EQ(next, int(std::size(cases)));
    EXPECT_TRUE(item.removeRequested);
}

TEST_F(ItemTest, EachShotPushesOnceAndShortensItsLife) {
    Item& item = Drop(3, Vec2(400.0f, 100.0f));
    item.OnHit(From(kActorShot, 0, 7, 90.0f, 3));
    EXPECT_NEAR(item.Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(item.Velocity().y, -8.0f, 1e-4f);  // straight up at weight + 5
    EXPECT_EQ(item.Age(), 100);
    item.SetVelocity(Vec2());
    item.OnHit(From(kActorShot, 0, 7, 90.0f, 3));  // the same shot again
    EXPECT_EQ(item.Velocity(), Vec2());
    EXPECT_EQ(item.HitCount(), 1);
    item.OnHit(From(kActorShot, 1, 7, 0.0f, 0));  // another player's shot
    EXPECT_EQ(item.HitCount(), 2);
    EXPECT_EQ(item.Age(), 200);
    item.OnHit(From(kActorEnemy, 0));
    item.OnHit(From(kActorBullet, 0));
    EXPECT_EQ(item.HitCount(), 2);
    EXPECT_FALSE(item.removeRequested);
}

// Collecting climbs the ladder: the score, the bonus level (at most 8), the
// sound of the level and the label and sparkle effects.
TEST_F(ItemTest, CollectingPaysAndRaisesTheLadder) {
    struct Case {
        int kind;
        int score;
        int bonusLevel;
        int se;
    };
    const Case cases[] = {{1, 100, 1, 31}, {5, 1600, 5, 31}, {8, 12800, 8, 31}, {9, 25600, 8, 32}};
    for (const Case& c : cases) {
        State().bonusLevel = 0;
        SetScore(0, 0);
        ClearSeRequests();
        RemoveAllEffects();
        EffectProc::Instance()->Update();
        Item& item = Drop(c.kind, Vec2(400.0f, 300.0f));
        item.OnHit(From(kActorPlayer, 0));
        EXPECT_TRUE(item.removeRequested);
        EXPECT_EQ(State().scores[0], c.score) << c.kind;
        EXPECT_EQ(State().bonusLevel, c.bonusLevel) << c.kind;
        ASSERT_GE(SeRequestCount(), 1);
        EXPECT_EQ(SeRequestAt(0), c.se) << c.kind;
        // The score label (kind + 17) and the eight-point sparkle ring.
        ASSERT_EQ(EffectCount(), 9) << c.kind;
        EXPECT_EQ(EffectProc::Instance()->Head()->KindNumber(), c.kind + 17);
        EXPECT_EQ(EffectProc::Instance()->Head()->Target(), Vec2(400.0f, 250.0f));
    }
    // The ladder never goes down through a pick-up.
    State().bonusLevel = 6;
    Drop(2, Vec2(400.0f, 300.0f)).OnHit(From(kActorPlayer, 0));
    EXPECT_EQ(State().bonusLevel, 6);
}

TEST_F(ItemTest, TwoPlayersInOneFrameBothCollect) {
    Item& item = Drop(4, Vec2(400.0f, 300.0f));
    item.OnHit(From(kActorPlayer, 0));
    item.OnHit(From(kActorPlayer, 1));  // still in the pool until its next update
    EXPECT_EQ(State().scores[0], 800);
    EXPECT_EQ(State().scores[1], 800);
    ItemProc::Instance()->Update();
    EXPECT_EQ(ItemCount(), 0);
}

TEST_F(ItemTest, PoolHoldsSixtyFourItems) {
    for (int i = 0; i < kItemLimit; ++i) SpawnItem(0, 1, Vec2(400.0f, 100.0f));
    EXPECT_EQ(ItemCount(), 64);
    SpawnItem(0, 1, Vec2(400.0f, 100.0f));
    EXPECT_EQ(ItemCount(), 64);
    EXPECT_STREQ(LastErrorReport(), "登録数が限界");
    ItemAt(10)->removeRequested = true;
    ItemProc::Instance()->Update();
    SpawnItem(0, 2, Vec2(400.0f, 100.0f));
    EXPECT_EQ(ItemCount(), 64);
    EXPECT_EQ(ItemAt(63)->KindNumber(), 2);
    SpawnItem(0, kItemKinds, Vec2());  // no such kind
    EXPECT_EQ(ItemAt(64), nullptr);
}

TEST_F(ItemTest, MissingPoolReports) {
    DeleteItemProc();
    SpawnItem(0, 1, Vec2());
    EXPECT_STREQ(LastErrorReport(), "アイテムプロセスが未初期化");
    EXPECT_EQ(ItemCount(), 0);
    CreateItemProc();
}

}  // namespace
