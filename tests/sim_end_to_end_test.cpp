// permoka-sim end to end: scripted runs, determinism and its answers to bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>

#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(SimEndToEnd, EscapeInTheScriptEndsTheGameAndTheSaveIsWritten) {
    TempDir dir;
    WriteFile(dir.File("input.txt"), "# hold right, then quit\n10 right\n20 right c\n30 escape\n");
    std::string out;
    int status = RunCommand(kSim + " --data " + kData + " --save " + dir.File("savedata.bin") + " --input " +
                                dir.File("input.txt") + " --state " + dir.File("s.jsonl") + " --audio-log " +
                                dir.File("audio.txt"),
                            &out);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Lines(ReadFile(dir.File("s.jsonl"))), 31);  // frames 0..30
    EXPECT_NE(out.find("frames=31 "), std::string::npos) << out;
    EXPECT_NE(out.find("peak_texts="), std::string::npos);
    std::string saved = ReadFile(dir.File("savedata.bin"));
    EXPECT_EQ(Lines(saved), 40);
}

TEST(SimEndToEnd, TheSameInputGivesTheSameStateLines) {
    TempDir dir;
    std::string common = kSim + " --data " + kData + " --frames 400 --random-input 7 --state-every 5";
    ASSERT_EQ(RunCommand(common + " --save " + dir.File("a.bin") + " --state " + dir.File("a.jsonl")), 0);
    ASSERT_EQ(RunCommand(common + " --save " + dir.File("b.bin") + " --state " + dir.File("b.jsonl")), 0);
    std::string a = ReadFile(dir.File("a.jsonl"));
    EXPECT_EQ(Lines(a), 81);  // frames 0, 5, ... 395, and the last one, 399
    EXPECT_EQ(a, ReadFile(dir.File("b.jsonl")));
}

TEST(SimEndToEnd, InvincibleRunsNeverMiss) {
    TempDir dir;
    std::string common = kSim + " --data " + kData + " --frames 900 --random-input 5 --enemies 4,12,20,29 --save " +
                         dir.File("s.bin");
    ASSERT_EQ(RunCommand(common + " --state " + dir.File("hit.jsonl")), 0);
    ASSERT_EQ(RunCommand(common + " --invincible --state " + dir.File("safe.jsonl")), 0);
    // The same bullets and bodies reach the player: only the switch makes the difference.
    EXPECT_NE(ReadFile(dir.File("hit.jsonl")).find("\"missed\":[true"), std::string::npos);
    EXPECT_EQ(ReadFile(dir.File("safe.jsonl")).find("\"missed\":[true"), std::string::npos);
}

TEST(SimEndToEnd, BadArgumentsAndInputsExitWithStatus2) {
    TempDir dir;
    WriteFile(dir.File("bad.txt"), "5 right\nten left\n");
    WriteFile(dir.File("badkey.txt"), "5 jump\n");
    WriteFile(dir.File("backwards.txt"), "5 right\n3 left\n");
    WriteFile(dir.File("huge.txt"), std::string((4u << 20) + 1, '\n'));  // beyond what an input script may be
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);  // nobody ever writes it
    // Bounded, and by SIGKILL: a run stuck opening a FIFO fails instead of holding the suite.
    std::string base = "timeout -s KILL 60 " + kSim + " --data " + kData + " --save " + dir.File("s.bin");
#if !defined(__SANITIZE_ADDRESS__)
    // Reading /dev/zero to its end would take all the memory there is.
    const std::string zero = "ulimit -v 1500000; " + base + " --input /dev/zero";
#else
    const std::string zero = base + " --input " + dir.File("missing.txt");
#endif
    const std::string cases[] = {
        base + " --bogus",
        base + " --frames",
        base + " --frames -3",
        base + " --input " + dir.File("missing.txt"),
        base + " --input " + dir.File("bad.txt"),
        base + " --input " + dir.File("badkey.txt"),
        base + " --input " + dir.File("backwards.txt"),
        base + " --input " + dir.File("huge.txt"),
        base + " --input " + dir.path,
        base + " --input " + dir.File("fifo"),
        zero,
        base + " --shot nonsense",
        base + " --frames 20 --shot 30:" + dir.File("never.png"),  // a frame the run never reaches
        kSim + " --frames 5",
    };
    for (const std::string& command : cases) {
        std::string out;
        EXPECT_EQ(RunCommand("sh -c '" + command + " 2>&1'", &out), 2) << command;
        EXPECT_NE(out.find("permoka-sim: "), std::string::npos) << command << ": no reason given\n" << out;
    }
    EXPECT_EQ(RunCommand(kSim + " --data " + dir.File("nowhere") + " --save " + dir.File("s.bin")), 1);
}

// Every output asked for and not written is a failure with its reason and
// status 1: one that is not a regular file is refused before the first frame
// (never opened, never waited on), one that fails while it is written (a size
// limit, as a full disk) ends the run. Nothing is replaced that was not a file.
TEST(SimEndToEnd, AnOutputThatCannotBeWrittenIsNamedAndExits1) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);  // nobody ever reads it
    WriteFile(dir.File("quit.txt"), "5 escape\n");
    const std::string recording = std::string(PERMOKA_SOURCE_DIR) + "/tests/replays/recordings/one_player.pmr";
    const std::string run = "timeout -s KILL 60 " + kSim + " --data " + kData + " --save " + dir.File("s.bin");
    const std::string tiny = "ulimit -f 2; ";  // 1 KB: the save fits, the outputs below do not
    struct Case {
        const char* what;
        std::string command;
        const char* said;
        bool atOnce;  // refused before the first frame
    };
    const Case cases[] = {
        {"a state file on a device", run + " --state /dev/full", "cannot write the state file /dev/full", true},
        {"a state file that is a FIFO", run + " --state " + dir.File("fifo"), "cannot write the state file", true},
        {"an audio log that is a FIFO", run + " --audio-log " + dir.File("fifo"), "cannot write the audio log", true},
        {"a picture that is a FIFO", run + " --shot 10:" + dir.File("fifo"), "cannot write the picture", true},
        {"a renewed recording that is a FIFO", run + " --replay " + recording + " --rerecord " + dir.File("fifo"),
         "cannot write the recording", true},
        {"a state file over the size limit", tiny + run + " --state " + dir.File("state.jsonl"),
         "could not write the state file", false},
        {"an audio log over the size limit",
         tiny + run + " --frames 3000 --random-input 3 --audio-log " + dir.File("audio.txt"),
         "could not write the audio log", false},
        {"a picture over the size limit", tiny + run + " --frames 3 --shot 2:" + dir.File("big.png"),
         "could not write the picture of frame 2", false},
        {"a picture of a frame the game never reached", run + " --input " + dir.File("quit.txt") +
                                                            " --frames 100 --shot 50:" + dir.File("late.png"),
         "the picture of frame 50", false},
        {"a summary to a full device", run + " --frames 3 > /dev/full", "could not write to standard output", false},
    };
    for (const Case& c : cases) {
        const std::string err = dir.File("err.txt");
        std::string out;
        const int status = RunCommand("sh -c '" + c.command + " 2> " + err + "'", &out);
        const std::string said = ReadFile(err);
        EXPECT_EQ(status, 1) << c.what << "\n" << said;
        EXPECT_NE(said.find(std::string("permoka-sim: ") + c.said), std::string::npos) << c.what << "\n" << said;
        if (c.atOnce) {
            EXPECT_EQ(out.find("frames="), std::string::npos) << c.what << ": it ran\n" << out;
        }
        struct stat st {};
        EXPECT_TRUE(stat(dir.File("fifo").c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << c.what << ": the FIFO was replaced";
    }
}

TEST(SimEndToEnd, HelpPrintsTheUsageAndExits0) {
    std::string out;
    ASSERT_EQ(RunCommand(kSim + " --help", &out), 0);
    EXPECT_EQ(out.rfind("usage: permoka-sim --data DIR", 0), 0u) << out;
    for (const char* option : {"--input", "--state", "--shot", "--audio-log", "--replay", "--rerecord", "--bot"})
        EXPECT_NE(out.find(option), std::string::npos) << option << " is not in the usage";
}

// The frame costs are kept as running figures: a run asked for a hundred
// million frames starts in a small address space and quits when told.
TEST(SimEndToEnd, ALongRunNeedsNoMemoryForItsFrameCount) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitiser's shadow memory needs a large address space";
#endif
    TempDir dir;
    WriteFile(dir.File("input.txt"), "5 escape\n");
    std::string out;
    int status = RunCommand("sh -c 'ulimit -v 1500000; " + kSim + " --data " + kData + " --save " + dir.File("s.bin") +
                                " --frames 100000000 --input " + dir.File("input.txt") + "'",
                            &out);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("frames=6 "), std::string::npos) << out;
}

// What the soak runs on: random players who take the title into a two-player
// game, pictures made only now and then, and the soak's own summary line.
TEST(SimEndToEnd, RandomPlayersStartATwoPlayerGameAndSkippedPicturesChangeNothing) {
    TempDir dir;
    std::string common = kSim + " --data " + kData + " --frames 3000 --random-input 4 --players 2 --soak --state-every 10";
    std::string every, sparse;
    ASSERT_EQ(RunCommand(common + " --save " + dir.File("a.bin") + " --state " + dir.File("a.jsonl"), &every), 0);
    ASSERT_EQ(RunCommand(common + " --draw-every 9 --save " + dir.File("b.bin") + " --state " + dir.File("b.jsonl"), &sparse),
              0);
    std::string states = ReadFile(dir.File("a.jsonl"));
    EXPECT_EQ(states, ReadFile(dir.File("b.jsonl"))) << "skipping pictures changed the game";
    size_t battle = states.find("\"scene\":\"battle\"");
    ASSERT_NE(battle, std::string::npos) << "the random players never left the title";
    std::string line = states.substr(states.rfind('\n', battle) + 1);
    line = line.substr(0, line.find('\n'));
    EXPECT_NE(line.find("\"playerCount\":2"), std::string::npos) << line;
    EXPECT_NE(every.find("soak games=1 "), std::string::npos) << every;
    EXPECT_NE(every.find("rss_end_kb="), std::string::npos) << every;
}

TEST(SimEndToEnd, WithoutTheFontTheGameSaysWhichPackageToInstall) {
    TempDir dir;
    WriteFile(dir.File("fonts.conf"), "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + dir.File("none") +
                                          "</dir><cachedir>" + dir.File("cache") + "</cachedir></fontconfig>\n");
    std::string out;
    int status = RunCommand("sh -c 'FONTCONFIG_FILE=" + dir.File("fonts.conf") + " " + kSim + " --data " + kData +
                                " --save " + dir.File("s.bin") + " --frames 3 2>&1'",
                            &out);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("IPAGothic"), std::string::npos) << out;
    EXPECT_NE(out.find("fonts-ipafont-gothic"), std::string::npos) << out;
}

TEST(SimEndToEnd, AScreenshotIsWritten) {
    TempDir dir;
    ASSERT_EQ(RunCommand(kSim + " --data " + kData + " --save " + dir.File("s.bin") + " --frames 3 --shot 2:" +
                         dir.File("shot.png") + " --shot 1:" + dir.File("shot.bmp")),
              0);
    EXPECT_EQ(ReadFile(dir.File("shot.png")).substr(1, 3), "PNG");
    EXPECT_EQ(ReadFile(dir.File("shot.bmp")).substr(0, 2), "BM");
}

}  // namespace
