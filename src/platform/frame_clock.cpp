#include "platform/frame_clock.h"

#include <thread>

void FrameClock::Wait() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point now = Clock::now();
    if (!started) {
        started = true;
        next = now + kFrame;
        return;
    }
    // After a long stall start a fresh schedule instead of racing to catch up.
    if (now > next + 3 * kFrame) {
        next = now + kFrame;
        return;
    }
    // Sleep most of the wait, then spin the last fraction of a millisecond for precision.
    constexpr auto kSpin = std::chrono::microseconds(400);
    if (next - now > kSpin) std::this_thread::sleep_for(next - now - kSpin);
    while (Clock::now() < next) std::this_thread::yield();
    next += kFrame;
}
