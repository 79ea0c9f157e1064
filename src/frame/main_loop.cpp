#include "frame/main_loop.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "frame/actor_pools.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "frame/replay_recorder.h"
#include "frame/scene_factory.h"
#include "platform/audio_device.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/frame_clock.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/os.h"
#include "platform/pads.h"
#include "platform/player_input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text_queue.h"
#include "platform/video.h"
#include "platform/x_connection.h"

namespace {

Proc* mainScene = nullptr;
volatile std::sig_atomic_t quitRequested = 0;
bool quitting = false;
int frameNumber = 0;

using Clock = std::chrono::steady_clock;
double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void Fail(const StartOptions& options, const std::string& message) {
    std::fprintf(stderr, "permoka: %s\n", message.c_str());
    if (!options.headless) ShowErrorMessage("ペルモカ！", message);
}

bool PauseButtonPressed() {
    return HasPause(InputOf(0).Pressed()) || HasPause(InputOf(1).Pressed());
}

// Only a battle that is the running scene pauses: not the title on the frame
// it hands over to a battle, nor a battle that has ended and waits to go.
bool BattleIsRunning() {
    if (!mainScene || mainScene->Finished() || State().mainProcType != kProcBattle) return false;
    int type = CurrentSceneType();
    return type == 4 || type == 5 || type == kProcBattle;
}

// One iteration of the loop; false when the scene factory gave nothing (quit at once).
bool RunFrame(LoopDriver& driver, FrameClock& clock, bool& keepGoing) {
    // Clearing the canvas is platform drawing: it counts with the flush, not the logic.
    const bool drawn = driver.DrawsFrame(frameNumber);
    Clock::time_point clearStart = Clock::now();
    if (drawn) ClearScreen();
    double clearMicros = MicrosSince(clearStart);
    Clock::time_point start = Clock::now();
    ClearDrawQueues();
    ClearSeRequests();
    GameState& state = State();
    // A paused replay shows its picture again and runs nothing.
    const bool held = driver.Holding();
    if (!held && BattleIsRunning() && !state.pauseLock && PauseButtonPressed()) TogglePause();
    if (!held && !state.paused) {
        if (!mainScene) {
            Recorder().SceneStarting();
            mainScene = CreateMainProc();
            Recorder().SceneStarted(mainScene);
            if (!mainScene) {
                // The game ends here, in the middle of this frame.
                driver.AfterFrame(frameNumber++, LoopDriver::FrameCost{}, true);
                return false;
            }
        } else if (mainScene->Finished()) {
            Recorder().SceneEnding(false);
            delete mainScene;
            mainScene = nullptr;
        }
        UpdateGameState();
        UpdateAllProcs();
    }
    DrawAllProcs();
    SweepDeadProcs();
    DrawPauseOverlay();
    LoopDriver::FrameCost cost;
    cost.draws = DrawQueueCount();
    cost.texts = TextQueueCount();
    cost.logicMicros = MicrosSince(start);
    Clock::time_point flushStart = Clock::now();
    if (drawn) FlushDrawQueue();
    cost.drawMicros = clearMicros + MicrosSince(flushStart);
    UpdateSound();
    if (held || driver.ShowFrame(frameNumber)) {
        if (drawn) Video::Present();
        if (driver.Paced() && !Video::IsHeadless()) clock.Wait();
    }
    bool windowOpen = Video::PumpEvents();
    uint8_t keys[256];
    if (held) {
        Keyboard::Read(keys);
        driver.HeldKeys(keys);
        keepGoing = windowOpen && !keys[Keyboard::kEscape] && !quitRequested;
        return true;
    }
    driver.BeforeSampling(frameNumber);
    Keyboard::Read(keys);
    if (!driver.FeedInput(frameNumber, keys)) {
        SampleInput(0, Pads::Read(1), keys);
        SampleInput(1, Pads::Read(2), keys);
    }
    Recorder().Sampled();
    keepGoing = windowOpen && !keys[Keyboard::kEscape] && !quitRequested && !driver.StopAfter(frameNumber);
    driver.AfterFrame(frameNumber, cost, !keepGoing);
    ++frameNumber;
    return true;
}

void OnSignal(int) { quitRequested = 1; }

// The X connection is gone and the process is about to end: keep the records.
std::string savePathForLoss;
void SaveBeforeTheEnd() {
    SaveSaveData(savePathForLoss.c_str());  // says so itself when it fails
    std::fprintf(stderr, "permoka: the connection to the display was lost; the game ends\n");
}

}  // namespace

Proc* MainScene() { return mainScene; }
void RequestQuit() { quitRequested = 1; }
bool Quitting() { return quitting; }
int FrameNumber() { return frameNumber; }

int RunGame(const StartOptions& options, LoopDriver& driver) {
    quitRequested = 0;
    quitting = false;
    frameNumber = 0;
    Os::OnEndRequest(OnSignal);
    SetDataDir(options.dataDir);

    InitGameState();
    const char* repaired = LoadSaveData(options.savePath.c_str());
    if (repaired[0]) std::fprintf(stderr, "permoka: %s\n", repaired);
    if (SaveDisabled() && !options.headless) ShowErrorMessage("ペルモカ！", repaired);

    Video::Options video;
    video.headless = options.headless;
    video.fullScreen = State().fullScreen;
    video.iconPath = DataPath("img/Icon.bmp");
    size_t slash = options.savePath.rfind('/');
    if (slash != std::string::npos) Pads::SetSaveDirectory(options.savePath.substr(0, slash).c_str());
    std::string error;
    if (!options.headless) {
        savePathForLoss = options.savePath;
        XConnection::OnLost(&SaveBeforeTheEnd);
    }
    if (!Video::Open(video, error)) {
        Fail(options, error);
        Video::Close();
        return 1;
    }
    SeedRandom(0);
    if (!Video::OpenFont(error)) {
        Fail(options, error);
        Video::Close();
        return 1;
    }
    if (!options.headless && !Audio::Open())
        std::fprintf(stderr, "permoka: no sound device could be opened; playing without sound\n");
    ClearProcTable();
    CreateActorPools();
    LoadSoundEffects();
    ApplyGameVolumes();

    std::string saveDir = slash == std::string::npos ? std::string(".")
                          : slash == 0                 ? std::string("/")
                                                       : options.savePath.substr(0, slash);
    Recorder().Setup(options.recordReplays ? saveDir : std::string());
    driver.Started();
    FrameClock clock;
    bool keepGoing = true;
    while (keepGoing && RunFrame(driver, clock, keepGoing)) {
    }

    if (mainScene) Recorder().SceneEnding(true);
    delete mainScene;
    mainScene = nullptr;
    // A save that failed is a failed run: the player must know the records were not kept.
    // A watched replay leaves the save alone.
    bool saved = !options.saveOnExit || SaveSaveData(options.savePath.c_str());
    if (!saved && !options.headless) ShowErrorMessage("ペルモカ！", LastSaveError());
    DeleteActorPools();
    quitting = true;
    ResetSound();
    Audio::Close();
    Video::Close();
    return saved ? 0 : 1;
}
