/*
 * Plays the motions of one motion file for an actor. A prototype loads the file into a bank, and
 * live actors and snapshot copies share that bank, so the pointers their current motion holds into
 * it stay valid. One motion plays at a time: a switch goes through MakeCurrent, which puts the old
 * motion's tick aside before the new one starts. Update follows an ended motion, advances and
 * refreshes size, which Draw then relies on. Without a bank motionCount stays 0, and that is
 * checked before current is touched.
 */
#include "actor/charactor.h"

#include "actor/motion_attr.h"
#include "platform/state_hash.h"
#include "platform/error_report.h"
#include "platform/image_registry.h"

namespace {

// Lives as long as the program, so ImageHandles can return a reference even without a bank.
const std::vector<int> kNoImages;

std::shared_ptr<const MotionBank> LoadBank(const std::string& path) {
    std::unique_ptr<MotionSet> set = LoadMotionSet(path);
    if (!set) {
        ReportUnusableFile(path);
        return nullptr;
    }
    auto bank = std::make_shared<MotionBank>();
    bank->imageHandles.reserve(size_t(set->ImageCount()));
    for (int i = 0; i < set->ImageCount(); ++i) bank->imageHandles.push_back(LoadImage(set->ImageName(i)));
    bank->frameImages.reserve(size_t(set->FrameCount()));
    // Pushed motion by motion, so one motion's pictures lie side by side and a pointer at
    // firstFrame serves them all. With motions of 3 and 2 frames, the second's are entries 3 and
    // 4.
    for (int m = 0; m < set->MotionCount(); ++m) {
        const MotionDef& def = set->MotionDefAt(m);
        for (int j = 0; j < def.frameCount; ++j) {
            const MotionFrame& f = def.Frame(j);
            bank->frameImages.push_back(DeriveImage(f.srcX, f.srcY, f.width, f.height, bank->imageHandles[size_t(f.image)]));
        }
    }
    bank->set = std::move(set);
    return bank;
}

}  // namespace

Charactor::Charactor(const std::string& path, int actorKind) : kind(actorKind), ownsMotionSet(true), bank(LoadBank(path)) {
    BuildMotions();
}

Charactor::Charactor(const Charactor& prototype, int actorKind) : kind(actorKind), bank(prototype.bank) {
    BuildMotions();
}

Charactor::Charactor(const Charactor& other)
    : DrawObject(other), current(other.current), motionCount(other.motionCount), currentMotion(other.currentMotion),
      kind(other.kind), ownsMotionSet(other.ownsMotionSet), bank(other.bank), asideCount(other.asideCount) {
    for (int i = 0; i < kAsideInPlace; ++i) asideTicks[i] = other.asideTicks[i];
    // Copied entry by entry: each actor writes its own ticks, so two must not share a table.
    if (other.tickTable) {
        tickTable = std::make_unique<int[]>(size_t(motionCount));
        for (int i = 0; i < motionCount; ++i) tickTable[size_t(i)] = other.tickTable[size_t(i)];
    }
}

Charactor::~Charactor() = default;

void Charactor::HashMotionState(StateHash& hash) const {
    hash.Add(position);
    hash.Add(size);
    hash.Add(scale);
    hash.Add(angle);
    hash.Add(int64_t(active) | int64_t(visible) << 1 | int64_t(rotated) << 2 | int64_t(flip) << 3);
    hash.Add(int64_t(alpha) << 8 | layer);
    hash.Add(int64_t(kind));
    hash.Add(int64_t(currentMotion));
    if (motionCount > 0) {
        // Frame in the high half, tick in the low; the uint32_t cast keeps a negative tick's sign
        // bits out of the frame.
        hash.Add(int64_t(current->FrameIndex()) << 32 | uint32_t(current->Tick()));
        hash.Add(int64_t(current->Ended()));
    }
}

// What an actor without motions hands out: never initialised, so it answers -1.
// Never destroyed, so its end does not count as a report.
Motion& Charactor::NoMotion() {
    static Motion* none = new Motion;
    return *none;
}

void Charactor::BuildMotions() {
    currentMotion = 0;
    motionCount = 0;
    if (!bank) return;
    motionCount = bank->set->MotionCount();
    const MotionDef& first = bank->set->MotionDefAt(0);
    current.emplace();
    current->Init(kind, &first, bank->frameImages.data() + first.firstFrame);
    // No derived override can run here, as that part is not built yet. This step gives a new actor
    // its size.
    Charactor::Update();
}

int Charactor::SavedTick(int index) const {
    if (tickTable) return tickTable[size_t(index)];
    for (int i = 0; i < asideCount; ++i)
        if (asideTicks[i].index == index) return asideTicks[i].tick;
    return 0;
}

void Charactor::SaveTick(int index, int tick) {
    if (tickTable) {
        tickTable[size_t(index)] = tick;
        return;
    }
    // Searched before the zero check below: a listed tick must be overwritten even by 0, or the
    // old one would come back.
    for (int i = 0; i < asideCount; ++i) {
        if (asideTicks[i].index == index) {
            asideTicks[i].tick = tick;
            return;
        }
    }
    if (tick == 0) return;  // what an unlisted motion has anyway
    if (asideCount < kAsideInPlace) {
        asideTicks[asideCount++] = {index, tick};
        return;
    }
    // The list is full. make_unique zero-fills the table, so motions never put aside still read 0;
    // from here on the table alone is used.
    tickTable = std::make_unique<int[]>(size_t(motionCount));
    for (int i = 0; i < asideCount; ++i) tickTable[size_t(asideTicks[i].index)] = asideTicks[i].tick;
    tickTable[size_t(index)] = tick;
}

void Charactor::MakeCurrent(int index) {
    // Must come before currentMotion changes and Init resets the tick.
    SaveTick(currentMotion, current->Tick());
    currentMotion = index;
    const MotionDef& def = bank->set->MotionDefAt(index);
    current->Init(kind, &def, bank->frameImages.data() + def.firstFrame);
}

const std::vector<int>& Charactor::ImageHandles() const { return bank ? bank->imageHandles : kNoImages; }

const MotionDef* Charactor::MotionDefAt(int index) const {
    if (!bank || index < 0 || index >= motionCount) return nullptr;
    return &bank->set->MotionDefAt(index);
}

void Charactor::SwitchToIndex(int index) {
    if (index < 0 || index >= motionCount) return;
    MakeCurrent(index);  // which starts it from frame 0, tick 0
}

void Charactor::SwitchKeepingFrame(int index) {
    if (index < 0 || index >= motionCount) return;
    int frame = current->FrameIndex();
    MakeCurrent(index);
    // Read after MakeCurrent: if index was already current, this is the tick just saved, so the
    // motion keeps its place.
    current->SetTick(SavedTick(index));
    current->JumpToFrame(frame);
}

void Charactor::SetMotion(int id, bool force) {
    if (motionCount == 0) return;
    const MotionAttr& wanted = MotionAttrOf(kind, id);
    if (!force) {
        int runningId = CurrentMotionId();
        const MotionAttr& running = MotionAttrOf(kind, runningId);
        // Equal priority gets through: a running 5 refuses 4 but yields to 5.
        if (running.priority > wanted.priority) return;
        if (id == runningId && !running.keepFrame && !running.restartable) return;
    }
    const MotionSet& set = *bank->set;
    for (int m = 0; m < motionCount; ++m) {
        if (set.MotionDefAt(m).id != id) continue;
        if (wanted.keepFrame)
            SwitchKeepingFrame(m);
        else
            SwitchToIndex(m);
        return;
    }
    ErrorReport(true, "存在しないモーションの呼び出し");
    SwitchToIndex(0);
}

void Charactor::Update() {
    if (motionCount == 0) return;
    // Forced, or an ended motion of high priority could refuse its successor. The successor
    // advances in this same call.
    if (current->Ended()) SetMotion(MotionAttrOf(kind, current->Id()).next, true);
    current->Advance();
    size = current->CurrentSize();
}

void Charactor::Draw() {
    if (motionCount == 0) return;
    DrawObject::DrawImage(current->CurrentImage());
}
