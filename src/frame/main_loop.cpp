#include "frame/main_loop.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

#include "actor/scenery.h"
#include "actor/terrain_map.h"
#include "battle/life.h"
#include "battle/pause.h"
#include "battle/rest.h"
#include "battle/score_display.h"
#include "frame/actor_pools.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "frame/replay_recorder.h"
#include "frame/scene_factory.h"
#include "platform/audio_device.h"
#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/frame_clock.h"
#include "platform/image_registry.h"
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
int frameNumber = 0;
bool gameRunning = false;  // from StartGame until a frame ends the game
bool windowKept = false;   // FinishGame left the window, sound and pictures for the next game
FrameClock frameClock;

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

// The logic step: the pause key, the scene change, every update and the
// sweep of dead processes; nothing drawn. False when the scene factory gave
// nothing (the game ends in the middle of this frame).
bool LogicStep(bool held, bool record) {
    ClearSeRequests();
    GameState& state = State();
    if (!held && BattleIsRunning() && !state.pauseLock && PauseButtonPressed()) TogglePause();
    if (!held && !state.paused) {
        if (!mainScene) {
            if (record) Recorder().SceneStarting();
            mainScene = CreateMainProc();
            if (record) Recorder().SceneStarted(mainScene);
            if (!mainScene) return false;
        } else if (mainScene->Finished()) {
            if (record) Recorder().SceneEnding(false);
            delete mainScene;
            mainScene = nullptr;
        }
        StepScenery();
        StepScoreDisplays();
        UpdateAllProcs();
        SettleAllProcs();
    }
    SweepDeadProcs();
    SettlePause();
    StepSound();
    return true;
}

// The picture step: queue, draw, sounds out, present and wait for the clock.
// It changes nothing of the simulation.
void PictureStep(LoopDriver& driver, FrameClock& clock, bool held, LoopDriver::FrameCost& cost) {
    const bool drawn = driver.DrawsFrame(frameNumber);
    Clock::time_point clearStart = Clock::now();
    if (drawn) ClearScreen();
    double clearMicros = MicrosSince(clearStart);
    Clock::time_point queueStart = Clock::now();
    ClearDrawQueues();
    DrawAllProcs();
    DrawPauseOverlay();
    cost.draws = DrawQueueCount();
    cost.texts = TextQueueCount();
    cost.logicMicros += MicrosSince(queueStart);  // queueing counts with the game's own work
    Clock::time_point flushStart = Clock::now();
    if (drawn) FlushDrawQueue();
    cost.drawMicros = clearMicros + MicrosSince(flushStart);
    SoundOut();
    if (held || driver.ShowFrame(frameNumber)) {
        if (drawn) Video::Present();
        if (driver.Paced() && !Video::IsHeadless()) clock.Wait();
    }
}

// What outlives a game in the process goes back to how a fresh process has
// it, so that the next game (an online one: two peers with different pasts)
// starts exactly as from the command line.
void ForgetTheGame() {
    GameState& s = State();
    delete s.terrainMap;  // made on first use
    s = GameState{};
    for (int p = 0; p < kPlayerSlots; ++p) {
        Life& life = LifeOf(p);
        life.Place(p);
        Life::Values v = life.Saved();
        v.frames = 0;
        life.Restore(v);
    }
    RestOf().Restore(Rest::Values{1, 1, Vec2(300.0f, 530.0f)});  // as made (a spare Rest would free the shared pictures)
    TheScenery() = Scenery{};
    SetCurrentSceneType(-1);
}

}  // namespace

bool RunOneFrame(LoopDriver& driver) {
    if (!gameRunning) return false;
    // A paused replay shows its picture again and runs nothing.
    const bool held = driver.Holding();
    LoopDriver::FrameCost cost;
    Clock::time_point start = Clock::now();
    if (!LogicStep(held, true)) {
        driver.AfterFrame(frameNumber++, LoopDriver::FrameCost{}, true);
        gameRunning = false;
        return false;
    }
    cost.logicMicros = MicrosSince(start);
    if (driver.RunsPictureStep(frameNumber)) PictureStep(driver, frameClock, held, cost);
    // The input is read as late as possible: after the picture and the wait.
    bool windowOpen = Video::PumpEvents();
    uint8_t keys[256];
    if (held) {
        Keyboard::Read(keys);
        driver.HeldKeys(keys);
        gameRunning = windowOpen && !keys[Keyboard::kEscape] && !quitRequested;
        return gameRunning;
    }
    driver.BeforeSampling(frameNumber);
    Keyboard::Read(keys);
    if (!driver.FeedInput(frameNumber, keys)) {
        SampleInput(0, Pads::Read(1), keys);
        SampleInput(1, Pads::Read(2), keys);
    }
    Recorder().Sampled();
    const bool escape = keys[Keyboard::kEscape] && driver.EscapeQuits();
    gameRunning = windowOpen && !escape && !quitRequested && !driver.StopAfter(frameNumber);
    driver.AfterFrame(frameNumber, cost, !gameRunning);
    ++frameNumber;
    return gameRunning;
}

bool RunLogicFrame(uint16_t player0, uint16_t player1) {
    if (!gameRunning) return false;
    if (!LogicStep(false, false)) return false;
    InputOf(0).PushLogical(player0, 0);
    InputOf(1).PushLogical(player1, 0);
    ++frameNumber;
    return true;
}

namespace {

void OnSignal(int) { quitRequested = 1; }

// The X connection is gone and the process is about to end: keep the
// recording of the game in progress and the records, as a quit would.
std::string savePathForLoss;  // empty: nothing to save (a watched replay)
void SaveBeforeTheEnd() {
    Recorder().Lost();  // says so itself when it fails, as does the save
    if (!savePathForLoss.empty()) SaveSaveData(savePathForLoss.c_str());
    std::fprintf(stderr, "permoka: the connection to the display was lost; the game ends\n");
}

}  // namespace

Proc* MainScene() { return mainScene; }
void RequestQuit() { quitRequested = 1; }
bool Quitting() { return ImagesClosing(); }
int FrameNumber() { return frameNumber; }
void SetMainScene(Proc* scene) { mainScene = scene; }
void SetFrameNumber(int frame) { frameNumber = frame; }

bool StartGame(const StartOptions& options, LoopDriver& driver) {
    gameRunning = false;
    quitRequested = 0;
    SetImagesClosing(false);
    frameNumber = 0;
    Os::OnEndRequest(OnSignal);
    SetDataDir(options.dataDir);

    InitGameState();
    // A game started again in the same process (after an online one, or
    // before it) begins with no buttons held, as a fresh one: both peers must.
    ResetAllInput();
    InitScenery();
    InitScoreDisplays();
    // A watched replay reads the save if there is one, and makes none.
    const char* repaired = LoadSaveData(options.savePath.c_str(), options.saveOnExit);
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
        savePathForLoss = options.saveOnExit ? options.savePath : std::string();
        XConnection::OnLost(&SaveBeforeTheEnd);
    }
    const bool reopen = !windowKept;
    windowKept = false;
    if (reopen && !Video::Open(video, error)) {
        Fail(options, error);
        Video::Close();
        return false;
    }
    SeedRandom(0);
    if (reopen && !Video::OpenFont(error)) {
        Fail(options, error);
        Video::Close();
        return false;
    }
    if (reopen && !options.headless && !Audio::Open())
        std::fprintf(stderr, "permoka: no sound device could be opened; playing without sound\n");
    ClearProcTable();
    CreateActorPools();
    if (reopen) LoadSoundEffects();
    ApplyGameVolumes();

    std::string saveDir = slash == std::string::npos ? std::string(".")
                          : slash == 0                 ? std::string("/")
                                                       : options.savePath.substr(0, slash);
    Recorder().Setup(options.recordReplays ? saveDir : std::string());
    driver.Started();
    frameClock = FrameClock();
    gameRunning = true;
    return true;
}

int FinishGame(const StartOptions& options, bool keepWindow) {
    gameRunning = false;
    if (mainScene) Recorder().SceneEnding(true);
    delete mainScene;
    mainScene = nullptr;
    // A save that failed is a failed run: the player must know the records were not kept.
    // A watched replay leaves the save alone.
    bool saved = !options.saveOnExit || SaveSaveData(options.savePath.c_str());
    if (!saved && !options.headless) ShowErrorMessage("ペルモカ！", LastSaveError());
    if (keepWindow) {
        // The pictures stay registered with the window (the enemies' shared
        // motion data holds them for the whole process), the sounds stay loaded.
        DeleteActorPools();
        ResetSound();
        ForgetTheGame();
        windowKept = true;
        return saved ? 0 : 1;
    }
    DeleteActorPools();
    SetImagesClosing(true);
    ResetSound();
    Audio::Close();
    Video::Close();
    return saved ? 0 : 1;
}

int RunGame(const StartOptions& options, LoopDriver& driver) {
    if (!StartGame(options, driver)) return 1;
    while (RunOneFrame(driver)) {
    }
    return FinishGame(options);
}
