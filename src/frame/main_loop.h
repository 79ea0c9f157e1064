#pragma once
#include <cstdint>
#include <string>

class Proc;

// What differs between the game and permoka-sim around the one main loop.
class LoopDriver {
public:
    struct FrameCost {
        double logicMicros = 0;  // everything before the draw queue is flushed
        double drawMicros = 0;   // the flush: sorting and drawing
        int draws = 0;           // requests queued this frame
        int texts = 0;
    };

    virtual ~LoopDriver() = default;
    // The game keeps a 60 Hz clock; the sim runs as fast as it can.
    virtual bool Paced() const { return true; }
    // Called just before the input sampling at the end of frame `frame`.
    virtual void BeforeSampling(int) {}
    // Called once the game has started, just before the first frame.
    virtual void Started() {}
    // Called after every finished frame (after the sampling); last is true for
    // the final frame of the game.
    virtual void AfterFrame(int, const FrameCost&, bool) {}
    // True to end the game after this frame, saving as at any exit.
    virtual bool StopAfter(int) { return false; }
    // False to skip putting this frame's picture on the canvas (the scenes
    // still queue it): long headless runs that only watch the state.
    virtual bool DrawsFrame(int) { return true; }

    // Replays. True when the driver fed both players' input for the end of
    // `frame` itself, instead of the keyboard and pads (keys: this frame's snapshot).
    virtual bool FeedInput(int, const uint8_t*) { return false; }
    // True to show the picture again without running a frame (a paused replay);
    // such a held frame only draws, and hands its keyboard snapshot to HeldKeys.
    virtual bool Holding() { return false; }
    virtual void HeldKeys(const uint8_t*) {}
    // False to run this frame without showing it (fast-forward).
    virtual bool ShowFrame(int) { return true; }
};

struct StartOptions {
    bool headless = false;  // no window, no audio device, no pacing
    std::string dataDir;
    std::string savePath;
    bool saveOnExit = true;     // a watched replay leaves the save file alone
    bool recordReplays = true;  // games from the title leave last.pmr beside the save file
};

// Starts the game, runs frames until it quits, saves and shuts down.
// Returns the process exit status: 0 after a normal end, 1 when the game could
// not start (the reason is on stderr and, with a window, in a message box).
int RunGame(const StartOptions& options, LoopDriver& driver);
// The same in steps, for a host that calls once per frame (the browser):
// StartGame (false: could not start, as RunGame's 1), StepGame until it says
// the game has ended, then FinishGame for the exit status. `options` and
// `driver` must outlive FinishGame.
bool StartGame(const StartOptions& options, LoopDriver& driver);
bool StepGame();
int FinishGame();

// The current scene, or nullptr between two scenes.
Proc* MainScene();
// Asks the loop to end after the current frame (signals, tests).
void RequestQuit();
// Set during shutdown, before the long-lived objects go.
bool Quitting();
// Frames run so far in this game.
int FrameNumber();
