/*
 * Checks how actors meet, aim and draw: the circle hit test and what it tells each side, the angle
 * helpers, the requests a draw object queues, and actors built from a missing or a real motion
 * file. Hit tests use a probe that answers with preset values and records what it is told. Drawing
 * tests read a queue shared by the whole process, so they clear it first. The picture test writes
 * its own image and motion file into a temporary data directory and needs headless video.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "actor/angles.h"
#include "actor/charactor.h"
#include "actor/draw_object.h"
#include "actor/hit_test.h"
#include "actor_motion_fixture.h"
#include "actor/inert_actor.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/error_report.h"
#include "platform/image_registry.h"
#include "platform/video.h"
#include "video_support.h"

namespace {

// An actor whose hit answers are set by the test and which records its hits.
class Probe : public Charactor {
public:
    // The path leads to no file, so the probe has no motions; the hit tests need only its
    // position, radius and preset answers.
    Probe(int kind, Vec2 at, int radius) : Charactor("/nonexistent/permoka/probe.bin", kind), radius(radius) {
        SetPosition(at);
    }
    void OnHit(const HitInfo& info) override {
        last = info;
        // The clock is shared by the probes and is not reset between tests, so only the comparison
        // of two order values means anything, not a value itself.
        order = ++hitClock;
        ++hits;
    }
    int HitRadius() const override { return radius; }
    float SpeedSquared() const override { return speed; }
    int HitWeight() const override { return weight; }
    int HitDamage() const override { return damage; }
    int HitOwner() const override { return owner; }
    int HitSerial() const override { return serial; }
    bool HurtsPlayer() const override { return hurts; }
    int ChainLevel() const override { return chain; }

    int radius;
    float speed = 0.0f;
    int weight = 0, damage = 0, owner = 0, serial = 0, chain = 0;
    bool hurts = false;
    HitInfo last;
    int hits = 0;
    int order = 0;
    static inline int hitClock = 0;
};

struct Distance {
    const char* name;
    Vec2 b;
    int radiusA, radiusB;
    bool hit;
};

// The offset (3, 4) is exactly 5 long, the sum of radii 2 and 3, and must still count as a hit; at
// (3, 4.001) the distance is about 5.0008 and must not. Two circles of radius zero hit only when
// they share a place.
TEST(HitTest, TouchingCirclesHitAndAHairFurtherDoNot) {
    const Distance cases[] = {
        {"exactly the sum of the radii", {3.0f, 4.0f}, 2, 3, true},
        {"a hair further", {3.0f, 4.001f}, 2, 3, false},
        {"inside", {1.0f, -1.0f}, 2, 3, true},
        {"same place", {0.0f, 0.0f}, 0, 0, true},
        {"radius zero apart", {0.5f, 0.0f}, 0, 0, false},
    };
    for (const Distance& c : cases) {
        // New probes for each case start their hit counts at zero, so the checks below can expect
        // exactly 0 or 1.
        Probe a(kActorShot, {0.0f, 0.0f}, c.radiusA), b(kActorEnemy, c.b, c.radiusB);
        HitInfo scratch;
        EXPECT_EQ(HitTest(&a, &b, scratch), c.hit) << c.name;
        EXPECT_EQ(a.hits, c.hit ? 1 : 0) << c.name;
        EXPECT_EQ(b.hits, c.hit ? 1 : 0) << c.name;
    }
}

TEST(HitTest, PairsThatDoNotQualifyCallNothing) {
    // Both probes stand on the same spot with radius 10, so distance alone would make them hit;
    // only the rules about self, null and kActorNone can refuse the pair.
    Probe a(kActorShot, {}, 10), none(kActorNone, {}, 10);
    HitInfo scratch;
    EXPECT_FALSE(HitTest(&a, &a, scratch));
    EXPECT_FALSE(HitTest(&a, nullptr, scratch));
    EXPECT_FALSE(HitTest(nullptr, &a, scratch));
    EXPECT_FALSE(HitTest(&a, &none, scratch));
    EXPECT_FALSE(HitTest(&none, &a, scratch));
    EXPECT_EQ(a.hits, 0);
    EXPECT_EQ(none.hits, 0);
}

TEST(HitTest, EachSideLearnsAboutTheOtherAFirst) {
    // The centres are 10 apart and the radii add up to 16, so the pair overlaps. The two sides get
    // different values below, so an answer passed to the wrong side shows up.
    Probe a(kActorShot, {100.0f, 50.0f}, 8), b(kActorEnemy, {110.0f, 50.0f}, 8);
    a.speed = 4.0f, a.weight = 1, a.damage = 2, a.owner = 0, a.serial = 7, a.chain = 0, a.hurts = false;
    b.speed = 9.0f, b.weight = 3, b.damage = 4, b.owner = 4, b.serial = -2, b.chain = 5, b.hurts = true;
    HitInfo scratch;
    ASSERT_TRUE(HitTest(&a, &b, scratch));
    EXPECT_LT(a.order, b.order);
    // a is pushed away from b (left), b away from a (right).
    EXPECT_FLOAT_EQ(a.last.angle, 180.0f);
    EXPECT_FLOAT_EQ(b.last.angle, 0.0f);
    EXPECT_EQ(a.last.kind, kActorEnemy);
    EXPECT_FLOAT_EQ(a.last.speedSquared, 9.0f);
    EXPECT_EQ(a.last.weight, 3);
    EXPECT_EQ(a.last.damage, 4);
    EXPECT_EQ(a.last.owner, 4);
    EXPECT_EQ(a.last.serial, -2);
    EXPECT_EQ(a.last.chain, 5);
    EXPECT_TRUE(a.last.hurtsPlayer);
    EXPECT_EQ(a.last.position, Vec2(110.0f, 50.0f));
    EXPECT_EQ(b.last.kind, kActorShot);
    EXPECT_EQ(b.last.serial, 7);
    EXPECT_FALSE(b.last.hurtsPlayer);
    EXPECT_EQ(b.last.position, Vec2(100.0f, 50.0f));
    // The caller's scratch must end up with what a was told, which is b's data, even though b is
    // called last.
    EXPECT_EQ(scratch.serial, -2);
}

// Wrap adds or subtracts 360 once at most. The upper bound is 359 itself, so 359.5 becomes -0.5,
// and -400 only reaches -40: callers can get a negative angle back.
TEST(Angles, WrapIsOneStepWithTheBoundAt359) {
    const float cases[][2] = {{359.5f, -0.5f}, {-30.0f, 330.0f}, {400.0f, 40.0f}, {359.0f, 359.0f}, {0.0f, 0.0f},
                              {-400.0f, -40.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Wrap(c[0]), c[1]) << c[0];
}

// Screen y grows downwards while angles grow anticlockwise, so (1, -1), up and to the right, is 45
// degrees and straight down is 270.
TEST(Angles, AngleOfAndDirectionUseScreenAxes) {
    const struct {
        Vec2 v;
        float angle;
    } cases[] = {{{1, -1}, 45.0f}, {{1, 0}, 0.0f}, {{0, -1}, 90.0f}, {{-1, 0}, 180.0f}, {{0, 1}, 270.0f}, {{1, 1}, 315.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(AngleOf(c.v), c.angle, 1e-4) << c.v.x << "," << c.v.y;
        Vec2 d = Direction(c.angle);
        // Direction gives a vector of length 1, so the input is divided by its own length before
        // the two are compared.
        float length = c.v.Length();
        EXPECT_NEAR(d.x, c.v.x / length, 1e-5);
        EXPECT_NEAR(d.y, c.v.y / length, 1e-5);
    }
}

TEST(DrawObjectDraw, QueuesPlainOrRotatedFromTheCentre) {
    ClearDrawQueues();
    DrawObject plain;
    plain.SetGraphic(3);
    plain.SetLayer(6);
    plain.SetPosition(-3.5f, 10.9f);  // truncated towards zero: (-3, 10)
    plain.SetSize(5, 7);              // halves 2 and 3
    plain.SetFlip(true);
    plain.SetAlpha(128);
    plain.Draw();
    DrawObject turned;
    turned.SetGraphic(4);
    turned.SetLayer(9);
    turned.SetPosition(20.7f, 30.2f);
    turned.SetSize(8, 8);
    turned.SetRotated(true);
    turned.SetScale(2.0f);
    turned.SetAngle(90.0f);
    turned.Draw();
    ASSERT_EQ(DrawQueueCount(), 2);
    const DrawRequest& p = QueuedDraw(0);
    EXPECT_EQ(p.handle, 3);
    EXPECT_EQ(p.layer, 6);
    // A plain request holds the top left corner, with position and half size both cut to whole
    // numbers: -3 - 2 = -5 across and 10 - 3 = 7 down.
    EXPECT_FLOAT_EQ(p.x, -5.0f);
    EXPECT_FLOAT_EQ(p.y, 7.0f);
    EXPECT_TRUE(p.mirrored);
    EXPECT_EQ(p.alpha, 128);
    EXPECT_FALSE(p.rotated);
    const DrawRequest& r = QueuedDraw(1);
    EXPECT_TRUE(r.rotated);
    // A rotated request keeps the centre instead: 20.7 is cut to 20 and the half size of 4 is not
    // taken off.
    EXPECT_FLOAT_EQ(r.x, 20.0f);
    EXPECT_FLOAT_EQ(r.y, 30.0f);
    EXPECT_FLOAT_EQ(r.scale, 2.0f);
    EXPECT_FLOAT_EQ(r.angle, 90.0f);
    EXPECT_EQ(r.layer, 9);
}

TEST(DrawObjectDraw, InactiveHiddenOrLayer15DrawNothing) {
    ClearDrawQueues();
    DrawObject inactive, hidden, unlayered;
    for (DrawObject* o : {&inactive, &hidden, &unlayered}) {
        o->SetGraphic(1);
        // Every object first gets a picture and a drawable layer, so each one is left with a
        // single reason to draw nothing.
        o->SetLayer(3);
    }
    inactive.SetActive(false);
    hidden.Hide();
    unlayered.SetLayer(15);
    for (DrawObject* o : {&inactive, &hidden, &unlayered}) o->Draw();
    EXPECT_EQ(DrawQueueCount(), 0);
}

TEST(Charactor, FailedFileGivesAnActorThatShowsNothingAndNeverCrashes) {
    ClearDrawQueues();
    Probe prototype(kActorItem, {}, 4);
    // With a layer that can draw, the empty queue at the end comes from the lack of a picture and
    // not from the layer.
    prototype.SetLayer(8);
    EXPECT_FALSE(prototype.HasMotions());
    EXPECT_EQ(prototype.CurrentMotionId(), -1);
    EXPECT_EQ(prototype.MotionDefAt(0), nullptr);
    // Choosing a motion that does not exist must be harmless, as must the update and draw that
    // follow.
    prototype.SetMotion(3, true);
    prototype.Update();
    prototype.Draw();
    EXPECT_EQ(prototype.Size(), Vec2());
    EXPECT_EQ(DrawQueueCount(), 0);
}

// Real pictures: a small 8-bit BMP in a temporary data directory.
class CharactorPictures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!OpenHeadlessVideo(error)) GTEST_SKIP() << error;
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() / ("permoka_actor_pictures_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "img");
        std::filesystem::create_directories(dir / "bin");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 8, SDL_PIXELFORMAT_INDEX8);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, 1);
        ASSERT_EQ(SDL_SaveBMP(surface, (dir / "img" / "Probe.bmp").string().c_str()), 0);
        SDL_FreeSurface(surface);
        SetDataDir(dir.string());
        ResetImageRegistry();
    }
    void TearDown() override {
        ResetImageRegistry();
        // TearDown also runs after a skipped SetUp, and then dir is still empty because the skip
        // returns before it is set.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

class FileActor : public InertActor {
public:
    FileActor(const std::string& path) : InertActor(path, kActorEffect) {}
    FileActor(const FileActor& prototype, int kind) : InertActor(prototype, kind) {}
};

TEST_F(CharactorPictures, FramesShowTheirRectangleAndOneOutsideItsImageShowsNothing) {
    // Motion 0: a rectangle inside the 32x32 picture, then one that leaves it.
    MotionFile file = BuildMotionFile({"Probe.bmp"}, {{0, {{1, 0, 0, 0, 16, 16}, {1, 0, 24, 0, 16, 16}}}});
    std::string path = (dir / "bin" / "Probe.bin").string();
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
    // Closing writes out the buffered bytes, so this has to come before the actor opens the same
    // path.
    std::fclose(out);

    // Held by pointer so that the prototype can be destroyed in mid-test while the copy lives on.
    auto prototype = std::make_unique<FileActor>(path);
    ASSERT_TRUE(prototype->HasMotions());
    ASSERT_EQ(prototype->ImageHandles().size(), 1u);
    EXPECT_GE(prototype->ImageHandles()[0], 0);
    FileActor copy(*prototype, kActorEffect);
    EXPECT_TRUE(prototype->OwnsMotionSet());
    EXPECT_FALSE(copy.OwnsMotionSet());
    EXPECT_EQ(copy.Motions(), prototype->Motions());
    // The copy keeps the shared data alive past its prototype.
    prototype.reset();
    copy.SetLayer(4);
    copy.SetPosition(50.0f, 50.0f);

    ClearDrawQueues();
    // Construction already advanced one tick: frame 1 (outside) shows now.
    ASSERT_EQ(copy.CurrentMotion().FrameIndex(), 1);
    // Layer and position are already set, so only the frame can keep this draw out of the queue:
    // its rectangle runs from 24 to 40 in a picture 32 wide.
    copy.Draw();
    EXPECT_EQ(DrawQueueCount(), 0);
    copy.Update();  // loops back to frame 0
    copy.Draw();
    ASSERT_EQ(DrawQueueCount(), 1);
    EXPECT_GE(QueuedDraw(0).handle, 0);
    // The frame is 16 wide and centred on 50, so its left edge is 50 - 8 = 42.
    EXPECT_FLOAT_EQ(QueuedDraw(0).x, 42.0f);
    EXPECT_EQ(copy.Size(), Vec2(16.0f, 16.0f));
}

}  // namespace
