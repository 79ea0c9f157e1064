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
    // False while a screen uses Escape itself (it then does not end the game).
    virtual bool EscapeQuits() { return true; }
    // False to skip putting this frame's picture on the canvas (the scenes
    // still queue it): long headless runs that only watch the state.
    virtual bool DrawsFrame(int) { return true; }
    // False to run this frame without its picture step at all: nothing queued,
    // drawn, heard or presented. The simulation must not notice.
    virtual bool RunsPictureStep(int) { return true; }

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
    bool saveOnExit = true;     // false: the save file is read if there is one, never written (a watched replay)
    bool recordReplays = true;  // games from the title leave last.pmr beside the save file
};

// The game in steps, for a host that calls one frame at a time (the browser's
// main loop) as much as for RunGame. One frame is the logic step (the pause
// key, the scene change, the updates, the sweep of dead processes), then the
// picture step (queueing, drawing, sounds out, present, the 60 Hz wait), then
// the input sampling that the next logic step reads. Nothing inside a frame
// blocks except the wait of a paced driver.
//
// StartGame: false when the game could not start (the reason is on stderr
// and, with a window, in a message box). RunOneFrame: false once the game has
// ended (that frame was its last). FinishGame saves and shuts down, returning
// the exit status: 0 after a normal end, 1 when the save failed.
bool StartGame(const StartOptions& options, LoopDriver& driver);
bool RunOneFrame(LoopDriver& driver);
// keepWindow: another game follows in this process (online play): the window,
// the sound device and the registered pictures stay for it, and the next
// StartGame begins a fresh game in them.
int FinishGame(const StartOptions& options, bool keepWindow = false);

// Starts the game, runs frames until it quits, saves and shuts down; the exit
// status is 1 when it could not start, else FinishGame's.
int RunGame(const StartOptions& options, LoopDriver& driver);

// Rollback: one frame's logic step, then these logical buttons pushed as the
// players' input, with no picture step, no driver and no replay recording.
// False when the game ended in it (the scene factory gave nothing).
bool RunLogicFrame(uint16_t player0, uint16_t player1);

// The current scene, or nullptr between two scenes.
Proc* MainScene();
// Asks the loop to end after the current frame (signals, tests).
void RequestQuit();
// Set during shutdown, before the long-lived objects go.
bool Quitting();
// Frames run so far in this game.
int FrameNumber();
// Snapshots put these back.
void SetMainScene(Proc* scene);
void SetFrameNumber(int frame);
