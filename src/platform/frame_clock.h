#pragma once
#include <chrono>

// The game's own 60 Hz clock: exactly one game frame per presented frame,
// whatever the display's refresh rate. A slow frame slows the game; no frame
// is ever skipped or run twice.
class FrameClock {
public:
    static constexpr std::chrono::nanoseconds kFrame{16666667};

    // Waits until the next frame is due.
    void Wait();

private:
    std::chrono::steady_clock::time_point next{};
    bool started = false;
};
