// permoka-frame-probe: a library that window_bench.sh preloads into the real
// game to see, from outside the game's code, when frames reach the window.
//
// It wraps these SDL calls and passes each straight on:
// - SDL_CreateWindow (not hidden) / SDL_ShowWindow: the window was put on the
//   screen. The first time writes "window_shown_ns=<CLOCK_REALTIME>"; until the
//   first present the window shows no picture of the game.
// - SDL_RenderPresent / SDL_UpdateWindowSurface: a frame was presented. The
//   first one writes "first_present_ns=<CLOCK_REALTIME>" to the output file,
//   and "first_present_cpu_ms=" the CPU time (user and system) the process
//   had used by then: the work of the start, whatever the machine's load.
// - SDL_PollEvent: the first call after a present is the moment the frame
//   clock let the loop go on (the loop pumps events right after its wait), so
//   its time against the 60 Hz schedule is how late the frame was.
//
// SIGUSR1 starts a measuring window, SIGUSR2 ends it and appends one line:
//   window frames=N interval_ms_mean=… interval_ms_min=… interval_ms_max=…
//          late_ms_p99=… late_ms_max=… stalls=N
// "late" is each wake-up's delay after its place on an exact 60 Hz schedule
// fitted to the window (the earliest wake-up is taken as on time); a gap of
// more than two and a half frames starts a new schedule and counts as a stall.
//
// The output file is PERMOKA_PROBE_OUT (nothing is written without it).
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kFrameNs = 1e9 / 60.0;
constexpr int kMaxWakes = 1 << 16;  // over 18 minutes of frames per window

int64_t wakes[kMaxWakes];
double lateness[kMaxWakes];
int wakeCount = 0;
bool measuring = false;
bool presentedSinceWake = false;
bool firstPresentSeen = false;
bool shownSeen = false;
volatile sig_atomic_t startRequested = 0;
volatile sig_atomic_t stopRequested = 0;

int64_t Now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void Append(const char* line) {
    const char* path = std::getenv("PERMOKA_PROBE_OUT");
    if (!path) return;
    if (FILE* out = std::fopen(path, "a")) {
        std::fputs(line, out);
        std::fclose(out);
    }
}

void WriteWindow() {
    char line[512];
    if (wakeCount < 2) {
        std::snprintf(line, sizeof line, "window frames=%d\n", wakeCount);
        Append(line);
        return;
    }
    double sum = 0, minGap = 1e18, maxGap = 0;
    int stalls = 0;
    int segmentStart = 0;
    auto closeSegment = [&](int end) {
        // Offsets from an exact schedule; the earliest is taken as on time.
        double earliest = 1e18;
        for (int i = segmentStart; i < end; ++i)
            earliest = std::min(earliest, wakes[i] - wakes[segmentStart] - (i - segmentStart) * kFrameNs);
        for (int i = segmentStart; i < end; ++i)
            lateness[i] = wakes[i] - wakes[segmentStart] - (i - segmentStart) * kFrameNs - earliest;
        segmentStart = end;
    };
    for (int i = 1; i < wakeCount; ++i) {
        double gap = static_cast<double>(wakes[i] - wakes[i - 1]);
        sum += gap;
        minGap = std::min(minGap, gap);
        maxGap = std::max(maxGap, gap);
        if (gap > 2.5 * kFrameNs) {
            ++stalls;
            closeSegment(i);
        }
    }
    closeSegment(wakeCount);
    std::sort(lateness, lateness + wakeCount);
    double p99 = lateness[std::min(wakeCount - 1, wakeCount * 99 / 100)];
    std::snprintf(line, sizeof line,
                  "window frames=%d interval_ms_mean=%.3f interval_ms_min=%.3f interval_ms_max=%.3f "
                  "late_ms_p99=%.3f late_ms_max=%.3f stalls=%d\n",
                  wakeCount, sum / (wakeCount - 1) / 1e6, minGap / 1e6, maxGap / 1e6, p99 / 1e6,
                  lateness[wakeCount - 1] / 1e6, stalls);
    Append(line);
}

void OnStart(int) { startRequested = 1; }
void OnStop(int) { stopRequested = 1; }

__attribute__((constructor)) void InstallSignals() {
    signal(SIGUSR1, OnStart);
    signal(SIGUSR2, OnStop);
}

void Presented() {
    if (!firstPresentSeen) {
        firstPresentSeen = true;
        char line[64];
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        int64_t now = Now(CLOCK_REALTIME);
        // The CPU time first: a reader that sees the time sees both.
        std::snprintf(line, sizeof line, "first_present_cpu_ms=%.1f\n", cpu);
        Append(line);
        std::snprintf(line, sizeof line, "first_present_ns=%lld\n", static_cast<long long>(now));
        Append(line);
    }
    presentedSinceWake = true;
}

void Shown() {
    if (shownSeen) return;
    shownSeen = true;
    char line[64];
    std::snprintf(line, sizeof line, "window_shown_ns=%lld\n", static_cast<long long>(Now(CLOCK_REALTIME)));
    Append(line);
}

void Woke() {
    if (!presentedSinceWake) return;
    presentedSinceWake = false;
    int64_t now = Now(CLOCK_MONOTONIC);
    if (startRequested) {
        startRequested = 0;
        measuring = true;
        wakeCount = 0;
    }
    if (measuring && wakeCount < kMaxWakes) wakes[wakeCount++] = now;
    if (stopRequested) {
        stopRequested = 0;
        if (measuring) WriteWindow();
        measuring = false;
    }
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) {
    static auto next = Next<void* (*)(const char*, int, int, int, int, uint32_t)>("SDL_CreateWindow");
    void* window = next(title, x, y, w, h, flags);
    constexpr uint32_t kHidden = 0x8;  // SDL_WINDOW_HIDDEN
    if (window && !(flags & kHidden)) Shown();
    return window;
}

void SDL_ShowWindow(void* window) {
    static auto next = Next<void (*)(void*)>("SDL_ShowWindow");
    next(window);
    Shown();
}

void SDL_RenderPresent(void* renderer) {
    static auto next = Next<void (*)(void*)>("SDL_RenderPresent");
    next(renderer);
    Presented();
}

int SDL_UpdateWindowSurface(void* window) {
    static auto next = Next<int (*)(void*)>("SDL_UpdateWindowSurface");
    int result = next(window);
    Presented();
    return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static auto next = Next<int (*)(void*, const void*, int)>("SDL_UpdateWindowSurfaceRects");
    int result = next(window, rects, count);
    Presented();
    return result;
}

int SDL_PollEvent(void* event) {
    static auto next = Next<int (*)(void*)>("SDL_PollEvent");
    Woke();
    return next(event);
}

}  // extern "C"
