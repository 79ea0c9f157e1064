#include "actor/charactor.h"

#include "actor/motion_attr.h"
#include "platform/error_report.h"
#include "platform/image_registry.h"

namespace {

// What an actor without motions hands out: never initialised, so it answers -1.
// Never destroyed, so its end does not count as a report.
Motion& NoMotion() {
    static Motion* none = new Motion;
    return *none;
}

const std::vector<int> kNoImages;

std::shared_ptr<const MotionBank> LoadBank(const std::string& path) {
    std::unique_ptr<MotionSet> set = LoadMotionSet(path);
    if (!set) return nullptr;
    auto bank = std::make_shared<MotionBank>();
    bank->imageHandles.reserve(size_t(set->ImageCount()));
    for (int i = 0; i < set->ImageCount(); ++i) bank->imageHandles.push_back(LoadImage(set->ImageName(i)));
    bank->frameImages.reserve(size_t(set->FrameCount()));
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

Charactor::Charactor(const std::string& path, int actorKind) : bank(LoadBank(path)), kind(actorKind), ownsMotionSet(true) {
    BuildMotions();
}

Charactor::Charactor(const Charactor& prototype, int actorKind) : bank(prototype.bank), kind(actorKind) {
    BuildMotions();
}

Charactor::~Charactor() = default;

void Charactor::BuildMotions() {
    currentMotion = 0;
    motionCount = 0;
    if (!bank) return;
    const MotionSet& set = *bank->set;
    motionCount = set.MotionCount();
    motions = std::make_unique<Motion[]>(size_t(motionCount));
    for (int m = 0; m < motionCount; ++m) {
        const MotionDef& def = set.MotionDefAt(m);
        motions[size_t(m)].Init(kind, &def, bank->frameImages.data() + def.firstFrame);
    }
    Charactor::Update();
}

const std::vector<int>& Charactor::ImageHandles() const { return bank ? bank->imageHandles : kNoImages; }

const MotionDef* Charactor::MotionDefAt(int index) const {
    if (!bank || index < 0 || index >= motionCount) return nullptr;
    return &bank->set->MotionDefAt(index);
}

const Motion& Charactor::CurrentMotion() const { return motionCount > 0 ? motions[size_t(currentMotion)] : NoMotion(); }

Motion& Charactor::CurrentMotion() { return motionCount > 0 ? motions[size_t(currentMotion)] : NoMotion(); }

void Charactor::SwitchToIndex(int index) {
    if (index < 0 || index >= motionCount) return;
    currentMotion = index;
    motions[size_t(index)].Reset();
}

void Charactor::SwitchKeepingFrame(int index) {
    if (index < 0 || index >= motionCount) return;
    int frame = motions[size_t(currentMotion)].FrameIndex();
    currentMotion = index;
    motions[size_t(index)].JumpToFrame(frame);
}

void Charactor::SetMotion(int id, bool force) {
    if (motionCount == 0) return;
    const MotionAttr& wanted = MotionAttrOf(kind, id);
    if (!force) {
        int runningId = CurrentMotionId();
        const MotionAttr& running = MotionAttrOf(kind, runningId);
        if (running.priority > wanted.priority) return;
        if (id == runningId && !running.keepFrame && !running.restartable) return;
    }
    for (int m = 0; m < motionCount; ++m) {
        if (motions[size_t(m)].Id() != id) continue;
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
    if (CurrentMotion().Ended()) SetMotion(MotionAttrOf(kind, CurrentMotionId()).next, true);
    Motion& motion = CurrentMotion();
    motion.Advance();
    Vec2 frameSize = motion.CurrentSize();
    size = frameSize;
}

void Charactor::Draw() {
    if (motionCount == 0) return;
    graphic = CurrentMotion().CurrentImage();
    DrawObject::Draw();
}
