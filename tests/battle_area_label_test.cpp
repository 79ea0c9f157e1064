/*
 * Checks the area name drawing through the global text queue: a draw call fills it and Texts
 * flattens it into one string. The queue is cleared before each draw, since leftovers would join
 * the next comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/area_label.h"
#include "platform/text_queue.h"

namespace {

std::string Texts() {
    std::string all;
    for (int i = 0; i < TextQueueCount(); ++i) all += std::string(QueuedText(i).text) + "|";
    return all;
}

// Every area shows its own name, on the bar always and in the opening label
// only in its first two seconds.
TEST(AreaLabel, EachAreaNamesItselfOnTheBarAndOnlyAtItsStartInTheLabel) {
    const char* names[15] = {"1-A", "1-B", "1-C", "2-A", "2-B", "2-C", "3-A", "3-B",
                             "3-C", "4-A", "4-B", "4-C", "5-A", "5-B", "5-C"};
    for (int area = 0; area < 15; ++area) {
        SCOPED_TRACE(area);
        ClearTextQueue();
        DrawAreaName(area, 30);
        // Also fixes the order: the bare bar name is queued first, then the label with its "AREA "
        // prefix.
        EXPECT_EQ(Texts(), std::string(names[area]) + "|AREA " + names[area] + "|");
        for (int frame : {-1, kAreaLabelFrames, 5000}) {
            ClearTextQueue();
            DrawAreaName(area, frame);
            EXPECT_EQ(Texts(), std::string(names[area]) + "|") << frame;
        }
    }
    ClearTextQueue();
}

TEST(AreaLabel, SlidesInSettlesAtTheCentreAndFadesOut) {
    struct Case {
        int frame, x, alpha;
    } cases[] = {
        {0, -120, 255}, {20, 400, 255}, {79, 400, 255}, {100, 400, 127}, {119, 400, 6}, {120, 0, 0}, {-1, 0, 0},
    };
    // The fading alphas fit 255 * (120 - frame) / 40 rounded down: frame 100 gives 127 and frame
    // 119 gives 6.
    for (const Case& c : cases) {
        AreaLabelLook look = AreaLabelAt(c.frame);
        EXPECT_EQ(look.alpha, c.alpha) << c.frame;
        // At alpha 0 nothing is visible, so x is left unchecked.
        if (c.alpha > 0) EXPECT_EQ(look.x, c.x) << c.frame;
    }
    int last = -1000;
    for (int f = 0; f < 20; ++f) {
        EXPECT_GT(AreaLabelAt(f).x, last) << "the label moves right every frame of its slide";
        last = AreaLabelAt(f).x;
    }
}

}  // namespace
