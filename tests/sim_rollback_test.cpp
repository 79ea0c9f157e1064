// permoka-sim --rollback-test: a run rolled back over and over ends as a plain one.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;

// A short two-player battle on random buttons, its state on every frame.
std::string RunSim(const TempDir& dir, const std::string& name, const std::string& extra, std::string* out) {
    const std::string command = "(" + kSim + " --data " + kData + " --save " + dir.File(name + ".bin") + " --state " +
                                dir.File(name + ".jsonl") +
                                " --frames 900 --random-input 11 --start 3 --players 2 --chars 0,2" + extra + " 2>" +
                                dir.File(name + ".err") + ")";
    EXPECT_EQ(RunCommand(command), 0) << ReadFile(dir.File(name + ".err"));
    *out = ReadFile(dir.File(name + ".err"));
    return ReadFile(dir.File(name + ".jsonl"));
}

TEST(SimRollback, ATwoPlayerBattleOnRandomInputEndsAsAPlainRun) {
    TempDir dir;
    std::string plainOut, rolledOut, everyOut;
    const std::string plain = RunSim(dir, "plain", "", &plainOut);
    ASSERT_EQ(Lines(plain).size(), 900u);
    // Windows of 1 frame and of 8, so every frame is at some point the first after a restore.
    EXPECT_EQ(RunSim(dir, "rolled", " --rollback-test 8", &rolledOut), plain);
    EXPECT_NE(rolledOut.find(" 112 windows of 8 frames predicted and put back (896 frames), 0 times"), std::string::npos)
        << rolledOut;
    EXPECT_EQ(RunSim(dir, "every", " --rollback-test 1", &everyOut), plain);
    EXPECT_NE(everyOut.find(" 899 windows of 1 frames"), std::string::npos) << everyOut;
}

TEST(SimRollback, RefusesAWindowOfNoFrames) {
    EXPECT_EQ(RunCommand(kSim + " --data " + kData + " --rollback-test 0"), 2);
}

}  // namespace
