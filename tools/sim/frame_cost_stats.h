#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

// Running figures of one per-frame cost, in microseconds: mean and maximum
// exact, the 99th percentile from a fixed histogram of logarithmic bins
// (each 1 % wider than the last), so a run of any length keeps the same
// few kilobytes instead of a record per frame.
class FrameCostStats {
public:
    static constexpr double kFloor = 0.1;      // the first bin holds everything up to here
    static constexpr double kGrowth = 1.01;    // each bin's upper edge over the last one's
    static constexpr int kBins = 2048;         // up to 0.1 us * 1.01^2046, about 70 s; the last bin takes the rest

    void Add(double micros) {
        if (!(micros >= 0.0)) micros = 0.0;  // NaN and negatives count as free
        ++count;
        sum += micros;
        max = std::max(max, micros);
        ++bins[BinOf(micros)];
    }

    int64_t Count() const { return count; }
    double Mean() const { return count ? sum / double(count) : 0.0; }
    double Max() const { return max; }
    // The upper edge of the bin holding the sample ranked at 99 % (within 1 %
    // above the exact figure), never more than the maximum itself.
    double P99() const {
        if (!count) return 0.0;
        int64_t rank = std::min<int64_t>(count - 1, int64_t(double(count) * 0.99));
        int64_t seen = 0;
        for (int b = 0; b < kBins; ++b) {
            seen += bins[b];
            if (seen > rank) return b == kBins - 1 ? max : std::min(UpperEdge(b), max);  // the last bin is open
        }
        return max;
    }

private:
    static int BinOf(double micros) {
        if (micros <= kFloor) return 0;
        double b = std::ceil(std::log(micros / kFloor) / std::log(kGrowth));
        return b >= double(kBins - 1) ? kBins - 1 : int(b);
    }
    static double UpperEdge(int bin) { return kFloor * std::pow(kGrowth, double(bin)); }

    int64_t count = 0;
    double sum = 0.0;
    double max = 0.0;
    int64_t bins[kBins] = {};
};
