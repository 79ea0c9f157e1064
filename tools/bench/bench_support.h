/*
 * Times work on a steady clock and boils a list of samples down to mean, 99th percentile and
 * maximum.
 */
#pragma once
// Timing and the summary figures both benches print.
#include <algorithm>
#include <chrono>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

struct Figures {
    double mean = 0;
    double p99 = 0;
    double max = 0;
};

inline Figures Summarise(std::vector<double> samples) {
    Figures f;
    if (samples.empty()) return f;
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples) sum += s;
    f.mean = sum / double(samples.size());
    // Of 200 sorted samples this takes index 198; up to 100 samples it equals the maximum.
    f.p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    f.max = samples.back();
    return f;
}
