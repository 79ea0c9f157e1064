/*
 * Looks up how a motion behaves from constant tables, by actor kind and motion id. Kind 1 has a
 * table of its own, and other kinds get one shared default.
 */
#include "actor/motion_attr.h"

namespace {

constexpr MotionAttr kDefaultAttr{0, false, true, false, 0};

// Indexed by the player's motion id (what each shows: the player's code).
constexpr MotionAttr kPlayerAttrs[26] = {
    {0, false, false, false, 0},  // 0
    {4, false, true, false, 0},   // 1
    {1, true, true, false, 0},    // 2
    {1, true, true, false, 0},    // 3
    {1, true, true, false, 0},    // 4
    {2, false, false, true, 6},   // 5
    {1, false, true, false, 0},   // 6
    {3, false, false, false, 0},  // 7
    {4, false, true, false, 0},   // 8
    {2, false, true, false, 0},   // 9
    {2, false, false, true, 3}, {2, false, false, true, 3}, {2, false, false, true, 3}, {2, false, false, true, 3},
    {2, false, false, true, 3}, {2, false, false, true, 3}, {2, false, false, true, 3}, {2, false, false, true, 3},
    {2, false, false, true, 3}, {2, false, false, true, 3}, {2, false, false, true, 3}, {2, false, false, true, 3},
    {2, false, false, true, 3}, {2, false, false, true, 3}, {2, false, false, true, 3}, {2, false, false, true, 3},
};

constexpr int kPlayerKind = 1;

}  // namespace

// The range test guards the array index. Kind 1 with id 5 gives priority 2, no loop and next
// motion 6, while id 26 or -1 falls through to the looping default.
const MotionAttr& MotionAttrOf(int kind, int id) {
    if (kind == kPlayerKind && id >= 0 && id < 26) return kPlayerAttrs[id];
    return kDefaultAttr;
}
