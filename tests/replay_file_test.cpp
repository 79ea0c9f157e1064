// Recordings as text: written and read back whole, and every kind of damage
// refused with a reason; the generator and input pieces a replay stands on.
#include <gtest/gtest.h>

#include <string>

#include "battle/stage_scripts.h"
#include "frame/replay_file.h"
#include "frame/replay_player.h"
#include "platform/player_input.h"
#include "platform/random.h"
#include "test_support.h"

namespace {

// A recording with distinct, awkward values: floats with no exact binary form, a large score, two
// players and changes on the first and last frames. The tests below edit its text by literal
// pieces such as "bonus 3", so changing a value here means changing those pieces too.
ReplayData Sample() {
    ReplayData d;
    d.gameVersion = "9.8.7";
    d.players = 2;
    d.chars[0] = 2;
    d.chars[1] = 0;
    d.loop = 1;
    d.area = 3;
    d.seed = 0;
    d.draws = 98765432ULL;
    d.input[0] = {32, 0, 32, {0, 0, 0, 0, 0, 7, 0, 0, 0}};
    d.scrollFrom[0] = 0.1f;
    d.scrollFrom[1] = -3.25f;
    d.scrollTo[0] = 10.0f;
    d.scrollTo[1] = 0.01f;
    d.scrollSteps = 4000;
    d.bonusLevel = 3;
    d.spawns.push_back({5, 12, 400.5f, 1.0f / 3.0f});
    d.positions[0][0] = 170.822357f;
    d.positions[0][1] = 68058.4688f;
    d.music[0] = 2;
    d.music[1] = 2;
    d.music[2] = 101;
    // Frames are numbered from 0, so 499, used by the last change below, is the highest one
    // allowed.
    d.frames = 500;
    d.scores[0] = 12300;
    d.scores[1] = 999999999;
    d.reachedLoop = 1;
    d.reachedArea = 4;
    d.outcome = "gameover";
    d.changes = {{0, {32, 0}}, {10, {48, 4}}, {499, {0, 0}}};
    d.checkpoints = {{59, {100, 0}}, {119, {300, 50}}};
    return d;
}

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly) {
    const ReplayData d = Sample();
    const std::string text = FormatReplay(d);
    ReplayData back;
    ReplayReadResult read = ParseReplay(text, back);
    ASSERT_TRUE(read.ok()) << read.message;
    // Comparing the two texts covers each field that is written, without naming them one by one.
    EXPECT_EQ(FormatReplay(back), text);
    // Floats come back bit for bit, so a replay starts from the very same values.
    EXPECT_EQ(back.scrollFrom[1], d.scrollFrom[1]);
    EXPECT_EQ(back.spawns[0].y, d.spawns[0].y);
    EXPECT_EQ(back.positions[0][0], d.positions[0][0]);
    EXPECT_EQ(back.draws, d.draws);
    // Each change is the number of frames since the one before, then the letters of the buttons
    // that switched, capitals for the second player. From 32 to 48 switches on s (16) at frame 10;
    // 489 frames later, at 499, s, j and L all go off.
    EXPECT_NE(text.find("inputs\n0j 10sL 489sjL\ncheckpoints\n59 100 0\n119 300 50\ncheck "), std::string::npos)
        << text;
    ASSERT_EQ(back.changes.size(), 3u);
    EXPECT_EQ(back.changes[1].buttons[0], 48);
    EXPECT_EQ(back.changes[1].buttons[1], 4);
    EXPECT_EQ(back.changes[2].frame, 499);
    EXPECT_EQ(back.checkpoints[1].scores[1], 50);

    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteReplayFile(dir.File("last.pmr"), d, error)) << error;
    EXPECT_EQ(ReadFile(dir.File("last.pmr")), text);
    ASSERT_TRUE(WriteReplayFile(dir.File("last.pmr"), Sample(), error)) << error;  // over an old one
    EXPECT_TRUE(ReadReplayFile(dir.File("last.pmr"), back).ok());
    // Here error takes the command's output, not an error text.
    EXPECT_EQ(RunCommand("ls " + dir.path + " | wc -l | tr -d ' '", &error), 0);
    EXPECT_EQ(error, "1\n");  // no temporary file left behind
    // The folder does not exist, so writing must fail and the reason must name the path.
    EXPECT_FALSE(WriteReplayFile(dir.File("missing/last.pmr"), d, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

// Replaces the first occurrence of `from` and signs the text again, so only the
// change itself is what the reader meets.
std::string Edited(const std::string& text, const std::string& from, const std::string& to, bool resign = true) {
    std::string t = text;
    // If `from` does not occur, the text is signed and returned without a change, so a wrong
    // pattern does not announce itself here.
    size_t at = t.find(from);
    if (at != std::string::npos) t.replace(at, from.size(), to);
    // Keeps the old checksum, which then no longer fits the text: the way to test the checksum
    // itself.
    if (!resign) return t;
    // The space matters: without it the search could stop at the "checkpoints" line. The sum
    // covers all the text before the check line.
    size_t check = t.rfind("check ");
    t.erase(check);
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", ReplayChecksum(t));
    return t + "check " + sum + "\n";
}

TEST(ReplayFile, DamageIsRefusedWithAReason) {
    const std::string good = FormatReplay(Sample());
    struct Damage {
        const char* what;
        std::string text;
        ReplayProblem problem;
        const char* says;
    };
    // Most rows sign the text again, since otherwise the checksum would hide the problem meant. In
    // "past the end", 10 + 490 = 500 is one more than the last frame, 499. A second checkpoint at
    // 59 is out of order because the frames must rise. The binary row passes a length of 8, as the
    // string would otherwise end before its zero byte.
    const Damage cases[] = {
        {"empty", "", ReplayProblem::Damaged, "empty"},
        {"not a replay", "P6 800 600\n", ReplayProblem::Damaged, "does not start"},
        {"cut in half", good.substr(0, good.size() / 2), ReplayProblem::Damaged, "cut short"},
        {"last line gone", good.substr(0, good.rfind("check")), ReplayProblem::Damaged, "cut short"},
        {"one digit changed", Edited(good, "10sL", "11sL", false), ReplayProblem::Damaged, "checksum"},
        {"other format", Edited(good, "permoka-replay 1", "permoka-replay 2"), ReplayProblem::OtherFormat,
         "format version 2"},
        {"garbage header", Edited(good, "bonus 3", "bonus three"), ReplayProblem::Damaged, "line 11"},
        {"unknown header", Edited(good, "bonus 3", "colour 3"), ReplayProblem::Damaged, "unknown header"},
        {"twice", Edited(good, "bonus 3", "loop 1"), ReplayProblem::Damaged, "loop twice"},
        {"missing key", Edited(good, "outcome gameover\n", ""), ReplayProblem::Damaged, "outcome"},
        {"no inputs line", Edited(good, "inputs\n", ""), ReplayProblem::Damaged, "unknown header line \"0j\""},
        {"same characters", Edited(good, "chars 2 0", "chars 2 2"), ReplayProblem::Damaged, "same character"},
        {"garbage input", Edited(good, "10sL", "10xL"), ReplayProblem::Damaged, "unknown or repeated"},
        {"no letters", Edited(good, "10sL", "10"), ReplayProblem::Damaged, "is not a change"},
        {"letter twice", Edited(good, "10sL", "10ssL"), ReplayProblem::Damaged, "unknown or repeated"},
        {"no frames between", Edited(good, "10sL", "0sL"), ReplayProblem::Damaged, "is not a change"},
        {"past the end", Edited(good, "489sjL", "490sjL"), ReplayProblem::Damaged, "after the last frame"},
        {"bad checkpoint", Edited(good, "119 300 50", "119 -3 50"), ReplayProblem::Damaged, "FRAME SCORE1"},
        {"checkpoints out of order", Edited(good, "119 300 50", "59 300 50"), ReplayProblem::Damaged,
         "out of order"},
        {"not a float", Edited(good, "scroll 0.100000001", "scroll nan"), ReplayProblem::Damaged, "scroll"},
        {"bad outcome", Edited(good, "outcome gameover", "outcome won"), ReplayProblem::Damaged, "outcome"},
        {"binary", Edited(good, "bonus 3", std::string("bonus 3\0", 8)), ReplayProblem::Damaged, "binary"},
        {"after the end", good + "12 0 0\n", ReplayProblem::Damaged, "after the closing"},
    };
    for (const Damage& c : cases) {
        ReplayData out;
        ReplayReadResult read = ParseReplay(c.text, out);
        EXPECT_EQ(read.problem, c.problem) << c.what << ": " << read.message;
        // The message has to name the trouble too, so damage refused for the wrong reason fails
        // the test.
        EXPECT_NE(read.message.find(c.says), std::string::npos) << c.what << ": " << read.message;
    }
    // A missing last newline is no damage.
    ReplayData out;
    EXPECT_EQ(ParseReplay(good.substr(0, good.size() - 1), out).problem, ReplayProblem::None);
    // Signing again is harmless by itself, so the refusals above come from the edits.
    EXPECT_EQ(ParseReplay(Edited(good, "", ""), out).problem, ReplayProblem::None);
}

// Header values no game reaches, each refused by name: the game would run on
// them (a scroll of 3.4e38 pixels a frame overflows every conversion to a
// screen position), and a count of frames or draws far beyond play would keep
// a replay busy for hours before or during its first frame.
TEST(ReplayFile, ValuesNoGameReachesAreRefused) {
    const std::string good = FormatReplay(Sample());
    // Nine significant digits, enough for a float to come back unchanged: 0.1f is written as
    // 0.100000001 and 0.01f as 0.00999999978.
    const std::string scroll = "scroll 0.100000001 -3.25 10 0.00999999978 4000";
    ASSERT_NE(good.find(scroll), std::string::npos) << good;
    struct Value {
        const char* from;
        const char* to;
        const char* says;
    };
    // Several rows sit just past a limit: 151 where 150 is allowed, -100.5 where -100 is, and
    // 100000001 draws where 100000000 are. The matching list further down takes the limits
    // themselves.
    const Value refused[] = {
        {"scroll 0.100000001 -3.25", "scroll 3.4e38 -3.4e38", "scroll: expected 4 decimal numbers, each in 0..150"},
        {"scroll 0.100000001 -3.25 10 0.00999999978", "scroll 0.1 -3.25 10 -100.5", "each in -100..100"},
        {"scroll 0.100000001", "scroll -0.5", "0..150"},
        {"scroll 0.100000001 -3.25 10", "scroll 0.1 -3.25 151", "0..150"},
        {"random 0 98765432", "random 0 10000000000", "more than play reaches"},
        {"random 0 98765432", "random 0 100000001", "more than play reaches"},
        {"frames 500", "frames 1000000000", "frames: \"1000000000\" is not a number in 1..5184000"},
        {"position1 170.822357", "position1 3e38", "position1: expected 2 decimal numbers"},
        {"position1 170.822357 68058.4688", "position1 170.822357 -2e9", "position1"},
        {"spawn 5 12 400.5", "spawn 5 12 -1e10", "spawn"},
        {"spawn 5 12", "spawn 5 1000", "a kind 1..48"},
        {"spawn 5 12", "spawn 5 0", "a kind 1..48"},
        {"music 2 2 101", "music 2 2 5000", "music"},
        {"music 2 2 101", "music 2 3 101", "a fade past its end"},
        {"59 100 0", "60 100 0", "a checkpoint is FRAME SCORE1 SCORE2"},
        {"bonus 3", "bonus 3 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", "far too many values"},
    };
    for (const Value& c : refused) {
        const std::string text = Edited(good, c.from, c.to);
        // An edit that found nothing would leave a good recording, and the failure would then
        // point at the reader. This shows that the pattern is out of date instead.
        ASSERT_NE(text, Edited(good, "", "")) << c.from << " is not in the sample";
        ReplayData out;
        ReplayReadResult read = ParseReplay(text, out);
        EXPECT_EQ(read.problem, ReplayProblem::Damaged) << c.to;
        EXPECT_NE(read.message.find(c.says), std::string::npos) << c.to << ": " << read.message;
    }
    // The edges themselves are play.
    const Value accepted[] = {
        {scroll.c_str(), "scroll 150 -100 0 100 0", ""},
        {"random 0 98765432", "random 4294967295 100000000", ""},
        {"frames 500", "frames 5184000", ""},
        {"position1 170.822357 68058.4688", "position1 -1e9 1e9", ""},
        {"music 2 2 101", "music 3 2 100", ""},
        {"spawn 5 12", "spawn 15 48", ""},
    };
    for (const Value& c : accepted) {
        ReplayData out;
        ReplayReadResult read = ParseReplay(Edited(good, c.from, c.to), out);
        EXPECT_TRUE(read.ok()) << c.to << ": " << read.message;
    }
}

// The reader's scroll range holds every target the area scripts ease to.
TEST(ReplayFile, TheScrollRangeHoldsEveryAreaScript) {
    for (int area = 0; area < kStageAreaCount; ++area)
        for (int i = 0; i < StageScriptSize(area); ++i) {
            const StageRecord& r = StageScript(area)[i];
            // Other records use x and y for something other than a scroll target, so they are
            // passed over.
            if (r.type != kRecordCommand || r.kind != kCommandScroll) continue;
            // A script easing beyond this range would put a value into a recording that
            // ParseReplay then refuses.
            EXPECT_GE(r.x, kReplayScrollX[0]) << area;
            EXPECT_LE(r.x, kReplayScrollX[1]) << area;
            EXPECT_GE(r.y, kReplayScrollY[0]) << area;
            EXPECT_LE(r.y, kReplayScrollY[1]) << area;
        }
}

// An editor or a mail that turned the line ends into "\r\n" changed no value:
// the copy reads as the original, checksum and all, and damage is still damage.
TEST(ReplayFile, ACopyWithWindowsLineEndsReadsAsTheOriginal) {
    const std::string good = FormatReplay(Sample());
    // Changes only the first `lines` line ends, so a text with both kinds can be made too.
    auto crlf = [](const std::string& text, size_t lines) {
        std::string t;
        for (char c : text) {
            if (c == '\n' && lines > 0) {
                t += '\r';
                --lines;
            }
            t += c;
        }
        return t;
    };
    // good.size() is more than the number of lines, so it converts them all. The second copy is
    // mixed after five lines, and the third has blank lines after its end, which the reader must
    // accept.
    const std::string copies[] = {crlf(good, good.size()), crlf(good, 5), crlf(good + "\n\n", good.size())};
    for (const std::string& copy : copies) {
        ReplayData out;
        ReplayReadResult read = ParseReplay(copy, out);
        ASSERT_TRUE(read.ok()) << read.message;
        EXPECT_EQ(FormatReplay(out), good);
    }
    ReplayData out;
    // The changed digit keeps its old checksum, so it must still be caught once the line ends have
    // been converted.
    EXPECT_NE(ParseReplay(crlf(Edited(good, "10sL", "11sL", false), good.size()), out).message.find("checksum"),
              std::string::npos);
    // A carriage return anywhere else is not a line end.
    EXPECT_FALSE(ParseReplay(Edited(good, "bonus 3\n", "bonus 3\r\r\n"), out).ok());
}

TEST(ReplayFile, AnotherGameVersionIsNamed) {
    ReplayData d = Sample();
    EXPECT_TRUE(CheckReplayGameVersion(d, "9.8.7").ok());
    ReplayReadResult other = CheckReplayGameVersion(d, "1.0.0");
    EXPECT_EQ(other.problem, ReplayProblem::OtherGame);
    // The message names the version that made the recording, 9.8.7, not the one asked for.
    EXPECT_NE(other.message.find("version 9.8.7"), std::string::npos) << other.message;
}

TEST(ReplayStart, TheGeneratorIsItsSeedAndItsDrawCount) {
    SeedRandom(0);
    // i % 7 is 0 for some calls, and the count of 1000 below shows that Rand(0) is a draw as well.
    for (int i = 0; i < 1000; ++i) Rand(i % 7);
    Rand(-1);  // draws nothing
    // Seed and count are read before the 50 draws that follow, so those are exactly the values a
    // restored generator must give next.
    const unsigned seed = RandomSeed();
    const uint64_t draws = RandomDraws();
    EXPECT_EQ(draws, 1000u);
    int next[50];
    for (int& v : next) v = Rand(1000000);
    // Moves the generator somewhere else first, so the check cannot pass if RestoreRandom does
    // nothing.
    SeedRandom(99);
    Rand(5);
    RestoreRandom(seed, draws);
    for (int v : next) EXPECT_EQ(Rand(1000000), v);

    // Wound on in small steps (a window's frames) it comes to the same place.
    ReplayData d;
    d.seed = seed;
    d.draws = draws;
    ReplayPlayer player(d);
    SeedRandom(99);
    // The call that returns true is not counted by the loop, hence the start at 1. With 1000
    // draws, 15 calls of 64 make 960 and the 16th does the last 40.
    int steps = 1;
    while (!player.WindRandom(64)) ++steps;
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(RandomDraws(), draws);
    for (int v : next) EXPECT_EQ(Rand(1000000), v);
    // Leaves the shared generator at a fixed seed for the tests that run after this one.
    SeedRandom(0);
}

TEST(ReplayStart, PushingLogicalButtonsMovesInputAsSamplingDoes) {
    // The same presses once as keys through the key assignment, once as logical buttons.
    PlayerInput keys, logical;
    keys.SetJumpMask(16);  // jump on pad button 1: the key C follows the button
    uint8_t board[256] = {};
    for (int frame = 0; frame < 90; ++frame) {
        // Held for 12 frames of each 30, so the 90 frames bring three presses and three releases,
        // while left goes down once at frame 21 and stays.
        board[46] = frame % 30 < 12;  // C: jump
        board[203] = frame > 20;      // left, held into auto-repeat
        keys.Sample(0, 0, board);
        // Built from the same board as the keys, so both inputs are told the same thing in the
        // same frame and may not differ at any step.
        uint16_t state = static_cast<uint16_t>((board[46] ? kButtonJump : 0) | (board[203] ? kButtonLeft : 0));
        logical.PushLogical(state, 0);
        ASSERT_EQ(keys.Held(), logical.Held()) << frame;
        ASSERT_EQ(keys.Pressed(), logical.Pressed()) << frame;
        ASSERT_EQ(keys.Released(), logical.Released()) << frame;
        ASSERT_EQ(keys.Repeat(), logical.Repeat()) << frame;
        for (int b = 0; b < kLogicalButtons; ++b) ASSERT_EQ(keys.held[b], logical.held[b]) << frame;
    }
}

}  // namespace
