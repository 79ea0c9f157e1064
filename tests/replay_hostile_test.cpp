// Replay files made to hurt, through both programs: huge files are refused
// within a memory limit, a recording that claims days of play stops where it
// first differs, and the command line names a replay or fails. And the game's
// own recordings stay within what the reader takes.
#include <gtest/gtest.h>

#include <string>

#include "frame/game_state.h"
#include "frame/proc.h"
#include "frame/replay_file.h"
#include "frame/replay_recorder.h"
#include "platform/player_input.h"
#include "platform/random.h"
#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kGame = PERMOKA_GAME_PATH;
const std::string kData = PERMOKA_DATA_DIR;
// The game without a display: its message box would wait for a click.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";

int Shell(const std::string& command, std::string* output = nullptr) {
    return RunCommand("sh -c '" + command + " 2>&1'", output);
}

// A one-player recording of 1-A as the game writes it, `frames` long.
ReplayData Recording(int frames) {
    ReplayData d;
    d.gameVersion = PERMOKA_VERSION;
    d.chars[0] = 1;
    d.chars[1] = 0;
    d.draws = 10;
    d.scrollTo[0] = 10.0f;
    d.scrollTo[1] = 0.01f;
    d.music[1] = 0;
    d.frames = frames;
    d.outcome = "stopped";
    return d;
}

// The text with its check line signed anew after `body`.
std::string Signed(const std::string& body) {
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", ReplayChecksum(body));
    return body + "check " + sum + "\n";
}

class HostileReplay : public ::testing::Test {
protected:
    std::string Sim(const std::string& file) {
        return kSim + " --data " + kData + " --save " + dir.File("savedata.bin") + " --replay " + file;
    }
    std::string Game(const std::string& file) {
        return kNoDisplay + "XDG_DATA_HOME=" + dir.path + " " + kGame + " --replay " + file;
    }
    TempDir dir;
};

// 64 MB files: the reader keeps nothing per line and no list of a line's
// words, so each is refused in a small multiple of its size; with less memory
// than that the refusal still says why, with status 2.
TEST_F(HostileReplay, HugeFilesAreRefusedWithinAMemoryLimit) {
#if PERMOKA_SANITIZE
    GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
#endif
    const size_t size = 64u << 20;
    const std::string header = FormatReplay(Recording(2859));
    const std::string head = header.substr(0, header.find("inputs\n"));
    const std::string first = "permoka-replay 1\n";
    auto filled = [&](std::string text, const std::string& unit) {
        while (text.size() + unit.size() < size - 32) text += unit;
        return text;
    };
    std::string words = filled(head.substr(0, head.find("bonus")) + "bonus", " 1");
    std::string changes = filled(head + "inputs\n", "1s ");
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"newlines after the first line", filled(first, "\n"), "cut short"},
        {"one header line of 32 million words", Signed(words + "\n"), "far too many values"},
        {"one line of 21 million changes", Signed(changes + "\ncheckpoints\n"), "after the last frame"},
        {"a byte too big", std::string(size + 1, '\n'), "far too big"},
    };
    for (const Case& c : cases) {
        WriteFile(dir.File("big.pmr"), c.text);
        const std::string limit = "prlimit --as=" + std::to_string(5 * size) + " ";
        for (const std::string& program : {Sim(dir.File("big.pmr")), Game(dir.File("big.pmr"))}) {
            std::string output;
            EXPECT_EQ(Shell(limit + program, &output), 2) << c.what << ": " << output;
            EXPECT_NE(output.find(c.says), std::string::npos) << c.what << ": " << output;
        }
    }
    // Less memory than the file itself: no abort, but the reason and status 2.
    WriteFile(dir.File("big.pmr"), cases[0].text);
    std::string output;
    EXPECT_EQ(Shell("prlimit --as=" + std::to_string(size) + " " + Sim(dir.File("big.pmr")), &output), 2) << output;
    EXPECT_NE(output.find("not enough memory"), std::string::npos) << output;
    unlink(dir.File("big.pmr").c_str());
}

// A recording as long as play allows, paused from its first frame, whose first
// checkpoint is wrong: the check ends there (frame 59 of five million) and
// says so with status 1, as the window does for a replay that differs.
TEST_F(HostileReplay, AReplayThatDiffersEndsThereWithStatus1) {
    std::string error;
    ReplayData paused = Recording(kReplayMaxFrames);
    paused.changes = {{0, {kButtonPause, 0}}, {1, {0, 0}}};
    paused.checkpoints = {{59, {100, 0}}};
    ASSERT_TRUE(WriteReplayFile(dir.File("paused.pmr"), paused, error)) << error;
    std::string output;
    EXPECT_EQ(Shell(Sim(dir.File("paused.pmr")), &output), 1) << output;
    EXPECT_NE(output.find("differs from its recording at frame 59"), std::string::npos) << output;
    const size_t ran = output.find("frames=");
    ASSERT_NE(ran, std::string::npos) << output;
    EXPECT_LE(std::stoi(output.substr(ran + 7)), 61) << "the check goes on no further than the frame after";

    // In the window: a short one whose end says other scores.
    ReplayData wrong = Recording(30);
    wrong.scores[0] = 5000;
    ASSERT_TRUE(WriteReplayFile(dir.File("wrong.pmr"), wrong, error)) << error;
    EXPECT_EQ(Shell(Game(dir.File("wrong.pmr")), &output), 1) << output;
    EXPECT_NE(output.find("the final scores were 5000 when recorded and are 0 now"), std::string::npos) << output;

    // The generator as far as a header may wind it: both still play it to its end.
    ReplayData wound = Recording(30);
    wound.draws = kReplayMaxDraws;
    ASSERT_TRUE(WriteReplayFile(dir.File("wound.pmr"), wound, error)) << error;
    EXPECT_EQ(Shell(Sim(dir.File("wound.pmr")), &output), 0) << output;
    EXPECT_EQ(Shell(Game(dir.File("wound.pmr")), &output), 0) << output;
}

TEST_F(HostileReplay, TheCommandLineNamesAReplayOrFails) {
    struct Case {
        std::string command;
        const char* says;
    };
    // A game started by mistake would run until the limit.
    const Case cases[] = {
        {"timeout 60 " + kNoDisplay + kGame + " --replay \"\"", "--replay needs the file to show"},
        {"timeout 60 " + kNoDisplay + kGame + " --replay", "--replay needs the file to show"},
        {kSim + " --data " + kData + " --replay \"\"", "--replay needs the file to play"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(Shell("XDG_DATA_HOME=" + dir.path + " " + c.command, &output), 2) << c.command << ": " << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.command << ": " << output;
    }
    EXPECT_EQ(ReadFile(dir.File("permoka/savedata.bin")), "") << "no game was started";
}

// A battle longer than a recording may be is kept up to the limit, as if left
// there, and reads back; once the generator is past its limit no game is
// recorded at all (the last recording stays as it was).
TEST(ReplayLimits, TheRecorderWritesNothingTheReaderRefuses) {
    TempDir dir;
    State() = GameState{};
    InitGameState();
    State().playerCount = 1;
    ClearProcTable();
    Proc scene(nullptr, false);
    ReplayRecorder recorder;
    auto battleFromTheTitle = [&] {
        recorder.Setup(dir.path);
        State().mainProcType = kProcTitle;
        recorder.SceneStarted(&scene);
        State().mainProcType = kProcBattle;
        recorder.SceneStarting();
        recorder.SceneStarted(&scene);
    };
    SeedRandom(0);
    battleFromTheTitle();
    ASSERT_TRUE(recorder.Recording());
    int sampled = 0;
    while (recorder.Recording() && sampled < kReplayMaxFrames + 10) {
        recorder.Sampled();
        ++sampled;
    }
    EXPECT_EQ(sampled, kReplayMaxFrames);
    ReplayData kept;
    ReplayReadResult read = ReadReplayFile(dir.File("last.pmr"), kept);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(kept.frames, kReplayMaxFrames);
    EXPECT_EQ(kept.outcome, "stopped");
    recorder.SceneEnding(false);  // the battle's real end writes nothing more
    const std::string written = ReadFile(dir.File("last.pmr"));

    AdvanceRandom(kReplayMaxDraws + 1 - RandomDraws());
    battleFromTheTitle();
    EXPECT_FALSE(recorder.Recording());
    recorder.Sampled();
    recorder.SceneEnding(false);
    EXPECT_EQ(ReadFile(dir.File("last.pmr")), written);
    SeedRandom(0);
    State() = GameState{};
}

}  // namespace
