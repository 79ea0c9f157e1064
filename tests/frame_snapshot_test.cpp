// SaveSimulation / RestoreSimulation in the running game: a battle put back
// goes on exactly as it went, again and again, and a snapshot outlives it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "battle/battle_proc.h"
#include "frame/game_state.h"
#include "frame/main_loop.h"
#include "frame/simulation_snapshot.h"
#include "platform/keyboard.h"
#include "platform/pads.h"
#include "player/character_def.h"
#include "player/effect_proc.h"
#include "test_support.h"

namespace {

// Both players mash at random, the same way on every run from a given frame.
class MashDriver : public LoopDriver {
public:
    bool Paced() const override { return false; }
    bool RunsPictureStep(int) override { return false; }
    bool mash = true;  // false: nobody touches anything
    void BeforeSampling(int frame) override {
        std::mt19937 random(static_cast<unsigned>(frame) * 2654435761u);
        std::memset(keys, 0, sizeof keys);
        if (!mash) return;
        static constexpr int kKeys[] = {203, 205, 200, 46, 45, 44, 75, 77, 72, 43, 53, 52};
        for (int key : kKeys)
            if (random() % 3 == 0) keys[key] = 1;
    }
    uint8_t keys[256] = {};
};

class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Keyboard::SetScripted(driver.keys);
        Pads::SetScripted(true, 0, 0);
        TerrainMap* map = State().terrainMap;  // made once for the run
        State() = GameState{};
        State().terrainMap = map;
        options.headless = true;
        options.dataDir = PERMOKA_DATA_DIR;
        options.savePath = dir.File("savedata.bin");
        options.recordReplays = false;
    }
    void TearDown() override {
        Keyboard::SetScripted(nullptr);
        Pads::SetScripted(false, 0, 0);
    }
    void StartBattle(int area) {
        State().mainProcType = kProcBattle;
        State().startArea = area;
        State().playerCount = 2;
        State().selectedCharacter[0] = CharacterDefOf(1);
        State().selectedCharacter[1] = CharacterDefOf(2);
        ASSERT_TRUE(StartGame(options, driver));
    }
    // Runs n frames; the checksum after each.
    std::vector<uint64_t> Frames(int n) {
        std::vector<uint64_t> sums;
        for (int i = 0; i < n && RunOneFrame(driver); ++i) sums.push_back(SimulationChecksum());
        return sums;
    }

    TempDir dir;
    StartOptions options;
    MashDriver driver;
};

TEST_F(SnapshotTest, ABattlePutBackGoesOnAsItWentEveryTime) {
    StartBattle(3);
    Frames(200);
    SimulationSnapshot snapshot;
    ASSERT_TRUE(SaveSimulation(snapshot));
    EXPECT_EQ(snapshot.Checksum(), SimulationChecksum());
    const std::vector<uint64_t> first = Frames(300);
    ASSERT_EQ(first.size(), 300u);
    EXPECT_NE(first.back(), snapshot.Checksum());
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(RestoreSimulation(snapshot));
        EXPECT_EQ(SimulationChecksum(), snapshot.Checksum());
        EXPECT_EQ(Frames(300), first) << "run " << again;
    }
    EXPECT_EQ(FinishGame(options), 0);
}

// Two online peers start a game after different games of their own in the
// same process: what those left behind must not reach the new one.
TEST_F(SnapshotTest, AGameAfterAnotherInTheSameProcessStartsTheSameWhateverWentBefore) {
    auto titleFrames = [&] {
        State().mainProcType = kProcTitle;
        driver.mash = false;
        EXPECT_TRUE(StartGame(options, driver));
        return Frames(120);
    };
    auto battle = [&](int area, int frames) {
        driver.mash = true;
        StartBattle(area);
        Frames(frames);
        EXPECT_EQ(FinishGame(options, true), 0);
    };
    battle(3, 400);
    const std::vector<uint64_t> afterOne = titleFrames();
    EXPECT_EQ(FinishGame(options, true), 0);
    battle(7, 900);
    const std::vector<uint64_t> afterAnother = titleFrames();
    ASSERT_EQ(afterOne.size(), 120u);
    ASSERT_EQ(afterAnother.size(), 120u);
    size_t differ = 0;
    while (differ < afterOne.size() && afterOne[differ] == afterAnother[differ]) ++differ;
    EXPECT_EQ(differ, afterOne.size()) << "the first frame that differs";
    EXPECT_EQ(FinishGame(options), 0);
}

TEST_F(SnapshotTest, TheTitleIsNotSavedAndAnEmptySnapshotPutsNothingBack) {
    State().mainProcType = kProcTitle;
    ASSERT_TRUE(StartGame(options, driver));
    Frames(3);
    SimulationSnapshot snapshot;
    std::string why;
    EXPECT_FALSE(SaveSimulation(snapshot, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(snapshot.Holds());
    const uint64_t before = SimulationChecksum();
    EXPECT_FALSE(RestoreSimulation(snapshot));
    EXPECT_EQ(SimulationChecksum(), before);
    EXPECT_EQ(FinishGame(options), 0);
}

TEST_F(SnapshotTest, ASnapshotOutlivesItsBattleAndBringsItBack) {
    StartBattle(0);
    Frames(60);
    auto snapshot = std::make_unique<SimulationSnapshot>();
    ASSERT_TRUE(SaveSimulation(*snapshot));
    const int effects = EffectCount();
    // The battle ends (pause-quit) and the title comes: the snapshot's copies stay whole.
    const_cast<BattleProc*>(RunningBattle())->Finish();
    Frames(5);
    EXPECT_EQ(RunningBattle(), nullptr);
    ASSERT_TRUE(RestoreSimulation(*snapshot));
    ASSERT_NE(RunningBattle(), nullptr);
    EXPECT_EQ(EffectCount(), effects);
    EXPECT_EQ(SimulationChecksum(), snapshot->Checksum());
    Frames(60);
    snapshot.reset();  // its copies go; the live battle is untouched
    EXPECT_EQ(Frames(10).size(), 10u);
    EXPECT_EQ(FinishGame(options), 0);
}

}  // namespace
