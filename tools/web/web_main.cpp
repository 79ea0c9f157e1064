// permoka in a browser: the game's loop in steps, one per animation frame,
// paced by our own 60 Hz clock. The page (tools/web/page.js) has put the data
// in ./data and mounted the save directory before main runs.
#include <emscripten.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "frame/game_state.h"
#include "frame/main_loop.h"
#include "platform/data_paths.h"
#include "platform/video.h"
#include "player/player.h"

namespace {

class WebDriver : public LoopDriver {
public:
    // The browser calls us once per display frame; Frame() keeps the 60 Hz.
    bool Paced() const override { return false; }
};

WebDriver driver;
StartOptions options;
bool running = false;
bool manual = false;  // tests step frames themselves (permoka_step)
double next = 0;      // when the next game frame is due, in ms

// Frame costs in tenths of a millisecond, for the page's figures.
constexpr int kCostBuckets = 1000;
unsigned costs[kCostBuckets + 1];
double costSum = 0;
unsigned costCount = 0;
double costMax = 0;

void Finish() {
    emscripten_cancel_main_loop();
    running = false;
    int status = FinishGame(options);
    EM_ASM({ if (Module.permokaEnded) Module.permokaEnded($0); }, status);
}

bool Step() {
    double start = emscripten_get_now();
    bool more = RunOneFrame(driver);
    double ms = emscripten_get_now() - start;
    int bucket = static_cast<int>(ms * 10);
    ++costs[bucket < kCostBuckets ? bucket : kCostBuckets];
    costSum += ms;
    ++costCount;
    if (ms > costMax) costMax = ms;
    if (costCount == 1) EM_ASM({ Module.permokaMark("firstFrame"); });
    if (!more) Finish();
    return more;
}

void Frame() {
    if (!running || manual) return;
    constexpr double kFrame = 1000.0 / 60.0;
    double now = emscripten_get_now();
    // After a stall or a hidden tab: a fresh schedule, no frames to catch up.
    if (next == 0 || now - next > 3 * kFrame) next = now;
    // A display faster than 60 Hz calls more often: wait for our own clock
    // (with a little slack, as the callbacks jitter).
    if (now + 2.0 < next) return;
    next += kFrame;
    Step();
}

bool Start() {
    DataLocation location = FindDataLocation();
    if (!location.found) {
        EM_ASM({ if (Module.permokaMessage) Module.permokaMessage("The game's data is missing from the page."); });
        return false;
    }
    options = StartOptions{};
    options.dataDir = location.dataDir;
    options.savePath = location.savePath;
    MakeDirectories(location.savePath.substr(0, location.savePath.rfind('/')));
    EM_ASM({ Module.permokaMark("gameStarting"); });
    if (!StartGame(options, driver)) return false;
    EM_ASM({ Module.permokaMark("gameStarted"); });
    running = true;
    next = 0;
    emscripten_set_main_loop(Frame, 0, 0);
    return true;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int permoka_frame() { return FrameNumber(); }
EMSCRIPTEN_KEEPALIVE int permoka_running() { return running ? 1 : 0; }

// Test hooks: frames on demand instead of the clock.
EMSCRIPTEN_KEEPALIVE void permoka_set_manual(int on) { manual = on != 0; }
EMSCRIPTEN_KEEPALIVE int permoka_step(int frames) {
    int done = 0;
    while (running && done < frames) {
        ++done;
        if (!Step()) break;
    }
    return done;
}

// A little of the game's state: 0 the main scene's type, 1 the players
// chosen, 2 players on the field, 3 and 4 player 1's x and y (-1 without one).
EMSCRIPTEN_KEEPALIVE int permoka_state(int which) {
    switch (which) {
        case 0: return State().mainProcType;
        case 1: return State().playerCount;
        case 2: return LivePlayerCount();
        case 3: return LivePlayerCount() > 0 ? static_cast<int>(LivePlayerAt(0)->Position().x) : -1;
        case 4: return LivePlayerCount() > 0 ? static_cast<int>(LivePlayerAt(0)->Position().y) : -1;
        default: return -1;
    }
}

// The last picture as RGBA, 800x600, in a buffer of ours.
EMSCRIPTEN_KEEPALIVE const uint8_t* permoka_canvas_rgba() {
    static uint8_t rgba[Video::kCanvasWidth * Video::kCanvasHeight * 4];
    uint8_t* out = rgba;
    for (int y = 0; y < Video::kCanvasHeight; ++y)
        for (int x = 0; x < Video::kCanvasWidth; ++x, out += 4) {
            uint32_t p = Video::CanvasPixel(x, y);
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = 255;
        }
    return rgba;
}

// Mean, 99th percentile and largest frame cost in ms since the last reset.
EMSCRIPTEN_KEEPALIVE double permoka_frame_cost(int which) {
    if (which == 0) return costCount ? costSum / costCount : 0;
    if (which == 2) return costMax;
    unsigned seen = 0, want = costCount - costCount / 100;
    for (int b = 0; b <= kCostBuckets; ++b) {
        seen += costs[b];
        if (costCount && seen >= want) return (b + 1) / 10.0;
    }
    return 0;
}
EMSCRIPTEN_KEEPALIVE void permoka_reset_frame_cost() {
    std::memset(costs, 0, sizeof costs);
    costSum = costMax = 0;
    costCount = 0;
}

// The top of the heap: malloc hardly ever gives memory back, so this is its peak.
EMSCRIPTEN_KEEPALIVE double permoka_heap_top() { return static_cast<double>(reinterpret_cast<uintptr_t>(sbrk(0))); }

// Again after the game ended (Escape), from the page.
EMSCRIPTEN_KEEPALIVE int permoka_restart() { return !running && Start() ? 1 : 0; }

}  // extern "C"

int main() {
    if (!Start()) return 1;
    return 0;
}
