/*
 * Follows enemy bullets from spawn to removal, using the pools the fixture sets up. Each test
 * fires with SpawnBullet, and most fetch the new actor with BulletAt, advance time with Frame and
 * then compare pool counts, sound requests or error reports. Touches go through HitTest against a
 * Probe, which plays whatever meets the bullet and records what the bullet says about itself.
 * Removal shows in the counts only once a Frame has run, so the tests step one before counting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actor/angles.h"
#include "actor/hit_test.h"
#include "enemy/bullet.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst.h"
#include "enemy/burst_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/error_report.h"
#include "platform/sound.h"
#include "pool_fixture.h"
#include "test_support.h"

namespace {

constexpr float kPiF = 3.1415927f;

// Something that touches a bullet with a given damage, and remembers what it learned.
class Probe : public Charactor {
public:
    // Damage is the one hit value a test picks: 0 makes a touch that leaves a bullet flying, 1
    // makes a shot that brings it down. The other values are fixed by the overrides below.
    Probe(int damage, Vec2 at) : Charactor("/nonexistent/permoka/probe.bin", kActorShot), damage(damage) {
        SetPosition(at);
    }
    // Keeps a copy, so the values can still be checked after HitTest has returned.
    void OnHit(const HitInfo& info) override { seen = info; }
    int HitRadius() const override { return 8; }
    float SpeedSquared() const override { return 0.0f; }
    int HitWeight() const override { return 1; }
    int HitDamage() const override { return damage; }
    int HitOwner() const override { return 0; }
    int ChainLevel() const override { return 0; }

    int damage;
    HitInfo seen;
};

// Both enemy-side pools, as the fixture sets them up.
class BulletTest : public EnemyPoolTest {};

struct FlightCase {
    int loop;
    float angle;  // radians
    Vec2 vel;
    float degrees;
};

TEST_F(BulletTest, FliesAtItsLoopsSpeedFromTheFirstDraw) {
    // Speed is 2.5 * (1 + 0.25 * loop), so loops 0, 1 and 2 give 2.5, 3.125 and 3.75. Screen y
    // grows downward while angles turn upward, so half a pi at loop 2 gives y -3.75.
    const FlightCase cases[] = {
        {0, 0.0f, {2.5f, 0.0f}, 0.0f},
        {0, 1.5f * kPiF, {0.0f, 2.5f}, 270.0f},  // straight down
        {0, -0.5f * kPiF, {0.0f, 2.5f}, 270.0f}, // atan2 gives the negative form
        {1, kPiF, {-3.125f, 0.0f}, 180.0f},
        {2, 0.0f, {3.75f, 0.0f}, 0.0f},
        {2, 0.5f * kPiF, {0.0f, -3.75f}, 90.0f},
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop) + " angle " + std::to_string(c.angle));
        // The last case's bullet has to be gone before the spawn, because BulletAt(0) must be the
        // new one. Old sound requests are cleared too, since each case expects exactly one. The
        // loop is set before spawning because the velocity is checked straight afterwards.
        RemoveAllBullets();
        Frame();
        ClearSeRequests();
        State().loop = c.loop;
        const Vec2 start(400.0f, 300.0f);
        SpawnBullet(1, start, c.angle);
        ASSERT_EQ(BulletCount(), 1);
        Bullet* bullet = BulletAt(0);
        EXPECT_NEAR(bullet->Velocity().x, c.vel.x, 1e-5f);
        EXPECT_NEAR(bullet->Velocity().y, c.vel.y, 1e-5f);
        EXPECT_NEAR(bullet->Angle(), c.degrees, 1e-3f);
        // Already one step along when spawned, then one step a frame.
        EXPECT_NEAR(bullet->Position().x, start.x + c.vel.x, 1e-4f);
        EXPECT_NEAR(bullet->Position().y, start.y + c.vel.y, 1e-4f);
        Frame();
        EXPECT_NEAR(bullet->Position().x, start.x + 2 * c.vel.x, 1e-4f);
        EXPECT_NEAR(bullet->Position().y, start.y + 2 * c.vel.y, 1e-4f);
        ASSERT_EQ(SeRequestCount(), 1);
        EXPECT_EQ(SeRequestAt(0), 36);  // Bullet.wav
    }
}

TEST_F(BulletTest, AnswersHitsAsAHarmfulOwnerlessActor) {
    SpawnBullet(1, Vec2(400.0f, 300.0f), 0.0f);
    Bullet* bullet = BulletAt(0);
    Probe probe(0, bullet->Position());
    HitInfo scratch;
    ASSERT_TRUE(HitTest(&probe, bullet, scratch));
    EXPECT_EQ(probe.seen.kind, kActorBullet);
    EXPECT_TRUE(probe.seen.hurtsPlayer);
    EXPECT_EQ(probe.seen.damage, 1);
    EXPECT_EQ(probe.seen.weight, 0);
    EXPECT_EQ(probe.seen.owner, kNoPlayer);
    EXPECT_EQ(probe.seen.chain, 0);
    // The square of 2.5, the speed at loop 0.
    EXPECT_NEAR(probe.seen.speedSquared, 6.25f, 1e-4f);
    // A touch without damage leaves it flying.
    Frame();
    EXPECT_EQ(BulletCount(), 1);
    EXPECT_FALSE(bullet->IsRemoveRequested());
}

enum class Ending { ShotDown, LeftScreen, SweptAway };

TEST_F(BulletTest, OnlyAShotDownBulletLeavesAHarmlessPuff) {
    struct Case {
        const char* name;
        Ending ending;
        bool puff;
    };
    const Case cases[] = {
        {"shot down", Ending::ShotDown, true},
        {"left the screen", Ending::LeftScreen, false},
        {"swept away", Ending::SweptAway, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveAllBursts();
        Frame();
        ASSERT_EQ(BulletCount(), 0);
        ASSERT_EQ(BurstCount(), 0);
        // Heading right from the edge leaves the screen in its first step.
        Vec2 at = c.ending == Ending::LeftScreen ? Vec2(799.0f, 300.0f) : Vec2(400.0f, 300.0f);
        SpawnBullet(1, at, 0.0f);
        ASSERT_EQ(BulletCount(), 1);
        Bullet* bullet = BulletAt(0);
        // Read before the Frame that removes the bullet, because the puff must appear at exactly
        // this point and the bullet pointer is not used after that Frame. In the left-screen case
        // the spawn step has already moved it from x 799 to 801.5.
        Vec2 lastPosition = bullet->Position();
        if (c.ending == Ending::ShotDown) {
            Probe shot(1, lastPosition);
            HitInfo scratch;
            ASSERT_TRUE(HitTest(&shot, bullet, scratch));
            EXPECT_TRUE(bullet->IsRemoveRequested());
        } else if (c.ending == Ending::SweptAway) {
            RemoveAllBullets();
        }
        Frame();
        EXPECT_EQ(BulletCount(), 0);
        ASSERT_EQ(BurstCount(), c.puff ? 1 : 0);
        if (!c.puff) continue;
        Burst* puff = BurstAt(0);
        EXPECT_EQ(puff->BurstKind(), 3);
        EXPECT_EQ(puff->Owner(), kNoPlayer);
        EXPECT_EQ(puff->Chain(), 0);
        EXPECT_EQ(puff->Position(), lastPosition);
        EXPECT_EQ(puff->HitDamage(), 0);
    }
}

TEST_F(BulletTest, HoldsAtMost128) {
    // Starting between x 100 and 227 and moving 2.5 a step, these bullets stay far from the right
    // edge, so none leaves and frees a slot during the test.
    for (int i = 0; i < 128; ++i) SpawnBullet(1, Vec2(100.0f + float(i), 300.0f), 0.0f);
    ASSERT_EQ(BulletCount(), 128);
    int reports = ErrorReportCount();
    SpawnBullet(1, Vec2(400.0f, 300.0f), 0.0f);
    EXPECT_EQ(BulletCount(), 128);
    EXPECT_EQ(ErrorReportCount(), reports + 1);
    EXPECT_STREQ(LastErrorReport(), "登録数が限界");
    // One shot down makes room for the next.
    Probe shot(1, BulletAt(5)->Position());
    HitInfo scratch;
    // HitTest works on the pair it is given, so the neighbours one pixel away are not affected and
    // the count drops by exactly one.
    HitTest(&shot, BulletAt(5), scratch);
    Frame();
    EXPECT_EQ(BulletCount(), 127);
    SpawnBullet(1, Vec2(400.0f, 300.0f), 0.0f);
    EXPECT_EQ(BulletCount(), 128);
}

TEST_F(BulletTest, AMissingPoolDropsTheShot) {
    // With no pool, a spawn makes one report and adds nothing, while the count reads 0 and the
    // lookup gives null.
    DeleteBulletProc();
    int reports = ErrorReportCount();
    SpawnBullet(1, Vec2(400.0f, 300.0f), 0.0f);
    EXPECT_EQ(BulletCount(), 0);
    EXPECT_EQ(BulletAt(0), nullptr);
    EXPECT_EQ(ErrorReportCount(), reports + 1);
}

}  // namespace
