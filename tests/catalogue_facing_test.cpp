// The way each enemy's pictures face, as the catalogue records it, against what
// the game does with them: the kinds whose behaviour sets their own mirroring
// or turn are run, and the facing they are drawn with must agree with where
// they go (or, for the blizzard spirit, with where it looks). The kinds the game
// turns along their flight must read the same upside down.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "enemy/bullet_proc.h"
#include "enemy/enemy.h"
#include "enemy/enemy_def.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "pictures/bmp.h"
#include "pictures/catalogue.h"
#include "pictures/motion_file.h"
#include "video_support.h"

namespace {

using pic::Facing;

std::string FileOf(int kind) {
    const std::string path = EnemyDefTable[kind].motionFile;
    return path.substr(path.find('/') + 1);
}

// +1 the picture shows it facing right, -1 left, 0 it has no front either way.
int DrawnFacing(Facing f, bool flip) {
    if (f == Facing::kRight) return flip ? -1 : 1;
    if (f == Facing::kLeft) return flip ? 1 : -1;
    return 0;
}

// Which way the enemy should be seen facing this frame: +1, -1, or 0 (no rule).
using Want = std::function<int(const Enemy&)>;

int Travel(const Enemy& e) {
    if (e.state == 0 || e.IsDying() || e.state == Enemy::kLeaving || std::fabs(e.vel.x) < 0.5f) return 0;
    return e.vel.x > 0 ? 1 : -1;
}

struct Case {
    const char* name;
    int kind;
    Vec2 spawn, target;
    int frames;
    Want want;
    int woundAt = -1;  // frame at which it is brought to 1 hp (JumpChu leaps then)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"FrogLeapsLeft", 33, {600, 300}, {150, 480}, 400, Travel},
    {"FrogLeapsRight", 33, {200, 300}, {650, 480}, 400, Travel},
    {"SpinnerFromTheRight", 1, {780, 200}, {100, 480}, 200, Travel},
    {"SpinnerFromTheLeft", 1, {100, 200}, {700, 480}, 90, Travel},  // it still travels left
    {"JumpChuWalksRightLeapsLeft", 37, {200, 300}, {60, 480}, 120, Travel, 40},
    {"JumpChuWalksLeftLeapsLeft", 37, {600, 300}, {100, 480}, 120, Travel, 40},
    {"JumpChuWalksLeftLeapsRight", 37, {600, 300}, {750, 480}, 120, Travel, 40},
    {"PenguinWalksLeft", 42, {600, 300}, {100, 480}, 300, Travel},
    {"PenguinWalksRight", 42, {200, 300}, {700, 480}, 300, Travel},
    {"PhenixSwoopsLeft", 30, {700, 200}, {100, 400}, 160, Travel},
    {"PhenixSwoopsRight", 30, {100, 200}, {700, 400}, 160, Travel},
    {"WindyLooksToTheMiddle", 47, {780, 200}, {400, 480}, 500,
     // It turns the frame after it crosses the middle.
     [](const Enemy& e) { return e.state == 2 && std::fabs(e.Position().x - 400) > 4 ? (e.Position().x < 400 ? 1 : -1) : 0; }},
};

class EnemyFacingTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        UseGeneratedData();
        CreateBulletProc();
    }
    static void TearDownTestSuite() { DeleteBulletProc(); }
    void SetUp() override {
        if (!Video::IsOpen()) GTEST_SKIP() << "no video";
        State().playerCount = 1;
        State().loop = 0;
    }
    void TearDown() override {
        State().playerPosition[0] = Vec2();
        RemoveAllBullets();
        UpdateAllProcs();
        int kind;
        Vec2 at;
        while (PopSpawnRequest(kind, at)) {}
    }
};

TEST_P(EnemyFacingTest, IsDrawnFacingTheWayItsBehaviourMeans) {
    const Case& c = GetParam();
    const Facing facing = pic::CatalogueFacing(FileOf(c.kind));
    ASSERT_TRUE(facing == Facing::kRight || facing == Facing::kLeft)
        << FileOf(c.kind) << ": the game mirrors this kind to show where it goes, so its pictures need a front";
    State().playerPosition[0] = c.target;
    Enemy prototype(c.kind);
    Enemy enemy(prototype, c.spawn, -1);
    int checked = 0;
    for (int f = 0; f < c.frames; ++f) {
        if (f == c.woundAt) enemy.hp = 1;
        enemy.Update();
        const int want = c.want(enemy);
        if (!want) continue;
        ++checked;
        ASSERT_EQ(DrawnFacing(facing, enemy.Flip()), want)
            << "frame " << f << ", state " << enemy.state << ", at x " << enemy.Position().x << ", velocity x "
            << enemy.vel.x << ": drawn facing the other way";
    }
    enemy.Discard();
    EXPECT_GE(checked, 10) << "the run never reached the moments it was meant to check";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyFacingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The bee and the fish are turned along their flight past the vertical, so each
// of their frames must be the same top to bottom.
TEST(EnemyFacing, TurnedKindsFlyPastTheVerticalAndReadTheSameUpsideDown) {
    UseGeneratedData();
    if (!Video::IsOpen()) GTEST_SKIP() << "no video";
    CreateBulletProc();
    for (int kind : {4, 5, 27}) {
        SCOPED_TRACE(FileOf(kind));
        EXPECT_EQ(pic::CatalogueFacing(FileOf(kind)), Facing::kTurned);
        // Flying at a target down to the left of it turns it past 90 degrees.
        State().playerCount = 1;
        State().playerPosition[0] = Vec2(100, 480);
        Enemy prototype(kind);
        Enemy enemy(prototype, Vec2(700, 100), -1);
        bool pastVertical = false;
        for (int f = 0; f < 60; ++f) {
            enemy.Update();
            pastVertical |= enemy.Rotated() && enemy.Angle() > 90 && enemy.Angle() < 270;
        }
        enemy.Discard();
        EXPECT_TRUE(pastVertical);

        pic::MotionSetData set;
        std::string error;
        std::ifstream in(std::string(PERMOKA_DATA_DIR) + "/bin/" + FileOf(kind), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(pic::DecodeMotionSet(bytes, set, error)) << error;
        std::vector<pic::Canvas> images;
        for (auto& name : set.images) {
            std::ifstream bin(std::string(PERMOKA_DATA_DIR) + "/img/" + name, std::ios::binary);
            const std::vector<uint8_t> b((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
            images.emplace_back();
            ASSERT_TRUE(pic::DecodeBmp(b, images.back(), nullptr, error)) << name << ": " << error;
        }
        for (auto& m : set.motions)
            for (size_t i = 0; i < m.frames.size(); ++i) {
                const pic::FrameRect& r = m.frames[i];
                const pic::Canvas& img = images.at(size_t(r.image));
                int differ = 0;
                for (int y = 0; y < r.h / 2; ++y)
                    for (int x = 0; x < r.w; ++x)
                        differ += img.Get(r.x + x, r.y + y) != img.Get(r.x + x, r.y + r.h - 1 - y);
                EXPECT_EQ(differ, 0) << "motion " << m.id << " frame " << i << " differs top to bottom";
            }
    }
    RemoveAllBullets();
    UpdateAllProcs();
    DeleteBulletProc();
}

}  // namespace
