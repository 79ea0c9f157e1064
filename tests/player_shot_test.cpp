/*
 * Checks single Shot objects without a player: bouncing at the field edges, losing power on hits,
 * ageing and steering. Each shot is built from a prototype of its kind, then moved by Update or
 * struck through OnHit, and its velocity, power and removal request are read back. Angles are in
 * degrees with 90 pointing up, which is negative y.
 */
#include <gtest/gtest.h>

#include <string>

#include "actor/angles.h"
#include "actor/scenery.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/video.h"
#include "player/shot.h"
#include "video_support.h"

namespace {

class ShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!OpenHeadlessVideo(error)) GTEST_SKIP() << error;
        SetDataDir(PERMOKA_DATA_DIR);
        InitGameState();
        InitScenery();
    }
};

TEST_F(ShotTest, ShotsBounceOffTheFieldEdges) {
    struct Case {
        Vec2 start;
        float angle;
        bool xFlips;
    } cases[] = {{{400.0f, 500.0f}, 270.0f, false}, {{10.0f, 300.0f}, 180.0f, true}, {{790.0f, 300.0f}, 0.0f, true},
                 {{400.0f, 10.0f}, 90.0f, false}};
    Shot prototype(1);
    for (const Case& c : cases) {
        Shot shot(0, 0, prototype, c.start, c.angle);
        // The speed of kind 1 is 12 a frame, so three updates are enough to cross the 10 or 20
        // pixels to the edge. A bounce turns one axis round and keeps the other, with no speed
        // lost.
        Vec2 fired = Direction(c.angle) * 12.0f;
        for (int i = 0; i < 3; ++i) shot.Update();
        Vec2 v = shot.Velocity();
        EXPECT_FLOAT_EQ(v.x, c.xFlips ? -fired.x : fired.x) << c.angle;
        EXPECT_FLOAT_EQ(v.y, c.xFlips ? fired.y : -fired.y) << c.angle;
        Vec2 p = shot.Position();
        EXPECT_TRUE(p.x >= 0.0f && p.x <= 800.0f && p.y >= 0.0f && p.y <= 520.0f) << c.angle;
    }
}

TEST_F(ShotTest, HitsUsePowerAndOnlyRealHitsEndTheShot) {
    struct Case {
        int kind;
        int otherKind;
        int damage;
        bool ends;
        int power;
    } cases[] = {
        {1, kActorBullet, 1, true, 0},   // a weak shot dies on a bullet
        {4, kActorBullet, 1, false, 6},  // a charged Girl shot passes through untouched
        {1, kActorItem, 0, false, 1},    // pushes the item and flies on
        {6, kActorEnemy, 3, true, 1},
        {3, kActorEnemy, 5, true, 0},    // never below zero
    };
    for (const Case& c : cases) {
        Shot prototype(c.kind);
        // The 7 is the hit serial, which has to survive the hit unchanged.
        Shot shot(0, 7, prototype, Vec2(400.0f, 300.0f), 0.0f);
        HitInfo info;
        info.kind = c.otherKind;
        info.damage = c.damage;
        info.position = Vec2(420.0f, 300.0f);
        shot.OnHit(info);
        EXPECT_EQ(shot.RemoveRequested(), c.ends) << c.kind << " vs " << c.otherKind;
        EXPECT_EQ(shot.HitDamage(), c.power) << c.kind << " vs " << c.otherKind;
        EXPECT_EQ(shot.HitSerial(), 7);
    }
}

TEST_F(ShotTest, LifetimeEndsTheShotOnItsLastFrame) {
    for (int kind : {1, 2, 3, 4, 5, 6}) {
        Shot prototype(kind);
        Shot shot(0, 0, prototype, Vec2(400.0f, 300.0f), 90.0f);  // firing ran one frame
        // Standing still, the shot meets no edge, so only its age can end it.
        shot.SetVelocity(Vec2(0.0f, 0.0f));
        // Firing counts as frame 1 and this loop runs lifetime - 2 updates, which makes lifetime -
        // 1 frames. The single update after it is the last: with a lifetime of 30 that would be 1
        // + 28 + 1.
        for (int age = 1; age < kShotDefs[kind].lifetime - 1; ++age) shot.Update();
        EXPECT_FALSE(shot.RemoveRequested()) << kind;
        shot.Update();
        EXPECT_TRUE(shot.RemoveRequested()) << kind;
    }
}

TEST_F(ShotTest, SteeringIsCappedAndHeadingKeepsTheKindsSpeed) {
    Shot prototype(5);  // Space's normal shot: speed 5, steered up to 8
    Shot shot(0, 0, prototype, Vec2(400.0f, 300.0f), 0.0f);
    // Sixty pushes upwards are far more than the cap needs, and they also turn the shot from level
    // to almost straight up.
    for (int i = 0; i < 60; ++i) shot.Steer(90.0f);
    EXPECT_NEAR(shot.Velocity().Length(), 8.0f, 1e-4f);
    EXPECT_LT(shot.Velocity().y, -7.9f);
    shot.SetVelocity(Vec2(0.0f, 0.0f));
    shot.SetHeading(180.0f);
    // From a standstill the heading restores the kind's own speed of 5.
    EXPECT_NEAR(shot.Velocity().x, -5.0f, 1e-4f);
    EXPECT_NEAR(shot.Velocity().y, 0.0f, 1e-4f);
    shot.Steer(180.0f);
    shot.SetHeading(270.0f);
    // One push along its own direction raised the speed to 5 * 1.075 = 5.375, and the new heading
    // carries that on instead of falling back to 5.
    EXPECT_NEAR(shot.Velocity().y, 5.0f * 1.075f, 1e-4f) << "a faster shot keeps its speed";
}

}  // namespace
