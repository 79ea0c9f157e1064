/*
 * Drives Player and Guide objects frame by frame under headless video and compares their motion,
 * timers, shots and drawing with fixed numbers. The fixture resets the shared State(), scenery and
 * input, then empties the terrain map, so a test that wants platforms has to place them before it
 * steps a player. Buttons travel as logical bits through Pad into SampleInput, and the Update that
 * follows acts on them. Settle takes a new player past its floating, invincible start, so later
 * readings show only what the test itself causes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actor/scenery.h"
#include "actor/terrain_map.h"
#include "battle/life.h"
#include "frame/game_state.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/image_registry.h"
#include "platform/player_input.h"
#include "platform/video.h"
#include "player/player.h"
#include "video_support.h"

namespace {

constexpr float kGravity = 0.47f;
constexpr uint16_t kNone = 0;
constexpr float kGroundY = 497.0f;    // a 48-pixel box resting on the field bottom
constexpr float kPlatformY = 360.0f;  // resting on row 12 (y 384) of layout 0

// Logical buttons to the raw pad bits behind them.
uint32_t Pad(uint16_t buttons) {
    // ORs together the default mask of each set bit, so several buttons can be pressed in one
    // frame. Bits at or above kLogicalButtons are ignored.
    uint32_t raw = 0;
    for (int b = 0; b < kLogicalButtons; ++b)
        if (buttons & (1u << b)) raw |= kDefaultMasks[b];
    return raw;
}

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // GTEST_SKIP returns from SetUp at once and the test body does not run, so nothing below
        // may be needed for cleaning up.
        if (!OpenHeadlessVideo(error)) GTEST_SKIP() << error;
        SetDataDir(PERMOKA_DATA_DIR);
        InitGameState();
        InitScenery();
        ResetAllInput();
        State().verticalScale = kGravity;
        // A bare field unless a test brings the platforms in.
        LoadMap(0);
        State().terrainMap->ClearMap();
    }

    static void PlacePlatforms() {
        // SetUp has cleared the map, so the layout is loaded again. The 300 updates have to run
        // here because Step advances the player but not the map.
        LoadMap(0);
        for (int i = 0; i < 300; ++i) State().terrainMap->UpdateMap();
    }

    static void Step(Player& p, uint16_t buttons, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Sampling comes before Update so the player acts on this frame's buttons. Repeating
            // the same mask means holding; a second press needs a step without the button in
            // between. Input goes to slot 0 whatever player is passed in.
            SampleInput(0, Pad(buttons), nullptr);
            p.Update();
        }
    }

    // Past the weightless start and the invincibility, standing still.
    static void Settle(Player& p) { Step(p, kNone, 300); }
};

TEST_F(PlayerTest, TheBoyJumpsTwiceBeforeLandingTheOthersOnce) {
    struct Case {
        int character;
        int jumps;
    } cases[] = {{kCharacterBoy, 2}, {kCharacterGirl, 1}, {kCharacterSpace, 1}};
    for (const Case& c : cases) {
        Player p(0, c.character);
        Settle(p);
        // Position is the centre of the box, so its lowest pixel is y + height / 2 - 1: for a
        // 48-pixel box at 497 that is 497 + 24 - 1 = 520.
        ASSERT_NEAR(p.Position().y + p.Size().y / 2.0f - 1.0f, 520.0f, 0.01f) << c.character << " rests on the ground";
        int impulses = 0;
        for (int press = 0; press < 3; ++press) {
            // One press is two frames held and two released, so the three presses fill twelve
            // frames, all before the player can land and regain its jumps.
            for (int f = 0; f < 4; ++f) {
                float before = p.Velocity().y;
                Step(p, f < 2 ? uint16_t(kButtonJump) : kNone);
                // Up is negative y. Gravity only raises the velocity, so a fall of more than 4
                // within one frame can only be a new jump impulse.
                if (p.Velocity().y < before - 4.0f) ++impulses;
            }
        }
        EXPECT_EQ(impulses, c.jumps) << c.character;
        EXPECT_EQ(p.JumpCount(), c.jumps) << c.character;
        // Still off the ground: a landing within the twelve frames would make the jump counts
        // above meaningless.
        EXPECT_LT(p.Position().y + p.Size().y / 2.0f - 1.0f, 519.0f) << c.character;
    }
}

TEST_F(PlayerTest, DownWithJumpDropsThroughAPlatformInsteadOfJumping) {
    struct Case {
        uint16_t buttons;
        bool dropped;
    } cases[] = {{uint16_t(kButtonDown | kButtonJump), true}, {kButtonJump, false}};
    PlacePlatforms();
    for (const Case& c : cases) {
        Player p(0, kCharacterBoy);
        Settle(p);
        // 360 + 24 - 1 = 383, the pixel just above the platform's top at 384.
        ASSERT_NEAR(p.Position().y, kPlatformY, 0.01f);
        float lowestVy = 0.0f;
        Step(p, c.buttons);
        // Starts at 0 and takes only smaller values, so it ends below 0 only if the player moved
        // upwards at some time. A plain drop leaves it at 0.
        lowestVy = std::fmin(lowestVy, p.Velocity().y);
        for (int i = 0; i < 80; ++i) {
            // The mask releases jump after the first frame but keeps down held where the case has
            // it. Eighty frames cover either the 137-pixel fall to the ground or the whole jump
            // back to the platform.
            Step(p, c.buttons & kButtonDown);
            lowestVy = std::fmin(lowestVy, p.Velocity().y);
        }
        EXPECT_NEAR(p.Position().y, c.dropped ? kGroundY : kPlatformY, 0.01f) << c.buttons;
        EXPECT_EQ(lowestVy < 0.0f, !c.dropped) << "jumped";
    }
}

TEST_F(PlayerTest, OnlyTheBoySpeedsUpFromThe36thFrameOfWalking) {
    struct Case {
        int character;
        int frame;
        float factor;
    } cases[] = {{kCharacterBoy, 1, 1.0f},  {kCharacterBoy, 35, 1.0f},  {kCharacterBoy, 36, 1.5f},
                 {kCharacterBoy, 60, 1.5f}, {kCharacterGirl, 36, 1.0f}, {kCharacterGirl, 60, 1.0f}};
    for (const Case& c : cases) {
        Player p(0, c.character);
        Settle(p);
        // Each case has a new player, so its walking count starts from nothing and c.frame is the
        // exact number of frames walked. Frames 35 and 36 sit on either side of the change.
        Step(p, kButtonRight, c.frame);
        EXPECT_FLOAT_EQ(p.Accel().x, p.Def().walkAccel * c.factor) << c.character << " frame " << c.frame;
    }
    // Turning round starts the count again.
    Player boy(0, kCharacterBoy);
    Settle(boy);
    Step(boy, kButtonRight, 50);
    Step(boy, kButtonLeft);
    // After 50 frames the Boy is past the speed-up, yet the first frame to the left has the plain
    // walkAccel without the 1.5.
    EXPECT_FLOAT_EQ(boy.Accel().x, -boy.Def().walkAccel);
}

TEST_F(PlayerTest, InvincibilityBlinksAndShieldsFromHarmButNotFromPushes) {
    Player p(0, kCharacterBoy);
    int hidden = 0;
    bool hiddenAt140 = false, shownAt139 = false;
    while (true) {
        Step(p, kNone);
        int t = p.InvincibleTimer();
        if (!p.BodyShown()) ++hidden;
        // Hidden at 140 and shown at 139 fixes where in the count the blink falls, which the total
        // alone would not.
        if (t == 140) hiddenAt140 = !p.BodyShown();
        if (t == 139) shownAt139 = p.BodyShown();
        // In the middle of the invincible time, a harmful hit must not start the miss motion,
        // while a harmless shove along angle 0 must still push to the right.
        if (t == 100) {
            HitInfo harm;
            harm.hurtsPlayer = true;
            harm.kind = kActorBullet;
            p.OnHit(harm);
            EXPECT_NE(p.CurrentMotionId(), Player::kMissMotion);
            HitInfo shove;
            shove.kind = kActorShot;
            shove.angle = 0.0f;
            shove.weight = 2;
            p.OnHit(shove);
            EXPECT_GT(p.Velocity().x, 0.0f) << "the push still applies";
        }
        if (t == 0) break;
    }
    // Two frames in twenty over the 150 frames, the last one alone.
    EXPECT_EQ(hidden, 15);
    EXPECT_TRUE(hiddenAt140);
    EXPECT_TRUE(shownAt139);
    EXPECT_TRUE(p.BodyShown());

    // The same harmful hit as at timer 100 now counts, because the timer has run out.
    HitInfo harm;
    harm.hurtsPlayer = true;
    harm.kind = kActorBullet;
    p.OnHit(harm);
    EXPECT_EQ(p.CurrentMotionId(), Player::kMissMotion);
    EXPECT_TRUE(State().missed[0]);
}

TEST_F(PlayerTest, AMissEndsInARespawnWhileLivesRemainElseOut) {
    struct Case {
        int lives;
        bool out;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        Player p(0, kCharacterBoy);
        Settle(p);
        LifeOf(0).SetLives(c.lives);
        HitInfo harm;
        harm.hurtsPlayer = true;
        p.OnHit(harm);
        Step(p, kNone, 50);
        // Fifty frames after the hit the player has not left the height where it was struck.
        EXPECT_NEAR(p.Position().y, kGroundY, 0.01f) << "frozen first";
        Step(p, kNone, 100);
        EXPECT_EQ(p.IsOut(), c.out);
        EXPECT_EQ(State().playerDown[0], c.out);
        // Zero in both cases: the respawn uses up the one life, and a player with none left does
        // not go below zero.
        EXPECT_EQ(LifeOf(0).Lives(), 0);
        if (c.out) {
            EXPECT_EQ(p.CurrentMotionId(), Player::kMissMotion);
            continue;
        }
        // The timer counts down each frame, so the exact 149 after 150 steps also pins the frame
        // of the respawn.
        EXPECT_EQ(p.InvincibleTimer(), 149);
        EXPECT_NE(p.CurrentMotionId(), Player::kMissMotion);
        // Gravity is back at once: only a new player floats for its first frames.
        Step(p, kNone, 10);
        EXPECT_GT(p.Position().y, 30.0f);
    }
}

TEST_F(PlayerTest, AFourthShotWaitsForAFreeSlotAndLeavesTheMotionAlone) {
    Player p(0, kCharacterBoy);
    Settle(p);
    for (int i = 0; i < 3; ++i) {
        Step(p, kButtonShot);
        // The empty frame makes each shot a new press instead of one long hold.
        Step(p, kNone);
    }
    ASSERT_EQ(p.ShotCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(p.ShotAt(i), nullptr);
    EXPECT_EQ(p.ShotAt(3), nullptr);
    // Motion ids from 10 up are taken as firing. The wait is bounded and ends as soon as the id
    // drops, so the three shots are still flying when the fourth press comes; the asserts below
    // check both.
    for (int i = 0; i < 30 && p.CurrentMotionId() >= 10; ++i) Step(p, kNone);
    int motion = p.CurrentMotionId();
    ASSERT_LT(motion, 10) << "the firing motion outlasted the shots";
    ASSERT_EQ(p.ShotCount(), 3);
    Step(p, kButtonShot);
    EXPECT_EQ(p.ShotCount(), 3);
    EXPECT_EQ(p.CurrentMotionId(), motion);
    // Once the shots have died the slots take new ones.
    Step(p, kNone, 40);
    EXPECT_EQ(p.ShotCount(), 0);
    Step(p, kButtonShot);
    EXPECT_EQ(p.ShotCount(), 1);
}

TEST_F(PlayerTest, SpaceRecoilsOnlyInTheAirAfterAJump) {
    struct Case {
        bool airborne;
        // A recoil to the left of 5 * 0.75 = 3.75 in the air, none on the ground.
        float vx;
    } cases[] = {{false, 0.0f}, {true, -5.0f * 0.75f}};
    for (const Case& c : cases) {
        Player p(0, kCharacterSpace);
        Settle(p);
        if (c.airborne) Step(p, kButtonJump);
        EXPECT_EQ(p.Friction().x == 0.0f, c.airborne);
        // Jump stays held in the air case, so firing is the only new press in this frame.
        Step(p, uint16_t(kButtonShot | (c.airborne ? kButtonJump : 0)));
        ASSERT_EQ(p.ShotCount(), 1);
        EXPECT_FLOAT_EQ(p.Velocity().x, c.vx) << c.airborne;
    }
}

TEST_F(PlayerTest, TheBoysMarkerGlidesToItsTargetTheOthersJump) {
    struct Case {
        int character;
        // 1 - 8/27 is about 0.704, so the Boy's marker goes from x 100 to about 163.3 of the 190
        // it is heading for; a share of 1 arrives at once.
        float share;  // of the way covered by one SetTarget and one step
    } cases[] = {{kCharacterBoy, 1.0f - 8.0f / 27.0f}, {kCharacterGirl, 1.0f}, {kCharacterSpace, 1.0f}};
    for (const Case& c : cases) {
        Guide guide(c.character);
        guide.SetAnchor(Vec2(100.0f, 100.0f));
        guide.SetTarget(Vec2(90.0f, 0.0f));
        guide.Update();
        EXPECT_NEAR(guide.CurrentPosition().x, 100.0f + 90.0f * c.share, 0.01f) << c.character;
        guide.SetTarget(Vec2(90.0f, 0.0f));
        guide.Update();
        // The second step covers the same share of what is left: 0.704 + 0.296 * 0.704 is about
        // 0.912, or x 182.1.
        float second = c.share + (1.0f - c.share) * c.share;
        EXPECT_NEAR(guide.Position().x, 100.0f + 90.0f * second, 0.01f) << c.character << " trails on";
    }
}

TEST_F(PlayerTest, ThePlayerPublishesItsPositionEveryFrame) {
    Player p(1, kCharacterGirl);
    Step(p, kNone, 3);
    EXPECT_EQ(State().playerPosition[1], p.Position());
    EXPECT_EQ(LivePlayerCount(), 1);
    // The index counts live players, not player numbers: player 1 is alone and so found at 0.
    EXPECT_EQ(LivePlayerAt(0), &p);
}

}  // namespace

TEST_F(PlayerTest, ShotsFiredAfterTheAgeStopsStillCarryTheirOwnSerials) {
    Player p(0, kCharacterBoy);
    // More than 65535 frames, so the age has stopped and is equal for both shots below. Serials
    // taken from the age alone would be the same.
    Step(p, kNone, 65600);
    ASSERT_EQ(p.Age(), 65535);
    int serials[2];
    for (int& serial : serials) {
        Step(p, kButtonShot);
        ASSERT_EQ(p.ShotCount(), 1);
        serial = p.ShotAt(0)->HitSerial();
        // Lets the shot die, so that ShotAt(0) is the new shot in the next round.
        Step(p, kNone, 60);
        ASSERT_EQ(p.ShotCount(), 0);
    }
    EXPECT_NE(serials[0], serials[1]) << "two shots of one player count as one attack";
}

// The charge-full ring must show on every frame of the hold once the charge is
// full, for every character, and go with the release.
TEST_F(PlayerTest, TheChargeRingShowsForTheWholeFullHoldAndGoesOnRelease) {
    const int sheet = LoadImage("Charge.bmp");
    ASSERT_GE(sheet, 0);
    for (int ch = 0; ch < 3; ++ch) {
        SCOPED_TRACE(ch);
        Player p(0, ch);
        Settle(p);
        // Finding the ring relies on DeriveImage giving the player's own handle for the same
        // rectangle of the same sheet. Each character's ring lies one ring size further right.
        const int ring = DeriveImage(ch * Player::kChargeRingSize, 0, Player::kChargeRingSize,
                                     Player::kChargeRingSize, sheet);
        auto ringDrawn = [&] {
            // Emptied before each drawing, so the count covers this one call and not the frames
            // before it.
            ClearDrawQueues();
            p.Draw();
            int found = 0;
            for (int i = 0; i < DrawQueueCount(); ++i)
                if (QueuedDraw(i).handle == ring) ++found;
            return found;
        };
        const int full = p.Def().chargeTime;
        // The first held frame is k = 1, so the ring is due at k == full exactly, and the 90 extra
        // frames show that it does not blink or go out.
        for (int k = 1; k <= full + 90; ++k) {
            Step(p, kButtonShot);
            ASSERT_EQ(ringDrawn(), k >= full ? 1 : 0) << "frame " << k << " of the hold";
            // Checked after ringDrawn has called Draw, so a Draw that changed the counter would
            // fail here. The counter also runs on past full.
            ASSERT_EQ(p.ChargeCounter(), k) << "drawing must leave the charge alone";
        }
        Step(p, kNone);
        EXPECT_EQ(ringDrawn(), 0);
    }
    ClearDrawQueues();
}
