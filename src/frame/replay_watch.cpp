#include "frame/replay_watch.h"

#include <cstdio>
#include <utility>

#include "frame/proc.h"
#include "frame/replay_player.h"
#include "platform/message_box.h"
#include "platform/pads.h"
#include "platform/text_queue.h"

namespace {

constexpr int kFastFrames = 4;  // frames run per shown frame while fast-forwarding
constexpr int kPauseKeys[] = {16, 25, 207, 57};  // Q, P, End, Space
constexpr int kFastKeys[] = {33, 15};            // F, Tab
constexpr uint32_t kPadStart = 32768;            // pad button 12
constexpr uint32_t kPadRightShoulder = 512;      // pad button 6
// Draws of the generator wound on per shown frame before the battle starts (a
// few milliseconds), so the window keeps answering however far it has to go.
constexpr uint64_t kWindPerFrame = 1u << 20;

class WatchDriver;

// Draws the corner label over the game; it takes no part in the game.
class ReplayLabelProc : public Proc {
public:
    explicit ReplayLabelProc(const WatchDriver* owner) : Proc(nullptr, false), driver(owner) {}
    bool Simulated() const override { return false; }
    void Draw() override;

private:
    const WatchDriver* driver;
};

class WatchDriver : public LoopDriver {
public:
    explicit WatchDriver(ReplayData data) : player(std::move(data)) {}

    void Started() override { CreateProc<ReplayLabelProc>(this); }
    bool FeedInput(int frame, const uint8_t* keys) override {
        ViewerKeys(keys);
        player.Feed(frame);
        return true;
    }
    // Frames are held (shown, Escape read, nothing run) until the generator is
    // where the recording needs it; then the battle starts on the next frame.
    bool Holding() override {
        if (!started) {
            if (!player.WindRandom(kWindPerFrame)) return true;
            player.Start();
            started = true;
        }
        return paused;
    }
    void HeldKeys(const uint8_t* keys) override { ViewerKeys(keys); }
    bool ShowFrame(int) override { return !fast || ++skipped % kFastFrames == 0; }
    void AfterFrame(int frame, const FrameCost&, bool) override { player.Check(frame); }
    bool StopAfter(int frame) override { return player.Done(frame); }

    bool Paused() const { return paused; }
    bool Fast() const { return fast; }
    const ReplayPlayer& Player() const { return player; }

private:
    void ViewerKeys(const uint8_t* keys) {
        const uint32_t pads = Pads::Read(1) | Pads::Read(2);
        bool pauseDown = (pads & kPadStart) != 0;
        for (int k : kPauseKeys) pauseDown = pauseDown || keys[k];
        if (pauseDown && !pauseWasDown) paused = !paused;
        pauseWasDown = pauseDown;
        fast = (pads & kPadRightShoulder) != 0;
        for (int k : kFastKeys) fast = fast || keys[k];
    }

    ReplayPlayer player;
    bool started = false;
    bool paused = false;
    bool pauseWasDown = false;
    bool fast = false;
    int skipped = 0;
};

void ReplayLabelProc::Draw() {
    const char* label = driver->Paused() ? "REPLAY  PAUSE" : driver->Fast() ? "REPLAY  x4" : "REPLAY";
    QueueText(label, 792, 4, 200, 1, ColorOf(0), ColorOf(1));
}

}  // namespace

int WatchReplay(const StartOptions& options, const std::string& path) {
    ReplayData data;
    ReplayReadResult read = ReadReplayFile(path, data);
    if (read.ok()) read = CheckReplayGameVersion(data, PERMOKA_VERSION);
    if (!read.ok()) {
        std::fprintf(stderr, "permoka: %s: this replay cannot be shown: %s\n", path.c_str(), read.message.c_str());
        // The message box does not wrap: the reason goes on a line of its own.
        std::string reason = read.message;
        const size_t colon = reason.find(": ");
        if (colon != std::string::npos) reason.replace(colon, 2, ":\n");
        ShowErrorMessage("ペルモカ！", "This replay cannot be shown:\n" + path + "\n\n" + reason + ".");
        return 2;
    }
    StartOptions watch = options;
    watch.saveOnExit = false;
    watch.recordReplays = false;
    WatchDriver driver(std::move(data));
    int status = RunGame(watch, driver);
    if (status != 0) return status;
    const ReplayPlayer& player = driver.Player();
    // Stopped early with Escape is no fault; a replay that went its own way is
    // worth saying, with status 1 as permoka-sim gives it.
    if (player.FirstDifference() < 0) return 0;
    std::fprintf(stderr, "permoka: %s: %s\n", path.c_str(), player.Verdict().c_str());
    return 1;
}
