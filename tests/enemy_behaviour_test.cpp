// Each kind's routine in a small scenario: spawn it somewhere, put its target
// somewhere else, run it frame by frame, and check what its row promises.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "actor/angles.h"
#include "actor/terrain_map.h"
#include "enemy/bullet_proc.h"
#include "enemy/enemy.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/video.h"
#include "video_support.h"

namespace {

// What one run showed, frame by frame (index = frames updated so far - 1).
struct Trace {
    // Position after each update, so pos[0] is already one step away from the spawn point, which
    // itself is not recorded. Run never stops early, so a row with 200 frames can index up to
    // pos[199].
    std::vector<Vec2> pos;
    std::vector<int> state;
    std::vector<int> bulletFrames;  // one entry per bullet, the frame it was fired
    // Filled in step with childKinds: entry i of both describes the same spawn request.
    std::vector<int> childFrames;   // one entry per spawn request
    std::vector<int> childKinds;
    std::vector<bool> touchable;
    // Stays -1 if the enemy never asked to go within the run; later frames do not overwrite the
    // first one.
    int removedAt = -1;             // first frame after which it asked to go
    // Velocity and angle are read once, after the last update, unlike the per-frame vectors above.
    Vec2 lastVel;
    float lastAngle = 0.0f;

    // Linear search for the first index whose recorded state is s. The result is a frame index
    // that can be used directly in pos, touchable and the other per-frame vectors.
    int FirstFrameInState(int s) const {
        for (size_t i = 0; i < state.size(); ++i)
            if (state[i] == s) return int(i);
        // Checks that go on to index pos with the result must first ASSERT that it is positive, or
        // a state never reached would read pos[-1].
        return -1;
    }
};

// One row of kScenarios. The rows are filled by position, so a new field belongs at the end with a
// default, as platforms has; put in the middle it would shift the values of every row.
struct Scenario {
    const char* name;
    int kind;
    Vec2 spawn;
    Vec2 target;
    int frames;
    int loop = 0;
    // Runs before the update of frame f (to wound it, for instance).
    std::function<void(Enemy&, int f)> poke;
    // Called once with the finished trace, after the enemy has been updated for the last time. Run
    // does not test it for emptiness the way it does poke, so each row has to supply one.
    std::function<void(const Trace&)> check;
    bool platforms = false;
};

// Test output names the scenario instead of dumping its bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Runs one Scenario per test. The game state, the bullets and the spawn queue are global and
// outlive a test, so SetUp and TearDown clean them on both sides of each run.
class EnemyBehaviourTest : public ::testing::TestWithParam<Scenario> {
protected:
    // Done once for all the scenarios: the data has to be in place and the bullet proc has to
    // exist before an enemy is built or fires.
    static void SetUpTestSuite() {
        UseGeneratedData();
        CreateBulletProc();
    }
    static void TearDownTestSuite() { DeleteBulletProc(); }

    // Leaves no bullets or spawn requests from an earlier test, and sets the parts of the global
    // state that are the same for each scenario. Loop, target and terrain differ by row and are
    // set in Run.
    void SetUp() override {
        if (!Video::IsOpen()) GTEST_SKIP() << "no video";
        RemoveAllBullets();
        UpdateAllProcs();
        int kind;
        Vec2 at;
        // Pops until the queue reports empty. A request left by an earlier test would otherwise be
        // popped after the first update in Run and recorded as a child of this enemy at frame 0.
        while (PopSpawnRequest(kind, at)) {}
        State().playerCount = 1;
        State().verticalScale = 0.47f;
    }
    // Puts back the global state that Run changed, so that later tests in the same program do not
    // see this scenario's loop, target or bullets.
    void TearDown() override {
        State().loop = 0;
        State().terrainMap = savedMap;
        State().playerPosition[0] = Vec2();
        RemoveAllBullets();
        UpdateAllProcs();
    }

    // Builds the scenario's world in the global state, then steps a single enemy through it and
    // records what each update did. Only the enemy is updated: no procs run between frames and the
    // target stands still, so each change in the trace comes from the enemy's own routine or from
    // poke.
    Trace Run(const Scenario& s) {
        State().loop = s.loop;
        State().playerPosition[0] = s.target;
        // Lives on this stack frame while State() holds a bare pointer to it, so the saved pointer
        // must be put back before Run returns.
        TerrainMap map;
        savedMap = State().terrainMap;
        // Without platforms the enemy has no terrain at all, whatever map an earlier test may have
        // left, and only the limits of the field can stop it.
        State().terrainMap = nullptr;
        if (s.platforms) {
            map.SetLayout(0);
            // The map is advanced 400 times before the enemy exists and not again in the frame
            // loop, so the platforms keep their places for the whole run.
            for (int i = 0; i < 400; ++i) map.UpdateMap();
            State().terrainMap = &map;
        }
        // The enemy is made from a prototype of its kind. Declared first, the prototype is
        // destroyed last and outlives the enemy built from it.
        Enemy prototype(s.kind);
        Enemy enemy(prototype, s.spawn, -1);
        Trace t;
        for (int f = 0; f < s.frames; ++f) {
            // Comes before the update, so that the routine can react in the same frame: a wound at
            // f 5 shows up as a new state at index 5, not 6.
            if (s.poke) s.poke(enemy, f);
            // Bullets are found by the growth of the count across this one update. Four fired
            // together add four entries with the same frame number, as the IceTetran row expects.
            int bullets = BulletCount();
            enemy.Update();
            for (int b = bullets; b < BulletCount(); ++b) t.bulletFrames.push_back(f);
            int kind;
            Vec2 at;
            // Drained after each update, so a request carries the frame that made it. The children
            // are only noted, never built, and cannot disturb the trace.
            while (PopSpawnRequest(kind, at)) {
                t.childFrames.push_back(f);
                t.childKinds.push_back(kind);
            }
            t.pos.push_back(enemy.Position());
            t.state.push_back(enemy.state);
            t.touchable.push_back(enemy.IsTouchable());
            // The loop goes on after the request, which keeps the per-frame vectors at full
            // length.
            if (t.removedAt < 0 && enemy.IsRemoveRequested()) t.removedAt = f;
        }
        t.lastVel = enemy.vel;
        t.lastAngle = enemy.Angle();
        enemy.Discard();
        State().terrainMap = savedMap;
        return t;
    }

    // A member rather than a local of Run, because TearDown restores the map from it as well.
    TerrainMap* savedMap = nullptr;
};

TEST_P(EnemyBehaviourTest, DoesWhatItsRowSays) {
    const Scenario& s = GetParam();
    Trace t = Run(s);
    // An ASSERT that fails inside a check returns from that lambda only, not from this test, so
    // code added after this call would still run.
    s.check(t);
}

// Tolerance for float sums, in pixels for positions and steps and in degrees for angles. Rows that
// add up many growing steps use a wider one.
constexpr float kEps = 0.01f;

// Helper for poke. It writes hp directly on one exact frame, so a row can choose the hit points
// its routine reacts to without firing a shot. On other frames it does nothing.
void Wound(Enemy& e, int f, int at, int hp) {
    if (f == at) e.hp = hp;
}

// Rows list name, kind, spawn, target, frames, loop, poke, check and, if wanted, platforms. An
// empty {} for poke means no interference. Names become part of the test names, so they must be
// unique and hold only letters, digits and underscores. Y grows downwards, and frame numbers in
// the checks count from 0.
const Scenario kScenarios[] = {
    {"SpinnerN_drifts_left_one_pixel_a_frame", 1, {300, 200}, {600, 200}, 10, 0, {},
     [](const Trace& t) {
         // Ten updates of one pixel: 300 - 10 = 290. The target stands to the right, so moving
         // left shows that it is not being followed.
         EXPECT_NEAR(t.pos[9].x, 290.0f, kEps) << "leftwards whatever its facing";
         EXPECT_NEAR(t.pos[9].y, 200.0f, kEps);
     }},
    {"PodN_falls_and_settles_on_the_bottom", 2, {400, 100}, {200, 400}, 200, 0, {},
     [](const Trace& t) {
         int landed = t.FirstFrameInState(1);
         ASSERT_GT(landed, 0);
         EXPECT_GT(t.pos[landed].y, 300.0f);
         // Compared with the frame after landing rather than the landing frame itself, which
         // leaves one update for the height to settle.
         EXPECT_NEAR(t.pos[199].y, t.pos[landed + 1].y, kEps) << "stays down";
     }},
    {"EscaperN_backs_off_at_frame_90_without_fire_on_loop_0", 3, {700, 300}, {400, 300}, 120, 0, {},
     [](const Trace& t) {
         EXPECT_EQ(t.FirstFrameInState(2), 90);
         // The step into index 89 is the last one of the chase; the change of state comes with the
         // next update.
         EXPECT_NEAR(t.pos[89].x - t.pos[88].x, -3.0f, kEps);
         EXPECT_NEAR(t.pos[119].x - t.pos[118].x, 0.99f, kEps);  // -0.33 of its chase
         EXPECT_TRUE(t.bulletFrames.empty());
     }},
    {"EscaperN_fires_as_it_backs_off_on_loop_1", 3, {700, 300}, {400, 300}, 120, 1, {},
     [](const Trace& t) { EXPECT_EQ(t.bulletFrames, std::vector<int>{90}); }},
    {"HachiN_turns_on_its_first_frame_then_every_40", 4, {700, 100}, {700, 500}, 90, 0, {},
     [](const Trace& t) {
         // Heading 180 (left) turns towards straight down in 30-degree steps.
         EXPECT_NEAR(t.pos[0].x - 700.0f, 2.5f * std::cos(210.0f * kPi / 180.0f), kEps);
         EXPECT_NEAR(t.pos[39].x - t.pos[38].x, t.pos[1].x - t.pos[0].x, kEps) << "no turn before 40";
         // The second turn makes the heading 240 degrees, so the horizontal step is 2.5 * cos 240
         // = -1.25. The third, at frame 80, reaches 270 and the horizontal step becomes 0.
         EXPECT_NEAR(t.pos[40].x - t.pos[39].x, 2.5f * std::cos(240.0f * kPi / 180.0f), kEps);
         EXPECT_NEAR(t.pos[80].x - t.pos[79].x, 0.0f, kEps) << "pointing down after three turns";
         EXPECT_NEAR(t.lastAngle, 270.0f, kEps);
     }},
    {"HachiN_turns_every_15_from_loop_25", 4, {700, 100}, {700, 500}, 40, 25, {},
     [](const Trace& t) {
         // Turns now fall on frames 0, 15 and 30, so the heading is 240 from index 15 and straight
         // down from index 30.
         EXPECT_NEAR(t.pos[15].x - t.pos[14].x, 2.5f * std::cos(240.0f * kPi / 180.0f), kEps);
         EXPECT_NEAR(t.pos[30].x - t.pos[29].x, 0.0f, kEps);
     }},
    {"HachiN_kind_5_starts_downwards", 5, {300, 100}, {300, 500}, 5, 0, {},
     [](const Trace& t) { EXPECT_NEAR(t.pos[4].y - t.pos[3].y, 2.5f, kEps); }},
    {"RocketN_accelerates_the_way_it_faces", 6, {700, 200}, {100, 200}, 20, 0, {},
     [](const Trace& t) { EXPECT_NEAR(t.pos[19].x, 700.0f - 0.03f * 20 * 21 / 2, 0.05f); }},
    {"RocketV_accelerates_downwards", 7, {300, 100}, {100, 200}, 20, 0, {},
     [](const Trace& t) {
         // The speed grows before each move, so the steps are 0.04, 0.08 and so on up to 0.8.
         // Their sum is 0.04 * 210 = 8.4, which puts y at 108.4.
         EXPECT_NEAR(t.pos[19].y, 100.0f + 0.04f * 20 * 21 / 2, 0.05f);
         EXPECT_NEAR(t.pos[19].x, 300.0f, kEps);
     }},
    {"FreqN_waves_across_its_travel", 8, {700, 200}, {100, 200}, 90, 0, {},
     [](const Trace& t) {
         // Index 89 is the position after 90 updates, which at 2 pixels each makes 180.
         EXPECT_NEAR(t.pos[89].x, 700.0f - 180.0f, 0.05f);
         EXPECT_GT(t.pos[45].y, 230.0f) << "half a period off its line";
         EXPECT_NEAR(t.pos[89].y, 200.0f, 1.0f) << "back on its line after a period";
     }},
    {"FreqV_waves_sideways_while_falling", 9, {300, 50}, {100, 200}, 90, 0, {},
     [](const Trace& t) {
         EXPECT_NEAR(t.pos[89].y, 50.0f + 180.0f, 0.05f);
         EXPECT_GT(t.pos[45].x, 330.0f);
     }},
    {"HoverN_comes_in_drops_hovers_then_charges", 10, {760, 100}, {200, 300}, 200, 0, {},
     [](const Trace& t) {
         // The three phases are looked up first and then checked in order, since each ASSERT
         // guards the index used after it.
         int down = t.FirstFrameInState(1), hover = t.FirstFrameInState(2), charge = t.FirstFrameInState(3);
         ASSERT_GT(down, 0);
         EXPECT_LT(t.pos[down].x, 680.0f);
         ASSERT_GT(hover, down);
         EXPECT_GT(t.pos[hover].y, 456.0f);
         EXPECT_EQ(charge, hover + 45);
         EXPECT_NEAR(t.lastVel.Length(), 4.0f, kEps);
         EXPECT_LT(t.lastVel.x, 0.0f);
     }},
    {"CarN_drives_down_and_rides_the_bottom", 11, {700, 420}, {100, 200}, 100, 0, {},
     [](const Trace& t) {
         EXPECT_LT(t.pos[99].x, t.pos[98].x);
         EXPECT_NEAR(t.pos[99].y, t.pos[98].y, kEps);
         EXPECT_GT(t.pos[99].y, 470.0f);
     }},
    {"FallN_drops_straight_down_every_180", 12, {700, 100}, {100, 400}, 400, 0, {},
     [](const Trace& t) {
         ASSERT_GE(t.bulletFrames.size(), 2u);
         // Only the spacing of the shots is exact. The first may come anywhere within one
         // interval, so the row does not depend on where the enemy's timer starts.
         EXPECT_GE(t.bulletFrames[0], 1);
         EXPECT_LE(t.bulletFrames[0], 180);
         EXPECT_EQ(t.bulletFrames[1] - t.bulletFrames[0], 180);
     }},
    {"MeteoN_climbs_at_9_degrees", 13, {700, 300}, {100, 400}, 10, 0, {},
     [](const Trace& t) {
         EXPECT_NEAR(t.pos[9].x - t.pos[8].x, -2.4f * std::cos(9.0f * kPi / 180.0f), kEps);
         // The minus sign means up. At 9 degrees a step of 2.4 is about 2.37 across and 0.38 in
         // height.
         EXPECT_NEAR(t.pos[9].y - t.pos[8].y, -2.4f * std::sin(9.0f * kPi / 180.0f), kEps);
     }},
    {"MeteoFN_fires_one_aimed_bullet_every_240", 14, {700, 300}, {100, 400}, 400, 0, {},
     [](const Trace& t) { EXPECT_EQ(t.bulletFrames, (std::vector<int>{120, 360})); }},
    {"VertDN_dives_once_over_the_target", 15, {700, 100}, {400, 400}, 120, 0, {},
     [](const Trace& t) {
         int dive = t.FirstFrameInState(2);
         ASSERT_GT(dive, 0);
         EXPECT_LE(t.pos[dive].x, 400.0f);
         // The dive must not come late: on the frame before it, the enemy may be at most 3.6
         // pixels past the target. An x of 398 passes, 396 fails.
         EXPECT_GT(t.pos[dive - 1].x, 400.0f - 3.6f);
         // Measured between the first and second frames after the change, so the step of the
         // changeover frame itself does not count.
         EXPECT_NEAR(t.pos[dive + 2].y - t.pos[dive + 1].y, 7.0f, kEps);
     }},
    {"VertUN_shoots_up_once_under_the_target", 16, {700, 500}, {400, 100}, 100, 0, {},
     [](const Trace& t) {
         int up = t.FirstFrameInState(2);
         ASSERT_GT(up, 0);
         EXPECT_NEAR(t.pos[up + 2].y - t.pos[up + 1].y, -7.0f, kEps);
     }},
    {"FlowerN_veers_to_the_middle_then_turns_back", 17, {760, 100}, {100, 400}, 240, 0, {},
     [](const Trace& t) {
         EXPECT_GT(t.pos[50].y, t.pos[40].y) << "veers down towards the middle";
         // Three phases of 40, 42 and 60 frames put the turn back at frame 142.
         EXPECT_EQ(t.FirstFrameInState(4), 40 + 42 + 60);
         EXPECT_GT(t.lastVel.x, 0.0f) << "braked and turned back";
     }},
    {"MushN_hops_bounces_high_and_walks_again", 18, {700, 490}, {100, 400}, 200, 0, {},
     [](const Trace& t) {
         EXPECT_EQ(t.FirstFrameInState(2), 45);
         int bounce = t.FirstFrameInState(3);
         ASSERT_GT(bounce, 45);
         bool walkingAgain = false;
         // Searched from the bounce onwards, because state 1 before it would prove nothing about
         // walking again.
         for (int f = bounce; f < 200; ++f) walkingAgain = walkingAgain || t.state[f] == 1;
         EXPECT_TRUE(walkingAgain);
     }},
    {"WindN_loops_then_heads_for_the_target", 19, {700, 200}, {100, 200}, 80, 0, {},
     [](const Trace& t) {
         int coast = t.FirstFrameInState(3);
         // The phases before it last 21 and 45 frames, so the coast starts at 66 and is well under
         // way at the steps measured below.
         EXPECT_EQ(coast, 21 + 45);
         Vec2 step = t.pos[79] - t.pos[78];
         EXPECT_NEAR(step.Length(), 5.0f, kEps);
     }},
    {"CottonN_never_fires_on_loop_0", 20, {700, 300}, {100, 300}, 300, 0, {},
     [](const Trace& t) { EXPECT_TRUE(t.bulletFrames.empty()); }},
    {"CottonN_fires_90_then_every_135_on_loop_1", 20, {700, 300}, {100, 300}, 300, 1, {},
     [](const Trace& t) { EXPECT_EQ(t.bulletFrames, (std::vector<int>{90, 225})); }},
    {"BombBirdN_hit_once_falls_and_crashes", 21, {700, 100}, {100, 400}, 200, 0,
     [](Enemy& e, int f) { Wound(e, f, 5, 1); },
     [](const Trace& t) {
         // The wound is given before update 5, so the fall shows at that same index.
         EXPECT_EQ(t.FirstFrameInState(2), 5);
         int crash = t.FirstFrameInState(Enemy::kDying);
         ASSERT_GT(crash, 5);
         EXPECT_EQ(t.removedAt, crash + 1) << "DieNow: gone at the next update";
     }},
    {"PotN_makes_three_cottons_then_rests", 22, {700, 200}, {100, 400}, 230, 0, {},
     [](const Trace& t) {
         // Children come 45 frames apart, but the slot at 180 is missing: after three the pot
         // rests, and the next one comes 90 frames after the third.
         EXPECT_EQ(t.childFrames, (std::vector<int>{45, 90, 135, 225}));
         EXPECT_EQ(t.childKinds, (std::vector<int>{20, 20, 20, 20}));
     }},
    {"PotN_keeps_making_children_when_damaged", 22, {700, 200}, {100, 400}, 100, 0,
     [](Enemy& e, int f) { Wound(e, f, 10, 2); },
     [](const Trace& t) { EXPECT_EQ(t.childFrames, (std::vector<int>{45, 90})); }},
    {"Ammo_lunges_fires_twice_and_lunges_again", 23, {700, 200}, {100, 400}, 130, 0, {},
     [](const Trace& t) {
         EXPECT_EQ(t.bulletFrames, (std::vector<int>{45, 90}));
         EXPECT_EQ(t.FirstFrameInState(1), 120);
     }},
    {"CrabN_hit_once_jumps_backwards", 24, {700, 480}, {100, 400}, 40, 0,
     [](Enemy& e, int f) { Wound(e, f, 20, 1); },
     [](const Trace& t) {
         // The target is on the left, so a growing x means jumping away from it, and a shrinking y
         // means rising.
         EXPECT_EQ(t.FirstFrameInState(2), 20);
         EXPECT_GT(t.pos[22].x, t.pos[21].x) << "backwards";
         EXPECT_LT(t.pos[22].y, t.pos[21].y) << "up";
     }},
    {"Hitode_bounces_off_the_top", 25, {300, 60}, {100, 400}, 40, 0, {},
     [](const Trace& t) {
         EXPECT_LT(t.pos[1].y, t.pos[0].y);
         EXPECT_GT(t.pos[39].y, t.pos[38].y) << "heading down after the top";
     }},
    {"Hitode_bounces_off_the_bottom", 25, {300, 480}, {100, 400}, 40, 0, {},
     [](const Trace& t) { EXPECT_LT(t.pos[39].y, t.pos[38].y); }},
    {"Fuji_walks_level_and_fires_every_240", 26, {700, 300}, {100, 400}, 400, 0, {},
     [](const Trace& t) {
         EXPECT_NEAR(t.pos[99].x - t.pos[98].x, -2.0f, kEps);
         EXPECT_NEAR(t.pos[99].y, 300.0f, kEps);
         EXPECT_EQ(t.bulletFrames, (std::vector<int>{120, 360}));
     }},
    {"Fish_speeds_towards_where_the_target_was", 27, {700, 300}, {100, 300}, 30, 0, {},
     [](const Trace& t) {
         // As with the rockets, the speed grows before each move: 0.14 * 465 = 65.1, so x ends
         // near 634.9.
         EXPECT_NEAR(t.pos[29].x, 700.0f - 0.14f * 30 * 31 / 2, 0.05f);
         EXPECT_NEAR(t.lastAngle, 180.0f, kEps);
     }},
    {"Mine_lights_its_fuse_near_the_target_and_blows", 28, {700, 300}, {560, 300}, 120, 0, {},
     [](const Trace& t) {
         int lit = t.FirstFrameInState(2);
         ASSERT_GT(lit, 0);
         EXPECT_LT(std::fabs(t.pos[lit].x - 560.0f), 100.0f);
         // The fuse burns for 45 frames from the one that lit it.
         EXPECT_EQ(t.FirstFrameInState(Enemy::kDying), lit + 45);
     }},
    {"Mine_at_exactly_2_hp_holds_its_fuse", 28, {700, 300}, {100, 300}, 150, 0,
     [](Enemy& e, int f) { Wound(e, f, 10, 2); },
     [](const Trace& t) {
         EXPECT_EQ(t.FirstFrameInState(2), 10);
         // The target is 600 pixels away, so the wound alone lit this fuse. A 45-frame fuse lit at
         // 10 would end at 55, and the run goes on to 150 without the mine dying.
         EXPECT_EQ(t.FirstFrameInState(Enemy::kDying), -1);
     }},
    {"Volcano_erupts_four_bullets", 29, {700, 300}, {100, 300}, 240, 0, {},
     [](const Trace& t) { EXPECT_EQ(t.bulletFrames, (std::vector<int>{91, 121, 151, 181})); }},
    {"Phenix_waits_then_swoops_and_pulls_up", 30, {700, 100}, {300, 400}, 150, 0, {},
     [](const Trace& t) {
         EXPECT_NEAR(t.pos[60].x, t.pos[50].x, kEps) << "hangs still";
         // Phases of 40, 45 and 30 frames, so the state changes at 115, and the hang checked above
         // lies inside the second of them.
         EXPECT_EQ(t.FirstFrameInState(4), 40 + 45 + 30);
         // The final vertical speed is compared with the step just after the change: a smaller
         // value means that the fall is slowing or has turned into a climb.
         EXPECT_LT(t.lastVel.y, t.pos[116].y - t.pos[115].y) << "pulls up";
     }},
    {"Frame_wobbles_towards_the_target", 31, {700, 300}, {100, 300}, 60, 0, {},
     [](const Trace& t) {
         EXPECT_NEAR(t.pos[1].x - t.pos[0].x, -3.0f, kEps);
         EXPECT_GT(t.pos[40].y, 300.5f);
     }},
    {"FireMan_falls_then_runs_along_the_bottom", 32, {700, 300}, {100, 300}, 120, 0, {},
     [](const Trace& t) {
         EXPECT_NEAR(t.pos[5].x, 700.0f, kEps) << "falls straight";
         EXPECT_NEAR(t.pos[119].x - t.pos[118].x, -4.0f, kEps);
         EXPECT_NEAR(t.pos[119].y, t.pos[118].y, kEps);
     }},
    {"FireMan_walks_along_a_platform", 32, {200, 300}, {700, 300}, 60, 0, {},
     [](const Trace& t) {
         EXPECT_NEAR(t.pos[59].x - t.pos[58].x, 4.0f, kEps);
         // Without a platform it would run along the field bottom, far below this line, so the
         // height tells the two cases apart.
         EXPECT_LT(t.pos[59].y, 384.0f) << "stands on the platform at y 384";
     },
     true},
    {"Frog_leaps_at_the_target_without_fire_on_loop_0", 33, {700, 480}, {100, 400}, 200, 0, {},
     [](const Trace& t) {
         EXPECT_EQ(t.FirstFrameInState(2) >= 0, true);
         EXPECT_LT(t.pos[199].x, 700.0f);
         EXPECT_TRUE(t.bulletFrames.empty());
     }},
    {"Frog_fires_with_each_leap_on_loop_1", 33, {700, 480}, {100, 400}, 200, 1, {},
     [](const Trace& t) { EXPECT_FALSE(t.bulletFrames.empty()); }},
    {"FireBomb_bursts_at_the_bottom", 34, {300, 100}, {100, 400}, 200, 0, {},
     [](const Trace& t) {
         int burst = t.FirstFrameInState(Enemy::kDying);
         ASSERT_GT(burst, 0);
         // Checks that it burst low in the field and not on the way down; the removal request
         // follows one update after the burst.
         EXPECT_GT(t.pos[burst].y, 450.0f);
         EXPECT_EQ(t.removedAt, burst + 1);
     }},
    {"SurpriChu_is_untouchable_until_it_drops", 35, {600, 100}, {100, 400}, 200, 0, {},
     [](const Trace& t) {
         EXPECT_FALSE(t.touchable[50]);
         EXPECT_EQ(t.FirstFrameInState(2), 100);
         // Becomes touchable in the same update that starts the drop, not one later.
         EXPECT_TRUE(t.touchable[100]);
         EXPECT_GT(t.FirstFrameInState(3), 100);
         EXPECT_NEAR(t.pos[199].x - t.pos[198].x, -6.0f, kEps);
     }},
    {"EscapeChu_stops_chasing_when_close", 36, {700, 300}, {300, 300}, 120, 0, {},
     [](const Trace& t) {
         EXPECT_EQ(t.FirstFrameInState(2), 90);
         EXPECT_NEAR(t.pos[119].x - t.pos[118].x, -3.0f, kEps) << "coasts on";
     }},
    {"JumpChu_hit_once_leaps_onto_the_target_in_50_frames", 37, {700, 480}, {400, 300}, 80, 0,
     [](Enemy& e, int f) { Wound(e, f, 20, 1); },
     [](const Trace& t) {
         EXPECT_EQ(t.FirstFrameInState(2), 20);
         // Aimed from where it stood before its take-off step.
         EXPECT_NEAR(t.pos[70].x, 400.0f, 2.5f);
         // Index 70 is the take-off at 20 plus 50 frames. Height is allowed 12 pixels of error
         // against 2.5 across.
         EXPECT_NEAR(t.pos[70].y, 300.0f, 12.0f);
     }},
    {"RollChuM_hit_once_jumps_away", 38, {500, 480}, {300, 400}, 40, 0,
     [](Enemy& e, int f) { Wound(e, f, 20, 1); },
     [](const Trace& t) {
         EXPECT_EQ(t.FirstFrameInState(2), 20);
         // The target is to the left, so a positive step leads away from it.
         EXPECT_NEAR(t.pos[22].x - t.pos[21].x, 4.0f, kEps) << "away from the target";
     }},
    // Walking for ten seconds, on the field bottom and on a platform.
    {"JumpChu_standing_gains_no_fall_speed", 37, {700, 480}, {100, 300}, 600, 0, {},
     [](const Trace& t) { EXPECT_LT(t.lastVel.y, 1.0f); }},
    {"JumpChu_standing_on_a_platform_gains_no_fall_speed", 37, {500, 300}, {100, 300}, 600, 0, {},
     [](const Trace& t) { EXPECT_LT(t.lastVel.y, 1.0f); }, true},
    {"RollChuM_standing_gains_no_fall_speed", 38, {700, 480}, {100, 400}, 600, 0, {},
     [](const Trace& t) { EXPECT_LT(t.lastVel.y, 1.0f); }},
    {"RollChuM_standing_on_a_platform_gains_no_fall_speed", 38, {500, 300}, {100, 300}, 600, 0, {},
     [](const Trace& t) { EXPECT_LT(t.lastVel.y, 1.0f); }, true},
    {"ScytheChu_dashes_once_level_with_the_target", 39, {700, 100}, {100, 300}, 150, 0, {},
     [](const Trace& t) {
         int dash = t.FirstFrameInState(2);
         ASSERT_GT(dash, 0);
         // Looks at the frame before the dash, the last position known before the change of state:
         // within 25 pixels of the target's height counts as level.
         EXPECT_LE(std::fabs(t.pos[dash - 1].y - 300.0f), 25.0f);
         EXPECT_LT(t.lastVel.x, -1.0f);
     }},
    {"RollChuL_throws_small_ones", 40, {700, 450}, {100, 400}, 140, 0, {},
     [](const Trace& t) {
         EXPECT_EQ(t.childFrames, (std::vector<int>{45, 90, 135}));
         // Kind 41 is the one the next row runs by itself.
         EXPECT_EQ(t.childKinds[0], 41);
     }},
    {"RollChuS_is_thrown_up_and_falls", 41, {300, 300}, {100, 400}, 40, 0, {},
     [](const Trace& t) {
         EXPECT_LT(t.pos[5].y, 300.0f);
         EXPECT_GT(t.pos[39].y, t.pos[38].y);
     }},
    {"Penguin_rises_from_below_then_becomes_touchable", 42, {600, 300}, {100, 400}, 200, 0, {},
     [](const Trace& t) {
         // The first recorded height is 122 below the spawn point, so the spawn height is where
         // the rise ends, not where it begins. The check at frame 120 finds it back at 300.
         EXPECT_NEAR(t.pos[0].y, 422.0f, kEps);
         EXPECT_FALSE(t.touchable[100]);
         int up = t.FirstFrameInState(3);
         EXPECT_EQ(up, 60 + 60);
         EXPECT_NEAR(t.pos[up].y, 300.0f, 0.5f);
         EXPECT_TRUE(t.touchable[up]);
     }},
    {"Yeti_lands_on_a_platform_and_throws_snowballs", 43, {200, 300}, {600, 400}, 200, 0, {},
     [](const Trace& t) {
         int landed = t.FirstFrameInState(2);
         ASSERT_GT(landed, 0);
         // Throws are timed from the landing, not from the spawn, so the expected frames are built
         // from the landing frame found above.
         EXPECT_EQ(t.childFrames, (std::vector<int>{landed + 70, landed + 140}));
         EXPECT_EQ(t.childKinds[0], 44);
     },
     true},
    {"Yeti_without_platforms_falls_away", 43, {200, 300}, {600, 400}, 300, 0, {},
     [](const Trace& t) {
         // The same spawn as the row before, without the terrain: nothing catches it, not even the
         // field bottom, and it asks to be removed.
         EXPECT_EQ(t.FirstFrameInState(2), -1);
         EXPECT_GT(t.removedAt, 0);
     }},
    {"SnowBall_lands_on_the_target_after_80", 44, {600, 200}, {200, 400}, 81, 0, {},
     [](const Trace& t) {
         // The row runs 81 frames so that index 80 exists; it is the last position recorded.
         EXPECT_NEAR(t.pos[80].x, 200.0f, 0.05f);
         EXPECT_NEAR(t.pos[80].y, 400.0f, 10.0f);
     }},
    {"IceTetran_stops_and_fires_four_ways", 45, {700, 300}, {100, 400}, 150, 0, {},
     [](const Trace& t) {
         // One update fires all four, so the same frame appears four times.
         EXPECT_EQ(t.bulletFrames, (std::vector<int>{75, 75, 75, 75}));
         EXPECT_NEAR(t.pos[80].x, t.pos[79].x, kEps);
     }},
    {"IceEdge_never_moves_or_leaves", 46, {700, 300}, {100, 400}, 300, 0, {},
     [](const Trace& t) {
         // Compared exactly, without a tolerance: the enemy must not drift by even a rounding
         // error.
         EXPECT_EQ(t.pos[299], Vec2(700.0f, 300.0f));
         EXPECT_EQ(t.state[299], 0);
         EXPECT_EQ(t.removedAt, -1);
     }},
    {"Windy_blows_snow_every_20", 47, {700, 100}, {100, 400}, 120, 0, {},
     [](const Trace& t) {
         // The one after these would be due at 120, just past the last index, 119.
         EXPECT_EQ(t.childFrames, (std::vector<int>{80, 100}));
         EXPECT_EQ(t.childKinds[0], 48);
     }},
    {"Snow_drifts_faster_and_faster", 48, {700, 300}, {100, 400}, 20, 0, {},
     [](const Trace& t) { EXPECT_NEAR(t.pos[19].x - t.pos[18].x, -0.1f * 20, kEps); }},
    {"A_kind_outside_the_table_behaves_as_SpinnerN", 60, {300, 200}, {100, 400}, 10, 0, {},
     [](const Trace& t) { EXPECT_NEAR(t.pos[9].x, 300.0f - 9.9f * 10, 0.05f); }},
};

// Must stay below kScenarios, which is built at start-up in the order of the file. The lambda
// turns each row's name into the end of its test name, so a single scenario can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Kinds, EnemyBehaviourTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
