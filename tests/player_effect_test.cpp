#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "actor/angles.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/error_report.h"
#include "platform/random.h"
#include "platform/video.h"
#include "player/bgobj_proc.h"
#include "player/effect_proc.h"
#include "video_support.h"

namespace {

// The effect and background pools over the generated data, fresh for each test.
class PoolsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseGeneratedData(); }
    void SetUp() override {
        SeedRandom(0);
        State().scrollVelocity = Vec2();
        State().effectsFollowScroll = false;
        CreateEffectProc();
        CreateBGObjProc();
        ASSERT_NE(EffectProc::Instance(), nullptr);
        ASSERT_NE(BGObjProc::Instance(), nullptr);
    }
    void TearDown() override {
        DeleteEffectProc();
        DeleteBGObjProc();
    }
    static std::vector<Effect*> Effects() {
        std::vector<Effect*> all;
        for (Effect* e = EffectProc::Instance()->Head(); e; e = e->next) all.push_back(e);
        return all;
    }
    static std::multiset<int> BGKinds() {
        std::multiset<int> kinds;
        for (BGObj* b = BGObjProc::Instance()->Head(); b; b = b->next) kinds.insert(b->KindNumber());
        return kinds;
    }
};

TEST_F(PoolsTest, EffectTableRowsMatchTheirKinds) {
    // Rows are written out by hand: a missing or doubled row shifts every kind after it.
    // Kinds 1 and 2 share motion 1, so 2..7 show the motion one below their number.
    for (int kind = 1; kind < kEffectKinds; ++kind)
        EXPECT_EQ(kEffectDefs[kind].motion, kind >= 2 && kind <= 7 ? kind - 1 : kind) << "kind " << kind;
    for (int kind = 0; kind < kBGObjKinds; ++kind) EXPECT_EQ(kBGObjDefs[kind].kindNumber, kind);
}

// A ring puts its count effects (360 / count) degrees apart at the kind's spread.
TEST_F(PoolsTest, RingPatternSpacing) {
    struct Case {
        int kind;
        int count;
        float step;
    };
    const Case cases[] = {{2, 18, 20.0f}, {16, 10, 36.0f}, {38, 8, 45.0f}, {8, 2, 180.0f}};
    const Vec2 p(400.0f, 300.0f);
    for (const Case& c : cases) {
        RemoveAllEffects();
        EffectProc::Instance()->Update();
        Effect* last = SpawnEffect(c.kind, p, 10.0f, Vec2());
        std::vector<Effect*> ring = Effects();
        ASSERT_EQ(int(ring.size()), c.count) << "kind " << c.kind;
        EXPECT_EQ(last, ring.back());
        const float spread = float(kEffectDefs[c.kind].spread);
        for (int j = 0; j < c.count; ++j) {
            float a = Wrap(10.0f + c.step * float(j));
            Vec2 expected = p + Direction(a) * spread;
            EXPECT_NEAR(ring[j]->Target().x, expected.x, 0.01f) << "kind " << c.kind << " j " << j;
            EXPECT_NEAR(ring[j]->Target().y, expected.y, 0.01f) << "kind " << c.kind << " j " << j;
            EXPECT_NEAR(ring[j]->Angle(), a, 0.01f) << "kind " << c.kind << " j " << j;
        }
    }
}

// The fan (kind 6: 20 effects, spread 300) steps 9 degrees and 15 pixels,
// throwing the even ones to the opposite side.
TEST_F(PoolsTest, FanPatternAlternatesSides) {
    const Vec2 p(400.0f, 300.0f);
    SpawnEffect(6, p, 90.0f, Vec2());
    std::vector<Effect*> fan = Effects();
    ASSERT_EQ(fan.size(), 20u);
    for (int j = 0; j < 20; ++j) {
        float g = float(15 * j) * (j % 2 == 0 ? -1.0f : 1.0f);
        Vec2 expected = p + Direction(Wrap(90.0f + 9.0f * float(j))) * g;
        EXPECT_NEAR(fan[j]->Target().x, expected.x, 0.01f) << j;
        EXPECT_NEAR(fan[j]->Target().y, expected.y, 0.01f) << j;
    }
}

TEST_F(PoolsTest, ScatterStaysWithinSpreadAndLineRunsAcross) {
    const Vec2 p(400.0f, 300.0f);
    SpawnEffect(1, p, 0.0f, Vec2());  // scatter, spread 300: offsets -150..150
    for (Effect* e : Effects()) {
        EXPECT_EQ(e->Start(), p);
        EXPECT_LE(std::fabs(e->Target().x - p.x), 150.0f);
        EXPECT_LE(std::fabs(e->Target().y - p.y), 150.0f);
    }
    RemoveAllEffects();
    EffectProc::Instance()->Update();
    SpawnEffect(5, p, 0.0f, Vec2());  // a line across angle 0 is vertical
    ASSERT_EQ(Effects().size(), 12u);
    for (Effect* e : Effects()) EXPECT_NEAR(e->Target().x, p.x, 0.001f);
}

TEST_F(PoolsTest, KindZeroAndUnknownKindsCreateNothing) {
    for (int kind : {0, -1, kEffectKinds}) {
        EXPECT_EQ(SpawnEffect(kind, Vec2(100.0f, 100.0f), 0.0f, Vec2(100.0f, 100.0f)), nullptr) << kind;
        EXPECT_EQ(EffectCount(), 0) << kind;
    }
}

TEST_F(PoolsTest, MissingPoolsReportAndDropTheRequest) {
    DeleteEffectProc();
    DeleteBGObjProc();
    EXPECT_EQ(SpawnEffect(9, Vec2(), 0.0f, Vec2()), nullptr);
    EXPECT_STREQ(LastErrorReport(), "エフェクトプロセスが未初期化");
    SpawnBGObj(13, Vec2(), true);
    EXPECT_STREQ(LastErrorReport(), "プロセスが未初期化");
    EXPECT_EQ(EffectCount(), 0);
    CreateEffectProc();
    CreateBGObjProc();
}

// The limit is checked once per spawn: at 1022 a ring of 18 still goes in
// whole; from then on every spawn is refused.
TEST_F(PoolsTest, EffectLimitIsCheckedOncePerSpawn) {
    for (int i = 0; i < kEffectLimit - 1; ++i) SpawnEffect(41, Vec2(400.0f, 300.0f), 0.0f, Vec2(400.0f, 300.0f));
    ASSERT_EQ(EffectCount(), 1022);
    EXPECT_NE(SpawnEffect(2, Vec2(400.0f, 300.0f), 0.0f, Vec2()), nullptr);
    EXPECT_EQ(EffectCount(), 1022 + 18);
    int reports = ErrorReportCount();
    EXPECT_EQ(SpawnEffect(41, Vec2(400.0f, 300.0f), 0.0f, Vec2(400.0f, 300.0f)), nullptr);
    EXPECT_EQ(EffectCount(), 1040);
    EXPECT_EQ(ErrorReportCount(), reports + 1);
    EXPECT_STREQ(LastErrorReport(), "エフェクト登録数が限界");
}

// Pool updates until the effect is gone (the spawn itself ran one), or -1.
int UpdatesUntilGone(int limit) {
    for (int n = 1; n <= limit; ++n) {
        EffectProc::Instance()->Update();
        if (EffectCount() == 0) return n;
    }
    return -1;
}

TEST_F(PoolsTest, EffectLifetimes) {
    // Kind 9 lasts 15 frames after the spawn's own update; kind 41 has no end;
    // off screen an effect goes at once.
    SpawnEffect(9, Vec2(400.0f, 300.0f), 0.0f, Vec2(400.0f, 300.0f));
    EXPECT_EQ(UpdatesUntilGone(100), 15);
    SpawnEffect(41, Vec2(400.0f, 300.0f), 0.0f, Vec2(400.0f, 300.0f));
    EXPECT_EQ(UpdatesUntilGone(2000), -1);
    RemoveAllEffects();
    EXPECT_EQ(UpdatesUntilGone(1), 1);
    SpawnEffect(9, Vec2(-500.0f, 300.0f), 0.0f, Vec2(-500.0f, 300.0f));
    EXPECT_EQ(UpdatesUntilGone(1), 1);
}

// The same bubble (same random draws) with and without the flag: with it, it
// falls behind by its share (0.5) of the scroll every frame, the spawn's own
// update included.
TEST_F(PoolsTest, EffectsDriftWithTheScrollOnlyWhenAsked) {
    State().scrollVelocity = Vec2(4.0f, 0.0f);
    float x[2];
    for (int follow = 0; follow < 2; ++follow) {
        RemoveAllEffects();
        EffectProc::Instance()->Update();
        State().effectsFollowScroll = follow == 1;
        SeedRandom(7);
        SpawnEffect(39, Vec2(400.0f, 300.0f), 0.0f, Vec2(400.0f, 300.0f));
        for (int i = 0; i < 10; ++i) EffectProc::Instance()->Update();
        ASSERT_EQ(EffectCount(), 1);
        x[follow] = EffectProc::Instance()->Head()->Position().x;
    }
    EXPECT_NEAR(x[1] - x[0], -2.0f * 11.0f, 0.01f);
}

TEST_F(PoolsTest, BubblesAreRemovedByKind) {
    SpawnEffect(39, Vec2(400.0f, 300.0f), 0.0f, Vec2(400.0f, 300.0f));
    SpawnEffect(41, Vec2(400.0f, 300.0f), 0.0f, Vec2(400.0f, 300.0f));
    SpawnEffect(39, Vec2(300.0f, 300.0f), 0.0f, Vec2(300.0f, 300.0f));
    RemoveBubbleEffects();
    EXPECT_EQ(EffectCount(), 3);  // flagged, gone at the next update
    EffectProc::Instance()->Update();
    ASSERT_EQ(EffectCount(), 1);
    EXPECT_EQ(EffectProc::Instance()->Head()->KindNumber(), 41);
}

TEST_F(PoolsTest, SpawnedKindTogglesItsSpawner) {
    BGObjProc& pool = *BGObjProc::Instance();
    SpawnBGObj(3, Vec2(799.0f, 180.0f), false);
    EXPECT_TRUE(pool.SpawnerOf(3).active);
    EXPECT_EQ(BGObjCount(), 0);  // the request made no object itself
    pool.Update();
    EXPECT_EQ(BGObjCount(), 1);  // a fresh spawner sends its first object at once
    SpawnBGObj(3, Vec2(799.0f, 180.0f), false);
    EXPECT_FALSE(pool.SpawnerOf(3).active);
    SpawnBGObj(3, Vec2(799.0f, 180.0f), true);  // forced: an object, the spawner untouched
    EXPECT_FALSE(pool.SpawnerOf(3).active);
    EXPECT_EQ(BGObjCount(), 2);
    SpawnBGObj(-1, Vec2(), false);
    SpawnBGObj(kBGObjKinds, Vec2(), true);
    EXPECT_EQ(BGObjCount(), 2);
}

// With no scroll the edge spawners always take their second choice: side 30
// enters along the bottom row's y 599 at a random x, side 20 at the right edge.
TEST_F(PoolsTest, StillScrollSpawnersUseTheirSecondChoice) {
    BGObjProc& pool = *BGObjProc::Instance();
    for (int round = 0; round < 20; ++round) {
        RemoveAllBGObjs();
        pool.Update();
        pool.ToggleSpawner(1);  // side 30
        pool.ToggleSpawner(9);  // side 20
        pool.Update();
        ASSERT_EQ(BGObjCount(), 2);
        for (BGObj* b = pool.Head(); b; b = b->next) {
            if (b->KindNumber() == 1)
                EXPECT_EQ(b->Position().y, 599.0f);
            else
                EXPECT_EQ(b->Position().x, 800.0f);
        }
    }
}

TEST_F(PoolsTest, SkyObjectsAreRemovedByKindAndTheirSpawnersRunOn) {
    BGObjProc& pool = *BGObjProc::Instance();
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 13}) SpawnBGObj(kind, Vec2(400.0f, 300.0f), true);
    pool.ToggleSpawner(2);
    RemoveSkyBGObjs();
    pool.Update();
    std::multiset<int> kinds = BGKinds();
    // The spawner of kind 2 sent a new one after the sweep.
    EXPECT_EQ(kinds, (std::multiset<int>{0, 2, 6, 13}));
    EXPECT_TRUE(pool.SpawnerOf(2).active);
    RemoveAllBGObjs();
    EXPECT_FALSE(pool.SpawnerOf(2).active);
    pool.Update();
    EXPECT_EQ(BGObjCount(), 0);
}

TEST_F(PoolsTest, ObjectsLeaveTheScreenButStripsWrap) {
    BGObjProc& pool = *BGObjProc::Instance();
    SpawnBGObj(11, Vec2(400.0f, 300.0f), true);  // rises at 8 a frame
    SpawnBGObj(15, Vec2(400.0f, 599.0f), true);  // a far strip, 5 a frame to the left
    for (int i = 0; i < 200; ++i) pool.Update();
    std::multiset<int> kinds = BGKinds();
    EXPECT_EQ(kinds, (std::multiset<int>{15}));
    BGObj* strip = pool.Head();
    ASSERT_NE(strip, nullptr);
    ASSERT_GT(strip->Size().x, 0.0f) << "BGObj.bin lacks the strip picture";
    EXPECT_GT(strip->Position().x, strip->Size().x / 2.0f - 6.0f);
    EXPECT_LT(strip->Position().x, 800.0f + strip->Size().x / 2.0f);
}

// A strip is drawn in copies one width apart that cover the whole screen width.
TEST_F(PoolsTest, StripCopiesCoverTheScreen) {
    BGObjProc& pool = *BGObjProc::Instance();
    for (float x : {400.0f, 10.0f, 790.0f}) {
        RemoveAllBGObjs();
        pool.Update();
        SpawnBGObj(13, Vec2(x, 599.0f), true);
        BGObj* strip = pool.Head();
        ASSERT_NE(strip, nullptr);
        const int w = int(strip->Size().x);
        ASSERT_GT(w, 0);
        ClearDrawQueues();
        pool.Draw();
        ASSERT_GE(DrawQueueCount(), 1);
        int left = 1 << 30;
        int right = -(1 << 30);
        for (int i = 0; i < DrawQueueCount(); ++i) {
            const DrawRequest& r = QueuedDraw(i);
            if (i > 0) {
                EXPECT_EQ(int(r.x) - int(QueuedDraw(i - 1).x), w);
            }
            left = std::min(left, int(r.x));
            right = std::max(right, int(r.x) + w);
        }
        EXPECT_LE(left, 0) << x;
        EXPECT_GE(right, 800) << x;
        EXPECT_EQ(strip->Position().x, float(int(strip->Position().x)));  // the kept position is restored
    }
}

}  // namespace

namespace {

// Decoration must not pass for shots or bullets: comets are drawn faint and in
// the top of the sky wherever they travel, bubbles see-through; their own
// positions (which decide when they leave) are untouched by drawing.
TEST_F(PoolsTest, CometsAreDrawnFaintAndHighBubblesSeeThrough) {
    for (float y : {20.0f, 300.0f, 580.0f}) {
        RemoveAllBGObjs();
        BGObjProc::Instance()->Update();
        SpawnBGObj(BGObj::kCometKind, Vec2(400.0f, y), true);
        ASSERT_EQ(BGObjCount(), 1);
        BGObj* comet = BGObjProc::Instance()->Head();
        const Vec2 before = comet->Position();
        ClearDrawQueues();
        comet->Draw();
        ASSERT_EQ(DrawQueueCount(), 1) << y;
        const DrawRequest& r = QueuedDraw(0);
        EXPECT_LT(r.y + r.height / 2.0f, 600.0f * BGObj::kCometSkyShare + 1.0f) << y;
        EXPECT_LT(r.alpha, 160) << y;
        EXPECT_EQ(comet->Position().y, before.y);
    }
    SpawnEffect(kEffectBubble, Vec2(400.0f, 300.0f), 0.0f, Vec2(400.0f, 0.0f));
    ClearDrawQueues();
    EffectProc::Instance()->Head()->Draw();
    ASSERT_EQ(DrawQueueCount(), 1);
    EXPECT_LT(QueuedDraw(0).alpha, 200);
    ClearDrawQueues();
}

}  // namespace
