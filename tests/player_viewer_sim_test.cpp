// The viewer end to end: debug menu -> "ビューア" -> "ロード", then the Boy walks,
// jumps onto the next platform and fires, read back from the state lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;

struct SeenPlayer {
    int x, y, motion;
    bool out;
};

struct Frame {
    std::string scene;
    std::vector<SeenPlayer> players;
};

// Just enough of the state line: its scene and its players array.
std::map<int, Frame> ReadStates(const std::string& text) {
    std::map<int, Frame> frames;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        int number = -1;
        if (std::sscanf(line.c_str(), "{\"frame\":%d", &number) != 1) continue;
        Frame& f = frames[number];
        size_t scene = line.find("\"scene\":\"");
        if (scene != std::string::npos) f.scene = line.substr(scene + 9, line.find('"', scene + 9) - scene - 9);
        size_t at = line.find("\"players\":[");
        if (at == std::string::npos) continue;
        at += 11;
        SeenPlayer p{};
        char out[6] = {};
        while (std::sscanf(line.c_str() + at, "{\"x\":%d,\"y\":%d,\"motion\":%d,\"out\":%5[a-z]}", &p.x, &p.y, &p.motion,
                           out) == 4) {
            p.out = std::string(out) == "true";
            f.players.push_back(p);
            at = line.find('}', at) + 1;
            if (line[at] == ',') ++at;
        }
    }
    return frames;
}

TEST(ViewerEndToEnd, TheBoyWalksJumpsOntoAPlatformAndFires) {
    TempDir dir;
    WriteFile(dir.File("input.txt"),
              "# the debug menu: down twice to the viewer, decide\n"
              "5 down\n7\n9 down\n11\n13 c\n15\n"
              "# the viewer: load a player, who drops onto the platform\n60 c\n62\n"
              "# run right, jump over the gap, fire ahead\n"
              "250 right\n330 right c\n345 right\n360\n400 x\n402\n");
    ASSERT_EQ(RunCommand(kSim + " --data " + kData + " --save " + dir.File("s.bin") + " --debug --frames 420 --input " +
                         dir.File("input.txt") + " --state " + dir.File("state.jsonl")),
              0);
    std::map<int, Frame> frames = ReadStates(ReadFile(dir.File("state.jsonl")));
    ASSERT_EQ(frames.size(), 420u);
    ASSERT_EQ(frames[100].scene, "viewer") << "the debug menu did not open the viewer";
    ASSERT_EQ(frames[100].players.size(), 1u);

    // Dropped from the corner onto layout 0's left platform (top 384).
    const SeenPlayer& landed = frames[249].players[0];
    EXPECT_EQ(landed.x, 24);
    EXPECT_EQ(landed.y, 360);
    EXPECT_EQ(landed.motion, 2);
    // Running along it.
    const SeenPlayer& running = frames[320].players[0];
    EXPECT_GT(running.x, 300);
    EXPECT_EQ(running.y, 360);
    EXPECT_EQ(running.motion, 4);
    // Up and over the gap, then standing on the right-hand platform (x 448..639).
    int highest = 600;
    for (int f = 331; f < 360; ++f) highest = std::min(highest, frames[f].players[0].y);
    EXPECT_LT(highest, 300);
    const SeenPlayer& across = frames[399].players[0];
    EXPECT_GE(across.x, 448 - 24);
    EXPECT_LE(across.x, 639 + 24);
    EXPECT_EQ(across.y, 360);
    EXPECT_EQ(across.motion, 2);
    EXPECT_FALSE(across.out);
    // Shot pressed: the firing motion ahead.
    EXPECT_EQ(frames[401].players[0].motion, 10);
    // Jump also decides "ロード" in the open menu: a second Boy came in.
    EXPECT_EQ(frames[401].players.size(), 2u);
}

TEST(DebugMenuEndToEnd, TestPlayFromAFreshSavePlaysOneBoy) {
    TempDir dir;
    WriteFile(dir.File("input.txt"), "# the debug menu: down once to the test play, decide\n5 down\n7\n9 c\n11\n");
    ASSERT_EQ(RunCommand(kSim + " --data " + kData + " --save " + dir.File("s.bin") + " --debug --frames 300 --input " +
                         dir.File("input.txt") + " --state " + dir.File("state.jsonl")),
              0);
    std::string text = ReadFile(dir.File("state.jsonl"));
    std::map<int, Frame> frames = ReadStates(text);
    ASSERT_EQ(frames[299].scene, "battle") << "the test play did not start";
    ASSERT_EQ(frames[299].players.size(), 1u);
    EXPECT_FALSE(frames[299].players[0].out);
    std::string last = text.substr(text.rfind("{\"frame\":299"));
    EXPECT_NE(last.find("\"playerCount\":1"), std::string::npos) << last;
    EXPECT_NE(last.find("\"battleState\":1"), std::string::npos) << "a battle without players is over at once";
}

}  // namespace
