// permoka-sim --bot: the scripted players that measure the difficulty curve.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;

std::string Field(const std::string& out, const std::string& key) {
    size_t at = out.find(" " + key + "=");
    if (at == std::string::npos) return "";
    at += key.size() + 2;
    return out.substr(at, out.find_first_of(" \n", at) - at);
}

TEST(SimBot, BadUsesAreRefused) {
    const char* const cases[] = {
        " --bot aim",                                   // no --start
        " --bot clever --start 0",                      // no such level
        " --bot timer --start 0 --random-input 1",      // two players for one pad
    };
    for (const char* args : cases) EXPECT_EQ(RunCommand(kSim + " --data " + kData + args), 2) << args;
}

// Each level plays "1-A" on its own and reports a line; the aiming bot hits
// what it aims at, and the game it plays is the same for the same seed.
TEST(SimBot, EachLevelPlaysAndReports) {
    TempDir dir;
    auto run = [&](const std::string& level, int seed) {
        std::string out;
        const std::string command = kSim + " --data " + kData + " --save " + dir.File("s.bin") +
                                    " --start 0 --players 1 --chars 0 --frames 1500 --bot " + level + " --bot-seed " +
                                    std::to_string(seed) + " --state " + dir.File("state.jsonl") + " --state-every 1499";
        EXPECT_EQ(RunCommand(command, &out), 0) << command;
        return out.substr(0, out.find('\n'));  // the bot's line; the timings follow
    };
    for (const char* level : {"random", "timer", "aim"}) {
        SCOPED_TRACE(level);
        const std::string out = run(level, 1);
        EXPECT_EQ(out.rfind(std::string("bot=") + level + " char=0 seed=1 cleared=", 0), 0u) << out;
        EXPECT_EQ(Field(out, "reached"), "1-A");
        EXPECT_NE(Field(out, "misses"), "");
    }
    run("aim", 2);
    const std::string state = ReadFile(dir.File("state.jsonl"));
    const size_t kills = state.rfind("\"kills\":[");  // on the last frame
    ASSERT_NE(kills, std::string::npos);
    EXPECT_GT(std::stoi(state.substr(kills + 9)), 5) << "the aiming bot knocks enemies out";
    EXPECT_EQ(run("aim", 2), run("aim", 2));
}

}  // namespace
