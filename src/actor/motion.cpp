/*
 * Plays back one motion by counting ticks against each frame's duration. Both Init overloads end
 * in Reset, and the one taking image handles first cuts a private picture array that frameImages
 * then points to. Advance moves tick, then frameIndex, and at the last frame asks the attribute
 * table whether to loop or end.
 */
#include "actor/motion.h"

#include "actor/motion_attr.h"
#include "platform/error_report.h"
#include "platform/image_registry.h"

namespace {
const char kNotInitialised[] = "初期化前のモーション";
}

Motion::~Motion() {
    if (!def) ErrorReport(false, kNotInitialised);
}

Motion::Motion(const Motion& other)
    : def(other.def), frameImages(other.frameImages), frameIndex(other.frameIndex), tick(other.tick),
      kind(other.kind), ended(other.ended) {
    if (other.ownImages && def) {
        ownImages = std::make_unique<int[]>(size_t(def->frameCount));
        for (int j = 0; j < def->frameCount; ++j) ownImages[size_t(j)] = other.ownImages[size_t(j)];
        // The copy must point at its own array, because the source's array is freed with the
        // source.
        if (other.frameImages == other.ownImages.get()) frameImages = ownImages.get();
    }
}

void Motion::NotInitialised() { ErrorReport(true, kNotInitialised); }

void Motion::Init(int actorKind, const MotionDef* motionDef, const std::vector<int>& imageHandles) {
    ownImages.reset();
    if (motionDef) {
        ownImages = std::make_unique<int[]>(size_t(motionDef->frameCount));
        for (int j = 0; j < motionDef->frameCount; ++j) {
            const MotionFrame& f = motionDef->Frame(j);
            // An index outside the handle list becomes source -1 instead of reading past the
            // vector.
            int source = f.image >= 0 && f.image < int(imageHandles.size()) ? imageHandles[size_t(f.image)] : -1;
            ownImages[size_t(j)] = DeriveImage(f.srcX, f.srcY, f.width, f.height, source);
        }
    }
    Init(actorKind, motionDef, ownImages.get());
}

void Motion::Init(int actorKind, const MotionDef* motionDef, const int* images) {
    kind = actorKind;
    def = motionDef;
    frameImages = images;
    Reset();
}

void Motion::JumpToFrame(int index) {
    int last = def ? def->frameCount - 1 : 0;
    frameIndex = index < 0 ? 0 : (index > last ? last : index);
    ended = false;
}

// A frame of duration 3 shows for ticks 0, 1 and 2, and the next call moves on. A motion that does
// not loop stays on its last frame with ended set.
void Motion::Advance() {
    if (!def) {
        NotInitialised();
        return;
    }
    const MotionFrame& frame = def->Frame(frameIndex);
    // A frame shows for at least one tick, whatever its duration says.
    const int lastTick = frame.duration > 1 ? frame.duration - 1 : 0;
    if (tick < lastTick) {
        ++tick;
    } else if (frameIndex < def->frameCount - 1) {
        ++frameIndex;
        tick = 0;
    } else if (MotionAttrOf(kind, def->id).loop) {
        frameIndex = 0;
        tick = 0;
    } else {
        ended = true;
    }
}
