// Feeds bytes to the motion-data reader: it must reject or accept them without
// reading outside the buffer, overflowing or asking for absurd memory, and what
// it accepts must hold together (every frame of every motion addressable).
#include <cstdint>
#include <cstdlib>

#include "actor/motion_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto set = ParseMotionSet(data, size);
    if (!set) return 0;
    long frames = 0;
    for (int i = 0; i < set->MotionCount(); ++i) {
        const MotionDef& def = set->MotionDefAt(i);
        if (def.frameCount < 1) std::abort();
        for (int j = 0; j < def.frameCount; ++j) {
            const MotionFrame& frame = def.Frame(j);
            if (frame.image < 0 || frame.image >= set->ImageCount()) std::abort();
            frames += frame.width > 0 ? 1 : 0;
        }
    }
    return frames < 0;
}
