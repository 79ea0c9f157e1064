// permoka-sim's running figures of the frame cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "../tools/sim/frame_cost_stats.h"

namespace {

TEST(FrameCostStats, MeanAndMaxAreExactAndP99IsWithinOneBin) {
    std::mt19937 random(3);
    std::lognormal_distribution<double> cost(5.0, 1.0);  // mostly ~150 us, a long slow tail
    FrameCostStats stats;
    std::vector<double> all;
    double sum = 0.0;
    for (int i = 0; i < 100000; ++i) {
        double c = cost(random);
        all.push_back(c);
        sum += c;
        stats.Add(c);
    }
    std::sort(all.begin(), all.end());
    // Index 99000 of the 100000 sorted costs, counted from 0, so 999 costs lie above the one taken
    // as exact.
    double exact = all[size_t(all.size() * 0.99)];
    EXPECT_EQ(stats.Count(), 100000);
    EXPECT_NEAR(stats.Mean(), sum / 100000.0, 1e-6);
    EXPECT_EQ(stats.Max(), all.back());
    // The estimate may err only upwards: at least the exact cost, at most kGrowth times it.
    EXPECT_GE(stats.P99(), exact);
    EXPECT_LE(stats.P99(), exact * FrameCostStats::kGrowth);
}

TEST(FrameCostStats, EdgesOfTheRange) {
    FrameCostStats none;
    // With nothing added both figures are plain zeros, not the NaN of 0.0 / 0.
    EXPECT_EQ(none.P99(), 0.0);
    EXPECT_EQ(none.Mean(), 0.0);

    FrameCostStats one;
    one.Add(42.0);
    EXPECT_EQ(one.P99(), 42.0) << "the percentile never passes the maximum";

    FrameCostStats odd;
    odd.Add(0.0);
    odd.Add(-5.0);
    odd.Add(1e12);  // far past the last bin
    EXPECT_EQ(odd.Max(), 1e12);
    // By the index rule of the test above, size_t(3 * 0.99) = 2 picks the largest of three costs.
    EXPECT_EQ(odd.P99(), 1e12);
}

}  // namespace
