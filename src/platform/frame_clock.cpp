#include "platform/frame_clock.h"

#include "platform/os.h"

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
    if (now < next) Os::SleepUntil(next);
    next += kFrame;
}
