/*
 * Checks the path from motion file to moving actor in three stages. Built files, intact or damaged
 * in one place, go through ParseMotionSet and LoadMotionSet; single motions are then stepped with
 * Advance; finally Mover actors over a small player file exercise SetMotion and Update. The
 * playback tests start from a fresh Motion, while an actor has already advanced once when its
 * constructor returns, which matters for the expected ticks. Error reports are counted for the
 * whole process, so tests compare against a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "actor/charactor.h"
#include "actor/motion.h"
#include "actor/motion_attr.h"
#include "actor/motion_set.h"
#include "actor_motion_fixture.h"
#include "actor/inert_actor.h"
#include "platform/error_report.h"

namespace {

// Makes one frame per duration, each with its own source x and width. Braced initialisers run left
// to right, so x++ takes effect before 16 + x: the first frame has x 0 and width 17, the second x
// 1 and width 18.
std::vector<FixtureFrame> Frames(std::initializer_list<int> durations) {
    std::vector<FixtureFrame> frames;
    int x = 0;
    for (int d : durations) frames.push_back({d, 0, x++, 0, 16 + x, 20});
    return frames;
}

// Id 5 occurs twice on purpose, and the first motion uses image 1 with distinct values in each
// field, so swapped fields would show. The data block comes to 272 bytes: names array at 16,
// motion records at 44, first frame at 80.
MotionFile TwoImageFile(const std::vector<uint32_t>& extraRelocations = {}) {
    return BuildMotionFile({"A.bmp", "Second.bmp"}, {{5, {{3, 1, 8, 4, 24, 32}}}, {2, Frames({1, 2})}, {5, Frames({4})}},
                           extraRelocations);
}

TEST(MotionSetLoad, ReadsEveryRecordOfAWellFormedFile) {
    MotionFile file = TwoImageFile();
    auto set = LoadMotionSet(WriteFixture("good.bin", file.bytes));
    ASSERT_TRUE(set);
    ASSERT_EQ(set->ImageCount(), 2);
    EXPECT_EQ(set->ImageName(0), "A.bmp");
    EXPECT_EQ(set->ImageName(1), "Second.bmp");
    ASSERT_EQ(set->MotionCount(), 3);
    EXPECT_EQ(set->MotionDefAt(0).id, 5);
    EXPECT_EQ(set->MotionDefAt(1).id, 2);
    EXPECT_EQ(set->MotionDefAt(1).frameCount, 2);
    const MotionFrame& f = set->MotionDefAt(0).Frame(0);
    EXPECT_EQ(f.duration, 3);
    EXPECT_EQ(f.image, 1);
    EXPECT_EQ(f.srcX, 8);
    EXPECT_EQ(f.srcY, 4);
    EXPECT_EQ(f.width, 24);
    EXPECT_EQ(f.height, 32);
    EXPECT_EQ(set->MotionDefAt(1).Frame(1).duration, 2);
}

// A null damage function means the flaw lies in extraRelocations, which has to be in place while
// the file is being built.
struct Malformed {
    const char* name;
    std::function<void(MotionFile&)> damage;
    std::vector<uint32_t> extraRelocations = {};
};

// Each case breaks one thing in an otherwise good file; none may load.
TEST(MotionSetLoad, RejectsMalformedFiles) {
    // Offsets refer to the TwoImageFile layout. The entry outside the block is 272 - 2 = 270,
    // where a four-byte word would run two bytes past the end. Overwriting entry 1 also drops
    // offset 12 from the table, so the motion array reference is then no longer relocated. The
    // extra entry 0 points at the image count, a plain number, while the extra entry 12 repeats a
    // genuine reference.
    const Malformed cases[] = {
        {"empty file", [](MotionFile& f) { f.bytes.clear(); }},
        {"shorter than its header", [](MotionFile& f) { f.bytes.resize(10); }},
        {"last byte cut off", [](MotionFile& f) { f.bytes.pop_back(); }},
        {"data block shorter than the set header", [](MotionFile& f) { f.bytes.resize(f.block + 12); }},
        {"relocation table past the end", [](MotionFile& f) { f.SetRelocationCount(100000); }},
        {"huge relocation count", [](MotionFile& f) { f.SetRelocationCount(0xFFFFFFFFu); }},
        {"relocation entry outside the block",
         [](MotionFile& f) { f.SetRelocation(0, uint32_t(f.bytes.size() - f.block - 2)); }},
        {"relocation entry listed twice", [](MotionFile& f) { f.SetRelocation(1, f.relocations[0]); }},
        {"plain value relocated, reference not", [](MotionFile& f) { f.SetRelocation(1, 0); }},
        {"plain value relocated as well", nullptr, {0}},
        {"reference relocated twice", nullptr, {12}},
        {"motion array reference outside the block", [](MotionFile& f) { f.SetWord(12, 0x7FFF0000u); }},
        {"image name reference outside the block", [](MotionFile& f) { f.SetWord(f.namesArray, 0xFFFFFFF0u); }},
        {"frame array reference outside the block", [](MotionFile& f) { f.SetWord(f.defsArray + 8, 1u << 30); }},
        {"more motions than the file holds", [](MotionFile& f) { f.SetWord(8, 1000); }},
        {"more images than the file holds", [](MotionFile& f) { f.SetWord(0, 1000); }},
        {"negative image count", [](MotionFile& f) { f.SetWord(0, uint32_t(-1)); }},
        {"no motions", [](MotionFile& f) { f.SetWord(8, 0); }},
        {"a motion without frames", [](MotionFile& f) { f.SetWord(f.defsArray + 4, 0); }},
        {"more frames than the file holds",
         [](MotionFile& f) { f.SetWord(f.defsArray + 2 * 12 + 4, 2); }},  // the last motion's array ends the file
        {"frame image index == image count", [](MotionFile& f) { f.SetWord(f.firstFrame + 24, 2); }},
        {"negative frame image index", [](MotionFile& f) { f.SetWord(f.firstFrame + 24, uint32_t(-1)); }},
    };
    for (const Malformed& c : cases) {
        // Built afresh for each case so that damage does not carry over to the next one.
        MotionFile file = TwoImageFile(c.extraRelocations);
        if (c.damage) c.damage(file);
        // Both entry points are tried, since the parser sees the bytes directly while the loader
        // has to read them from disk first. The name in the message tells which row failed.
        EXPECT_FALSE(ParseMotionSet(file.bytes.data(), file.bytes.size())) << c.name;
        EXPECT_FALSE(LoadMotionSet(WriteFixture("bad.bin", file.bytes))) << c.name;
    }
    EXPECT_FALSE(LoadMotionSet("/nonexistent/permoka/none.bin"));
}

// Many motions pointing at one frame array: the frames are decoded once.
TEST(MotionSetLoad, MotionsSharingAFrameArrayShareItsFrames) {
    // Motions 1 to 199 are built with a frame of their own, then redirected to the array of motion
    // 0 by changing their count and reference words. The references keep their places in the
    // block, so the relocation table stays valid without any edit.
    std::vector<FixtureMotion> motions{{0, Frames({1, 2, 3, 4, 5, 6, 7, 8})}};
    for (int id = 1; id < 200; ++id) motions.push_back({id, Frames({1})});
    MotionFile file = BuildMotionFile({"A.bmp"}, motions);
    for (size_t m = 1; m < motions.size(); ++m) {
        file.SetWord(file.defsArray + 12 * m + 4, 8);
        file.SetWord(file.defsArray + 12 * m + 8, uint32_t(file.firstFrame));
    }
    auto set = ParseMotionSet(file.bytes.data(), file.bytes.size());
    ASSERT_TRUE(set);
    // Decoding the array separately for each motion would give 200 * 8 = 1600 frames here.
    EXPECT_EQ(set->FrameCount(), 8) << "the shared frames were copied for every motion";
    ASSERT_EQ(set->MotionCount(), 200);
    EXPECT_EQ(set->MotionDefAt(199).frameCount, 8);
    EXPECT_EQ(set->MotionDefAt(199).Frame(7).duration, 8);
}

// Arrays that overlap one record further on each time would expand to far
// more frames than the file holds: refused instead of filling the memory.
TEST(MotionSetLoad, OverlappingFrameArraysCannotOutgrowTheFile) {
    // Motion m starts at frame m and runs to the end of the 64-frame array, so no single array
    // leaves the file. Added up over the 40 motions they ask for 64 + 63 + ... + 25 = 1780 frames,
    // while the file holds 64 + 39 = 103 frame records.
    std::vector<FixtureFrame> many(64, FixtureFrame{});
    std::vector<FixtureMotion> motions{{0, many}};
    for (int id = 1; id < 40; ++id) motions.push_back({id, Frames({1})});
    MotionFile file = BuildMotionFile({"A.bmp"}, motions);
    for (size_t m = 1; m < motions.size(); ++m) {
        file.SetWord(file.defsArray + 12 * m + 4, uint32_t(64 - m));
        file.SetWord(file.defsArray + 12 * m + 8, uint32_t(file.firstFrame + 48 * m));
    }
    EXPECT_FALSE(ParseMotionSet(file.bytes.data(), file.bytes.size()));
}

// The loader and the data generator must agree on the format.
TEST(MotionSetLoad, EveryGeneratedFileLoads) {
    const std::filesystem::path bin = std::filesystem::path(PERMOKA_DATA_DIR) / "bin";
    int files = 0;
    // A missing directory leaves the count at zero, and the test is then skipped instead of
    // failing on a tree without generated data.
    if (std::filesystem::is_directory(bin)) {
        for (const auto& entry : std::filesystem::directory_iterator(bin)) {
            if (entry.path().extension() != ".bin") continue;
            ++files;
            EXPECT_TRUE(LoadMotionSet(entry.path().string())) << entry.path();
        }
    }
    if (files == 0) GTEST_SKIP() << "no generated motion files in " << bin;
}

// A motion played on its own; kind and id pick its attributes.
struct Playback {
    const char* name;
    int kind;
    int id;
    std::vector<int> durations;
    int advances;
    int frameIndex;
    int tick;
    bool ended;
};

TEST(MotionPlayback, AdvancesLoopsAndEnds) {
    // A frame is left once its tick reaches the duration, and durations below 1 count as 1. For
    // {0, 3} the first advance moves to frame 1 at tick 0 and the next two raise the tick to 2.
    // For player motion 7 with {2, 1}, advance 1 gives tick 1, advance 2 gives frame 1, and
    // advance 3 sets the end flag without leaving that frame. The same durations under player
    // motion 1 wrap to frame 0 instead.
    const Playback cases[] = {
        {"one-tick single frame restarts every tick", kActorEffect, 0, {1}, 3, 0, 0, false},
        {"duration 0 shows one tick", kActorEffect, 0, {0, 2}, 1, 1, 0, false},
        {"ticks within a frame", kActorEffect, 0, {0, 3}, 3, 1, 2, false},
        {"other kinds loop", kActorEnemy, 0, {0, 2}, 3, 0, 0, false},
        {"player motion 7 ends on its last frame", kActorPlayer, 7, {2, 1}, 3, 1, 0, true},
        {"and stays there", kActorPlayer, 7, {2, 1}, 10, 1, 0, true},
        {"player motion 1 loops", kActorPlayer, 1, {2, 1}, 3, 0, 0, false},
        {"the lowest duration shows one tick", kActorEffect, 0, {INT_MIN, 2}, 1, 1, 0, false},
        {"a negative duration shows one tick", kActorEffect, 0, {-5, 2}, 1, 1, 0, false},
    };
    for (const Playback& c : cases) {
        std::vector<FixtureFrame> frames;
        for (int d : c.durations) frames.push_back({d, 0, 0, 0, 8, 8});
        MotionFile file = BuildMotionFile({"A.bmp"}, {{c.id, frames}});
        // The set is declared before the motion that is given a pointer into it, so it is
        // destroyed after that motion.
        auto set = ParseMotionSet(file.bytes.data(), file.bytes.size());
        ASSERT_TRUE(set) << c.name;
        Motion motion;
        motion.Init(c.kind, &set->MotionDefAt(0), std::vector<int>{-1});
        for (int i = 0; i < c.advances; ++i) motion.Advance();
        EXPECT_EQ(motion.FrameIndex(), c.frameIndex) << c.name;
        EXPECT_EQ(motion.Tick(), c.tick) << c.name;
        EXPECT_EQ(motion.Ended(), c.ended) << c.name;
    }
}

// Frames made in memory, not read from a file, get the same floor.
TEST(MotionPlayback, ADurationBelowOneShowsOneTickWithoutOverflow) {
    MotionFrame frames[2];
    // Subtracting from INT_MIN would overflow a signed int, so this is the harshest value for the
    // floor. One advance must be enough to leave the frame.
    frames[0].duration = INT_MIN;
    MotionDef def;
    def.frameCount = 2;
    def.frames = frames;
    Motion motion;
    motion.Init(kActorEffect, &def, std::vector<int>{-1});
    motion.Advance();
    EXPECT_EQ(motion.FrameIndex(), 1);
    EXPECT_EQ(motion.Tick(), 0);
}

TEST(MotionPlayback, UninitialisedMotionReportsAndShowsNothing) {
    Motion motion;
    // Only an increase is asked for, since CurrentImage and CurrentSize may each file a report.
    int before = ErrorReportCount();
    EXPECT_EQ(motion.CurrentImage(), -1);
    EXPECT_EQ(motion.CurrentSize(), Vec2());
    EXPECT_STREQ(LastErrorReport(), "初期化前のモーション");
    EXPECT_GT(ErrorReportCount(), before);
}

// A player-kind actor over a file with the motions the priority cases need.
class Mover : public InertActor {
public:
    explicit Mover(const std::string& path, int kind = kActorPlayer) : InertActor(path, kind) {}
};

std::string PlayerFile() {
    // Every frame lasts 2 ticks, so each Update moves half a frame.
    std::vector<FixtureMotion> motions;
    // File order decides the indices: id 6 is at index 5, id 4 at index 10 and the second 6 at
    // index 11. Id 0 comes first because the first motion is the one an actor starts on and falls
    // back to.
    for (int id : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10}) motions.push_back({id, Frames({2, 2, 2})});
    motions.push_back({4, Frames({2, 2})});  // shorter than its keepFrame partners
    motions.push_back({6, Frames({2})});     // a second 6: never chosen
    return WriteFixture("player.bin", BuildMotionFile({"P.bmp"}, motions).bytes);
}

// One row runs as forced SetMotion, then the updates, then the request under test. The expected
// frame is read straight after the request, with no further update.
struct Request {
    const char* name;
    int running;   // forced first
    int updates;   // motion steps before the request
    int id;
    bool force;
    int expectId;
    int expectFrame;
};

TEST(SetMotion, FollowsPriorities) {
    const std::string path = PlayerFile();
    // With two ticks per frame, four updates bring motion 2 to frame 2 and two updates bring
    // motion 5 or 6 to frame 1. Motion 4 has only frames 0 and 1, so taking over frame 2 from
    // motion 2 has to end at 1. A refused request leaves both the id and the frame of the running
    // motion as they were.
    const Request cases[] = {
        {"higher priority running refuses", 1, 0, 9, false, 1, 0},
        {"equal priority switches", 1, 0, 8, false, 8, 0},
        {"force always switches", 1, 0, 2, true, 2, 0},
        {"priority 3 refuses priority 2", 7, 0, 5, false, 7, 0},
        {"lower priority running gives way", 6, 0, 9, false, 9, 0},
        {"same looping motion keeps running", 6, 2, 6, false, 6, 1},
        {"same restartable motion starts over", 5, 2, 5, false, 5, 0},
        {"keepFrame motion continues its frame", 2, 4, 2, false, 2, 2},
        {"keepFrame switch takes over the frame", 2, 4, 3, false, 3, 2},
        {"into a shorter motion clamps to its last frame", 2, 4, 4, false, 4, 1},
        {"a doubled id finds the first", 0, 0, 6, false, 6, 0},
    };
    for (const Request& c : cases) {
        Mover actor(path);
        // Forced, so that the start motion is reached whatever priority the actor's initial motion
        // has.
        actor.SetMotion(c.running, true);
        for (int i = 0; i < c.updates; ++i) actor.Update();
        actor.SetMotion(c.id, c.force);
        EXPECT_EQ(actor.CurrentMotionId(), c.expectId) << c.name;
        EXPECT_EQ(actor.CurrentMotion().FrameIndex(), c.expectFrame) << c.name;
        // Both motions with id 6 report the same id, so only the index tells the first from the
        // second.
        if (c.expectId == 6) {
            EXPECT_EQ(actor.CurrentMotionIndex(), 5) << c.name;
        }
    }
}

TEST(SetMotion, EveryMotionKeepsItsOwnTickWhileOthersPlay) {
    // Leave five motions one tick into a frame, then come back to two of them:
    // a keepFrame switch carries on with the tick the target motion last had.
    Mover actor(PlayerFile());
    // Motion 3 takes its frame from motion 2 but starts on its own unused tick, so it too reads 1
    // after one update.
    for (int id : {2, 3, 9, 8, 10}) {
        actor.SetMotion(id, true);
        actor.Update();
        ASSERT_EQ(actor.CurrentMotion().Tick(), 1) << id;
    }
    // Motion 10 was playing at frame 0, and motion 2 was left at tick 1 before four others ran. A
    // tick shared between motions or reset on the switch would not survive this sequence.
    actor.SetMotion(2, true);
    EXPECT_EQ(actor.CurrentMotionId(), 2);
    EXPECT_EQ(actor.CurrentMotion().Tick(), 1);
    actor.Update();  // its two-tick frame is done: on to the next frame
    EXPECT_EQ(actor.CurrentMotion().FrameIndex(), 1);
    EXPECT_EQ(actor.CurrentMotion().Tick(), 0);
    actor.SetMotion(3, true);
    // The frame comes from motion 2, which has just moved on to frame 1, while the tick is the one
    // motion 3 stopped at during the loop above.
    EXPECT_EQ(actor.CurrentMotion().FrameIndex(), 1);
    EXPECT_EQ(actor.CurrentMotion().Tick(), 1);
    actor.SetMotion(9, true);  // not keepFrame: starts over
    EXPECT_EQ(actor.CurrentMotion().Tick(), 0);
}

// Construction leaves motion 0 at tick 1, and motion 10 is also at tick 1 when the unknown id is
// asked for. Reading tick 0 afterwards therefore shows that the fallback restarts the first motion
// and does not merely resume it.
TEST(SetMotion, MissingIdReportsAndPlaysTheFirstMotion) {
    Mover actor(PlayerFile());
    actor.SetMotion(10, true);
    actor.Update();
    int before = ErrorReportCount();
    actor.SetMotion(12, true);
    EXPECT_EQ(ErrorReportCount(), before + 1);
    EXPECT_STREQ(LastErrorReport(), "存在しないモーションの呼び出し");
    EXPECT_EQ(actor.CurrentMotionIndex(), 0);
    EXPECT_EQ(actor.CurrentMotion().FrameIndex(), 0);
    EXPECT_EQ(actor.CurrentMotion().Tick(), 0);
}

TEST(MotionStep, ConstructionAdvancesOnceAndTakesTheFrameSize) {
    Mover actor(PlayerFile());
    EXPECT_EQ(actor.CurrentMotionIndex(), 0);
    EXPECT_EQ(actor.CurrentMotion().Tick(), 1);
    // The first frame made by Frames is 16 + 1 = 17 wide and 20 high.
    EXPECT_EQ(actor.Size(), Vec2(17.0f, 20.0f));
}

TEST(MotionStep, EndedMotionHandsOverAtTheNextStep) {
    // Motion 5 runs once and hands over to 6; 10 hands over to 3.
    MotionFile file = BuildMotionFile({"P.bmp"}, {{0, Frames({2})}, {5, Frames({1})}, {6, Frames({3, 3})},
                                                  {10, Frames({1})}, {3, Frames({2})}});
    Mover actor(WriteFixture("handover.bin", file.bytes));
    actor.SetMotion(5, true);
    actor.Update();
    // Reaching the end sets the flag but keeps the motion current, so its last frame stays up
    // until the following step.
    EXPECT_EQ(actor.CurrentMotionId(), 5);
    EXPECT_TRUE(actor.CurrentMotion().Ended());
    actor.Update();
    EXPECT_EQ(actor.CurrentMotionId(), 6);
    EXPECT_EQ(actor.CurrentMotion().Tick(), 1);  // and advanced in the same step
    // An unforced request is enough to replace motion 6 here. The first update then ends the
    // one-tick motion 10 and the second hands over; nothing in the test asks for 3 directly.
    actor.SetMotion(10, false);
    actor.Update();
    actor.Update();
    EXPECT_EQ(actor.CurrentMotionId(), 3);
}

}  // namespace
