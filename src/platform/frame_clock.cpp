#include "platform/frame_clock.h"

#include <cerrno>
#include <ctime>

namespace {

// Sleeps until the steady clock reads `deadline`. The steady clock is
// CLOCK_MONOTONIC, and an absolute deadline cannot drift however often the
// sleep is interrupted; the kernel wakes us within its timer slack (50 µs by
// default), so there is nothing to gain from spinning the last stretch.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    timespec at{};
    at.tv_sec = static_cast<time_t>(since / 1000000000);
    at.tv_nsec = static_cast<long>(since % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

}  // namespace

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
    if (now < next) SleepUntil(next);
    next += kFrame;
}
