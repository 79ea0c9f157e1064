// The battle end to end through permoka-sim: a stage clear into the next area,
// a game over back at the title with the score recorded, and the pause-quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/game_state.h"
#include "platform/save_data.h"
#include "test_support.h"

namespace {

const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;

long long Number(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -999;
    at += key.size() + 3;
    if (line[at] == '[') ++at;
    return std::atoll(line.c_str() + at);
}

bool Flag(const std::string& line, const std::string& key) {
    return line.find("\"" + key + "\":true") != std::string::npos;
}

std::string Scene(const std::string& line) {
    size_t at = line.find("\"scene\":\"");
    if (at == std::string::npos) return "";
    at += 9;
    return line.substr(at, line.find('"', at) - at);
}

// One battle run; the state of every frame.
std::vector<std::string> RunBattle(const TempDir& dir, const std::string& args, int frames,
                                   const std::string& start = "--start 0 --players 1 --chars 0") {
    std::string command = kSim + " --data " + kData + " --save " + dir.File("s.bin") + " " + start + " --frames " + std::to_string(frames) + " --state " + dir.File("state.jsonl") +
                          " " + args;
    EXPECT_EQ(RunCommand(command), 0) << command;
    return Lines(ReadFile(dir.File("state.jsonl")));
}

TEST(BattleRun, StageClearShowsTheResultAndGoesOnToTheNextArea) {
    TempDir dir;
    std::vector<std::string> states = RunBattle(dir, "--invincible --random-input 1", 3000);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(Scene(states.front()), "battle");
    EXPECT_EQ(Number(states.front(), "area"), 0);

    int clearAt = -1, nextAreaAt = -1;
    bool resultShown = false;
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string& s = states[i];
        EXPECT_EQ(Scene(s), "battle") << s;
        if (clearAt < 0 && Number(s, "battleState") == 2) {
            clearAt = static_cast<int>(i);
            EXPECT_EQ(Number(s, "area"), 0);
            EXPECT_EQ(Number(s, "furthestReached"), 1);
        }
        if (clearAt >= 0 && Flag(s, "result")) resultShown = true;
        if (nextAreaAt < 0 && Number(s, "area") == 1) {
            nextAreaAt = static_cast<int>(i);
            EXPECT_EQ(Number(s, "battleState"), 1);
            EXPECT_FALSE(Flag(s, "result"));
            EXPECT_EQ(Number(s, "enemies"), 0) << "the next area waits for the leavers";
            EXPECT_EQ(Number(s, "kills"), 0) << "the tallies restart";
        }
    }
    ASSERT_GE(clearAt, 0);
    EXPECT_TRUE(resultShown);
    ASSERT_GT(nextAreaAt, clearAt);
    // "1-B" plays its own track (after the fade of the last one).
    bool track = false;
    for (size_t i = static_cast<size_t>(nextAreaAt); i < states.size(); ++i)
        if (Number(states[i], "bgm") == 4) track = true;
    EXPECT_TRUE(track);
}

TEST(BattleRun, TheFinaleFollowsOnlyTheFirstLoopsLastArea) {
    struct Case {
        int loop;
        bool finale;
        int frames;  // a little past the wrap to "1-A" with this seed
    } cases[] = {{0, true, 3500}, {1, false, 3000}};
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> states =
            RunBattle(dir, "--invincible --random-input 5", c.frames,
                      "--start 14 --players 2 --chars 1,2 --loop " + std::to_string(c.loop));
        bool finaleShown = false, resultWithFinale = false, wrapped = false;
        for (const std::string& s : states) {
            if (Flag(s, "finale")) finaleShown = true;
            if (Flag(s, "finale") && Flag(s, "result")) resultWithFinale = true;
            if (!wrapped && Number(s, "area") == 0 && Scene(s) == "battle") {
                wrapped = true;
                EXPECT_EQ(Number(s, "loop"), c.loop + 1) << c.loop;
                EXPECT_EQ(Number(s, "battleState"), 1) << c.loop;
            }
        }
        EXPECT_EQ(finaleShown, c.finale) << c.loop;
        EXPECT_FALSE(resultWithFinale) << "the finale opens once the result is gone";
        // This seed takes "おかわり" at the finale, so both runs go on with "1-A".
        EXPECT_TRUE(wrapped) << c.loop;
    }
}

TEST(BattleRun, GameOverWaitsThenRecordsTheScoreAndGoesToTheTitle) {
    TempDir dir;
    // A save whose table every score enters.
    std::string save = dir.File("s.bin");
    SaveData lowest;
    for (uint32_t& score : lowest.topScores) score = 0;
    std::string error;
    ASSERT_TRUE(WriteSaveData(save, lowest, error)) << error;  // a game's own save never lowers a record

    std::vector<std::string> states = RunBattle(dir, "--random-input 2", 6000);
    int overAt = -1, titleAt = -1;
    long long finalScore = 0;
    bool overTrack = false;
    for (size_t i = 0; i < states.size() && titleAt < 0; ++i) {
        const std::string& s = states[i];
        if (overAt < 0 && Number(s, "battleState") == 3) {
            overAt = static_cast<int>(i);
            EXPECT_EQ(Number(s, "lives"), 0);
        }
        if (overAt >= 0 && Scene(s) == "title") titleAt = static_cast<int>(i);
        if (overAt >= 0 && titleAt < 0) finalScore = Number(s, "score");
        if (overAt >= 0 && titleAt < 0 && Number(s, "bgm") == 1) overTrack = true;
    }
    ASSERT_GE(overAt, 0) << "no game over";
    EXPECT_TRUE(overTrack);
    ASSERT_GT(titleAt, overAt);
    // Random input never presses pause, so the full wait runs.
    EXPECT_GE(titleAt - overAt, 420);
    EXPECT_LE(titleAt - overAt, 422);
    EXPECT_EQ(Number(states[static_cast<size_t>(titleAt)], "mainProcType"), 3);
    EXPECT_EQ(Number(states[static_cast<size_t>(titleAt)], "topScores"), finalScore);
    ASSERT_GT(finalScore, 0);

    LoadSaveData(save.c_str());
    EXPECT_EQ(State().topScores[0], static_cast<uint32_t>(finalScore));
}

TEST(BattleRun, ReleasingThePauseWithJumpAndShotHeldQuitsWithoutRecording) {
    TempDir dir;
    // Pad bits of player 1: jump 64, shot 16, pause 32768. Pause, hold jump and
    // shot, then press pause again to release it.
    WriteFile(dir.File("input.txt"),
              "100 pad1=32768\n102\n110 pad1=80\n120 pad1=32848\n122 pad1=80\n130\n");
    std::vector<std::string> states = RunBattle(dir, "--input " + dir.File("input.txt"), 200);
    ASSERT_GT(states.size(), 150u);
    EXPECT_TRUE(Flag(states[110], "paused"));
    EXPECT_EQ(Scene(states[119]), "battle");
    bool title = false;
    for (size_t i = 120; i < states.size(); ++i)
        if (Scene(states[i]) == "title") title = true;
    EXPECT_TRUE(title);
    EXPECT_EQ(Number(states.back(), "topScores"), 1000000) << "a quit records no score";

    // A plain unpause carries on with the battle.
    WriteFile(dir.File("input.txt"), "100 pad1=32768\n102\n120 pad1=32768\n122\n");
    states = RunBattle(dir, "--input " + dir.File("input.txt"), 200);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(Scene(states.back()), "battle");
    EXPECT_FALSE(Flag(states.back(), "paused"));
}

// A battle begun inside a world shows the sky a run from its first area
// would: the first world's sky objects still drifting in its second area, and
// none piling up in a closing area, whose script switches them off.
TEST(BattleRun, StartingInsideAWorldShowsTheSkyARunWouldHaveLeft) {
    struct Case {
        int area;
        long long fewest, most;  // background objects 900 frames in
    };
    const Case cases[] = {{1, 10, 80}, {2, 0, 40}, {5, 0, 40}, {14, 0, 40}};
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> states =
            RunBattle(dir, "--invincible", 900, "--start " + std::to_string(c.area) + " --players 1 --chars 0");
        ASSERT_EQ(states.size(), 900u);
        long long objects = Number(states.back(), "bgobj");
        EXPECT_GE(objects, c.fewest) << "area " << c.area;
        EXPECT_LE(objects, c.most) << "area " << c.area;
    }
}

}  // namespace
