/*
 * Checks how bursts strike, end and fire back, by stepping them frame by frame and watching the
 * burst and bullet pools. A burst gets its first update at spawn, strikes during one later update
 * or that first one, and lives on harmlessly until its lifetime runs out. From loop 2 on, some
 * kinds then send a bullet at the player who owns them. The tests share the global game state for
 * the loop and player positions, so they set these before spawning and clear the pools between
 * cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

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

// Stands in for an enemy in the strike: remembers the last touch it felt.
class Probe : public Charactor {
public:
    explicit Probe(Vec2 at) : Charactor("/nonexistent/permoka/probe.bin", kActorEnemy) { SetPosition(at); }
    // Counts as well as copies the touch; the copy holds the latest one only.
    void OnHit(const HitInfo& info) override {
        seen = info;
        ++touches;
    }
    int HitRadius() const override { return 16; }
    float SpeedSquared() const override { return 0.0f; }
    int HitWeight() const override { return 1; }
    int HitDamage() const override { return 1; }
    int HitOwner() const override { return kNoPlayer; }
    int ChainLevel() const override { return 0; }

    HitInfo seen;
    int touches = 0;
};

// The effect pool is left out on purpose: asking it for an effect then shows
// up as its "missing" report, which is how these tests see the strike's effect.
class BurstTest : public EnemyPoolTest {
protected:
    // Player positions live in the shared game state, so they are put back to the default before
    // the fixture takes its pools down.
    void TearDown() override {
        State().playerPosition[0] = State().playerPosition[1] = Vec2();
        EnemyPoolTest::TearDown();
    }
    static void ClearPools() {
        RemoveAllBursts();
        RemoveAllBullets();
        // The Frame carries out the removals requested above; without it the next case could still
        // count old actors.
        Frame();
    }
};

// Runs step and tells whether it asked for an effect.
template <class Step>
bool AskedForEffect(Step step) {
    // Both checks are needed: the count must grow during the step, so that a matching text left by
    // an earlier step is not taken for a new request. Only the last report is compared, so another
    // report following it within the same step would hide it.
    int before = ErrorReportCount();
    step();
    return ErrorReportCount() > before && std::strcmp(LastErrorReport(), "エフェクトプロセスが未初期化") == 0;
}

struct KindCase {
    int kind;
    int damage, weight, radius;
    int strikeUpdate;  // 0 is the update run at spawn
    int lifetime;      // updates until it is gone, counting that one
    bool effect;
    int sound;
};

// Kind 1, for example, strikes in update 6, which is the sixth Frame after the spawn, and is gone
// at the 32nd Frame, which is its 33rd update. Kind 3 strikes in the spawn update itself, with no
// damage and no radius.
const KindCase kKinds[] = {
    {1, 5, 5, 50, 6, 33, true, 24},
    {2, 10, 5, 60, 6, 25, true, 26},
    {3, 0, 0, 0, 0, 26, false, 27},
    {4, 3, 3, 20, 4, 19, false, 23},
    {5, 10, 8, 100, 10, 34, true, 25},
};

TEST_F(BurstTest, StrikesForOneFrameWithItsOwnerAndChain) {
    const Vec2 at(400.0f, 300.0f);
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        ClearPools();
        ClearSeRequests();
        std::vector<int> striking, effects;
        if (AskedForEffect([&] { SpawnBurst(1, c.kind, at, 3, 0.0f); })) effects.push_back(0);
        ASSERT_EQ(BurstCount(), 1);
        ASSERT_EQ(SeRequestCount(), 1);
        EXPECT_EQ(SeRequestAt(0), c.sound);
        Burst* burst = BurstAt(0);
        int updates = 1;
        // Here updates is the number of updates already run, so the latest one has index updates -
        // 1. Inside the Frame call below, the update being run has index updates, which is why
        // effects record that value instead.
        for (;; ++updates) {
            if (burst->IsStriking()) {
                striking.push_back(updates - 1);
                // What an enemy caught at the rim learns.
                Probe rim(at + Vec2(float(c.radius + 16), 0.0f));
                // Touching needs a distance of at most both radii together. For kind 1 that is 50
                // + 16 = 66, so a probe at 66 is hit and one at 67 is not.
                Probe beyond(at + Vec2(float(c.radius + 17), 0.0f));
                HitInfo scratch;
                EXPECT_TRUE(HitTest(&rim, burst, scratch));
                EXPECT_FALSE(HitTest(&beyond, burst, scratch));
                EXPECT_EQ(rim.seen.kind, kActorBurst);
                EXPECT_EQ(rim.seen.damage, c.damage);
                EXPECT_EQ(rim.seen.weight, c.weight);
                EXPECT_EQ(rim.seen.owner, 1);
                EXPECT_EQ(rim.seen.chain, 3);
                EXPECT_FALSE(rim.seen.hurtsPlayer);
                EXPECT_FLOAT_EQ(rim.seen.speedSquared, 1.0f);
                // The serial comes from the strike update alone: update 6 gives -7 and update 0
                // gives -1. Kinds 1 and 2 therefore both give -7.
                EXPECT_EQ(rim.seen.serial, -(c.strikeUpdate + 1));
            }
            // Ends the loop if a burst never goes away; the lifetime check below then fails.
            if (updates > 100) break;
            if (AskedForEffect([] { Frame(); })) effects.push_back(updates);
            if (BurstCount() == 0) break;
        }
        EXPECT_EQ(striking, std::vector<int>{c.strikeUpdate});
        EXPECT_EQ(effects, c.effect ? std::vector<int>{c.strikeUpdate} : std::vector<int>{});
        // The Frame that removed the burst is not yet in updates, because the break skips the
        // increment.
        EXPECT_EQ(updates + 1, c.lifetime);
    }
}

TEST_F(BurstTest, OneOwnersBurstsOfAKindShareTheirStrikeSerial) {
    // The enemy counts an (owner, serial) pair once, so this is what stops
    // a crowd of one player's bursts from hitting the same enemy over and over.
    struct Strike {
        int owner, kind, serial;
    };
    std::vector<Strike> strikes;
    // Strikes fall on spawn frame plus strike update: 0 + 6, 3 + 6, 5 + 6 and 7 + 4, so all four
    // are over well within 30 frames.
    const int spawns[][3] = {{0, 0, 1}, {3, 0, 1}, {5, 1, 1}, {7, 0, 4}};  // frame, owner, kind
    for (int frame = 0, next = 0; frame < 30; ++frame) {
        while (next < 4 && spawns[next][0] == frame) {
            SpawnBurst(spawns[next][1], spawns[next][2], Vec2(300.0f + 20.0f * float(next), 300.0f), 1, 0.0f);
            ++next;
        }
        for (int i = 0; i < BurstCount(); ++i)
            if (BurstAt(i)->IsStriking())
                strikes.push_back({BurstAt(i)->HitOwner(), BurstAt(i)->BurstKind(), BurstAt(i)->HitSerial()});
        Frame();
    }
    ASSERT_EQ(strikes.size(), 4u);
    EXPECT_EQ(strikes[0].owner, strikes[1].owner);
    EXPECT_EQ(strikes[0].serial, strikes[1].serial);
    // The third and fourth bursts both strike in frame 11, so the order of the pool decides which
    // is recorded first. These two checks rely on the earlier spawn having the lower index.
    EXPECT_NE(strikes[2].owner, strikes[0].owner);       // another player's attack
    EXPECT_NE(strikes[3].serial, strikes[0].serial);     // another kind of burst
}

TEST_F(BurstTest, AShotDownBulletsPuffHarmsNothing) {
    const Vec2 at(400.0f, 300.0f);
    SpawnBullet(1, at, 0.0f);
    Bullet* downed = BulletAt(0);
    Probe shot(downed->Position());
    HitInfo scratch;
    HitTest(&shot, downed, scratch);
    Frame();
    ASSERT_EQ(BurstCount(), 1);
    Burst* puff = BurstAt(0);
    ASSERT_TRUE(puff->IsStriking());
    // A bullet and an enemy right on it in its strike are neither damaged nor destroyed.
    SpawnBullet(1, puff->Position(), 0.0f);
    Bullet* passing = BulletAt(0);
    // A spawned bullet has already moved one step, so it is put back onto the puff's centre.
    passing->SetPosition(puff->Position());
    Probe enemy(puff->Position());
    EXPECT_TRUE(HitTest(passing, puff, scratch));
    EXPECT_TRUE(HitTest(&enemy, puff, scratch));
    EXPECT_EQ(passing->Hp(), 1);
    EXPECT_FALSE(passing->IsRemoveRequested());
    EXPECT_EQ(enemy.seen.damage, 0);
    Frame();
    EXPECT_FALSE(puff->IsStriking());
    EXPECT_EQ(BulletCount(), 1);
}

TEST_F(BurstTest, FiresBackAtItsOwnerFromTheThirdLoop) {
    struct Case {
        int loop, kind, owner;
        bool fires;
    };
    const Case cases[] = {
        {0, 1, 0, false}, {1, 5, 0, false}, {2, 1, 0, true}, {2, 4, 1, true}, {2, 5, 0, true},
        {3, 1, 1, true},  {2, 2, 0, false}, {2, 3, 0, false},
        {2, 1, kNoPlayer, false},  // nobody to aim at
    };
    const Vec2 at(400.0f, 300.0f);
    // The two players stand in different directions, so a bullet aimed at the wrong owner fails
    // the velocity check.
    State().playerPosition[0] = at + Vec2(0.0f, -200.0f);  // straight above
    State().playerPosition[1] = at + Vec2(-200.0f, 0.0f);  // to the left
    for (const Case& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop) + " kind " + std::to_string(c.kind) + " owner " +
                     std::to_string(c.owner));
        // Pools are cleared at loop 0, where bursts do not fire back, so that clearing cannot
        // leave a bullet behind for the next case to count.
        State().loop = 0;
        ClearPools();
        State().loop = c.loop;
        SpawnBurst(c.owner, c.kind, at, 1, 0.0f);
        // Forty frames outlast the longest lifetime, 34 updates. The bullet count is checked
        // before each Frame, so a bullet may first appear in the very Frame that ends the burst.
        for (int frame = 0; frame < 40 && BurstCount() > 0; ++frame) {
            EXPECT_EQ(BulletCount(), 0);  // not before it ends
            Frame();
        }
        ASSERT_EQ(BurstCount(), 0);
        ASSERT_EQ(BulletCount(), c.fires ? 1 : 0);
        if (!c.fires) continue;
        Vec2 aim = State().playerPosition[c.owner] - at;
        Vec2 vel = BulletAt(0)->Velocity();
        // At loop 2 this is 3.75, so a burst owned by player 0, who is straight above, sends its
        // bullet off at (0, -3.75).
        float speed = 2.5f * (1.0f + 0.25f * float(c.loop));
        EXPECT_NEAR(vel.x, aim.x / aim.Length() * speed, 1e-4f);
        EXPECT_NEAR(vel.y, aim.y / aim.Length() * speed, 1e-4f);
    }
}

TEST_F(BurstTest, PrototypesNeverFireBack) {
    // At this loop an ending burst of kind 1, 4 or 5 would fire. No burst has been spawned here,
    // so deleting the pool must leave the bullet pool empty.
    State().loop = 2;
    DeleteBurstProc();
    EXPECT_EQ(BulletCount(), 0);
}

TEST_F(BurstTest, HoldsAtMost128) {
    // No Frame runs in this test, so no burst ends to free a slot, and none reaches update 6,
    // where kind 1 would make an effect report of its own.
    for (int i = 0; i < 128; ++i) SpawnBurst(0, 1, Vec2(400.0f, 300.0f), 0, 0.0f);
    ASSERT_EQ(BurstCount(), 128);
    SpawnBurst(0, 1, Vec2(400.0f, 300.0f), 0, 0.0f);
    EXPECT_EQ(BurstCount(), 128);
    EXPECT_STREQ(LastErrorReport(), "爆発登録数が限界");
}

}  // namespace
