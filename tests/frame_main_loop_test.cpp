// The main loop's order of steps, run headless with a scripted scene and keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/game_state.h"
#include "frame/main_loop.h"
#include "frame/proc.h"
#include "frame/scene_factory.h"
#include "platform/keyboard.h"
#include "platform/pads.h"
#include "test_support.h"

namespace {

std::vector<std::string> events;
int finishAtFrame = -1;
int finishInto = 3;  // the scene type a finishing scene asks for next
int scenesMade = 0;

class Scene : public Proc {
public:
    explicit Scene(int n) : Proc(nullptr, false), number(n) {}
    void Update() override {
        events.push_back(std::to_string(FrameNumber()) + " U" + std::to_string(number));
        if (FrameNumber() == finishAtFrame) {
            State().mainProcType = finishInto;
            Finish();
        }
    }
    void Settle() override { events.push_back(std::to_string(FrameNumber()) + " S" + std::to_string(number)); }
    void Draw() override { events.push_back(std::to_string(FrameNumber()) + " D" + std::to_string(number)); }
    int number;
};

// Killed in its first update; its Draw would be a fault once the sweep has run.
class Doomed : public Proc {
public:
    Doomed() : Proc(nullptr, false) {}
    void Update() override {
        events.push_back(std::to_string(FrameNumber()) + " Udoomed");
        Kill();
    }
    void Draw() override { events.push_back(std::to_string(FrameNumber()) + " Ddoomed"); }
};

Proc* MakeScene() { return CreateProc<Scene>(++scenesMade); }

class ScriptedDriver : public LoopDriver {
public:
    bool Paced() const override { return false; }
    void BeforeSampling(int frame) override {
        std::memset(keys, 0, sizeof keys);
        for (const auto& press : presses)
            if (press.first == frame) keys[press.second] = 1;
    }
    void AfterFrame(int frame, const FrameCost&, bool last) override {
        lastFrame = frame;
        if (last) finalFrame = frame;
    }
    bool StopAfter(int frame) override { return frame >= stopAfter; }
    bool RunsPictureStep(int frame) override { return frame % picturesEvery == 0; }

    std::vector<std::pair<int, int>> presses;  // frame, key held at that frame's sampling
    uint8_t keys[256] = {};
    int lastFrame = -1;
    int finalFrame = -1;
    int stopAfter = 1000;
    int picturesEvery = 1;
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        finishAtFrame = -1;
        finishInto = 3;
        scenesMade = 0;
        SetSceneFactoryOverride(MakeScene);
        Keyboard::SetScripted(driver.keys);
        Pads::SetScripted(true, 0, 0);
        State() = GameState{};
        options.headless = true;
        options.dataDir = dir.MakeDataDir();
        options.savePath = dir.File("savedata.bin");
    }
    void TearDown() override {
        SetSceneFactoryOverride(nullptr);
        Keyboard::SetScripted(nullptr);
        Pads::SetScripted(false, 0, 0);
    }
    std::vector<std::string> EventsOf(int frame) const {
        std::vector<std::string> out;
        std::string prefix = std::to_string(frame) + " ";
        for (const std::string& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
        return out;
    }

    TempDir dir;
    StartOptions options;
    ScriptedDriver driver;
};

TEST_F(MainLoopTest, AFinishedSceneIsDrawnOnceMoreThenOneFrameRunsWithoutAScene) {
    finishAtFrame = 2;
    driver.stopAfter = 5;
    ASSERT_EQ(RunGame(options, driver), 0);
    EXPECT_EQ(EventsOf(0), (std::vector<std::string>{"U1", "S1", "D1"}));  // made and updated in its first frame
    EXPECT_EQ(EventsOf(2), (std::vector<std::string>{"U1", "S1", "D1"}));  // finishes, still drawn
    EXPECT_TRUE(EventsOf(3).empty());                                      // deleted: a frame without a scene
    EXPECT_EQ(EventsOf(4), (std::vector<std::string>{"U2", "S2", "D2"}));  // the next one
}

TEST_F(MainLoopTest, TheLogicStepSettlesAndSweepsBeforeThePictureStepDraws) {
    driver.stopAfter = 1;
    ASSERT_TRUE(StartGame(options, driver));
    CreateProc<Doomed>();
    while (RunOneFrame(driver)) {
    }
    ASSERT_EQ(FinishGame(options), 0);
    EXPECT_EQ(EventsOf(0), (std::vector<std::string>{"Udoomed", "U1", "S1", "D1"}));
    EXPECT_EQ(EventsOf(1), (std::vector<std::string>{"U1", "S1", "D1"}));
}

TEST_F(MainLoopTest, AFrameWithoutItsPictureStepStillRunsItsLogicAndSampling) {
    // Q (player 1's pause) held at the sampling of frame 1: a picture-less
    // frame must still sample, or the pause would never come.
    State().mainProcType = kProcBattle;
    driver.picturesEvery = 3;
    driver.presses = {{1, Keyboard::kQ}};
    driver.stopAfter = 4;
    ASSERT_EQ(RunGame(options, driver), 0);
    EXPECT_EQ(EventsOf(0), (std::vector<std::string>{"U1", "S1", "D1"}));
    EXPECT_EQ(EventsOf(1), (std::vector<std::string>{"U1", "S1"}));
    EXPECT_TRUE(EventsOf(2).empty());  // paused, and no picture either
    EXPECT_EQ(EventsOf(3), (std::vector<std::string>{"D1"}));
    EXPECT_TRUE(State().paused);
}

TEST_F(MainLoopTest, EscapeEndsTheGameAfterTheFrameItIsSeenInAndSaves) {
    driver.presses = {{3, Keyboard::kEscape}};
    ASSERT_EQ(RunGame(options, driver), 0);
    EXPECT_EQ(driver.finalFrame, 3);
    EXPECT_TRUE(EventsOf(4).empty());
    std::string saved = ReadFile(options.savePath);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 40);
}

TEST_F(MainLoopTest, PauseInABattleStopsUpdatesButNotDrawing) {
    State().mainProcType = kProcBattle;
    // Q (player 1's pause) pressed at the sampling of frame 1 and again at frame 4.
    driver.presses = {{1, Keyboard::kQ}, {4, Keyboard::kQ}};
    driver.stopAfter = 6;
    ASSERT_EQ(RunGame(options, driver), 0);
    EXPECT_EQ(EventsOf(1), (std::vector<std::string>{"U1", "S1", "D1"}));
    EXPECT_EQ(EventsOf(2), (std::vector<std::string>{"D1"}));  // paused: drawn, not updated
    EXPECT_EQ(EventsOf(4), (std::vector<std::string>{"D1"}));
    EXPECT_EQ(EventsOf(5), (std::vector<std::string>{"U1", "S1", "D1"}));  // released: running again
    EXPECT_FALSE(State().paused);
}

TEST_F(MainLoopTest, PauseIsIgnoredOutsideABattle) {
    State().mainProcType = kProcTitle;
    driver.presses = {{1, Keyboard::kQ}};
    driver.stopAfter = 3;
    ASSERT_EQ(RunGame(options, driver), 0);
    EXPECT_EQ(EventsOf(2), (std::vector<std::string>{"U1", "S1", "D1"}));
}

TEST_F(MainLoopTest, PauseIsIgnoredWhileAFinishedSceneHandsOver) {
    // The title handing over to a battle, and a battle that has ended: both
    // leave the battle's type set while the finished scene is still on screen.
    for (int createdAs : {kProcTitle, kProcBattle}) {
        SCOPED_TRACE(createdAs);
        SetUp();
        State().mainProcType = createdAs;
        finishInto = kProcBattle;
        finishAtFrame = 2;
        driver.presses = {{2, Keyboard::kQ}};
        driver.stopAfter = 5;
        ASSERT_EQ(RunGame(options, driver), 0);
        EXPECT_FALSE(State().paused);
        EXPECT_TRUE(EventsOf(3).empty()) << "the finished scene was kept on screen under a pause";
        EXPECT_EQ(EventsOf(4), (std::vector<std::string>{"U2", "S2", "D2"}));
        TearDown();
    }
}

TEST_F(MainLoopTest, UnknownSceneTypeEndsTheGameThroughTheNormalShutdown) {
    SetSceneFactoryOverride(nullptr);
    State().mainProcType = 42;
    ASSERT_EQ(RunGame(options, driver), 0);
    EXPECT_EQ(driver.finalFrame, 0);
    std::string saved = ReadFile(options.savePath);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 40);
}

}  // namespace
