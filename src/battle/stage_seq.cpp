/*
 * Turns a table of timed records into events: each Step runs the records that have come due, and
 * Run hands each one to the enemy slots, the scroll, the background or the finished flag. The
 * cursor moves forward through the script as the frame counter rises, so records must stand in
 * order of time. Advance and Restart both go through LoadScript, which rewinds this state and
 * rebuilds the prototype list that SpawnEnemy copies from.
 */
#include "battle/stage_seq.h"

#include <algorithm>

#include "actor/scenery.h"
#include "enemy/enemy.h"
#include "frame/game_state.h"
#include "player/bgobj_proc.h"
#include "player/effect_proc.h"

namespace {

// Enemies from the left edge, and those marked so, are announced this many
// frames ahead: the "!" stands where they will come, kept inside the screen.
constexpr int kWarningFrames = 100;
// Also the test in IsAnnouncedEntry: an enemy entering at x below 32 is announced even without the
// flag.
constexpr float kLeftEdge = 32.0f;
constexpr float kRightEdge = 768.0f;

// Three areas make a stage, so 1, 4, 7, 10 and 13 match: area 4 is 4 % 3 = 1, the middle one of
// the second stage.
bool IsBStage(int area) { return area % 3 == 1; }

}  // namespace

StageSeq::StageSeq(int startArea, Enemy** enemySlots, int slotCapacity)
    : script(StageScript(startArea)), cursor(script), area(startArea), slots(enemySlots), capacity(slotCapacity) {
    // The slots are overwritten, not deleted, so they must not hold enemies that still need
    // freeing.
    for (int i = 0; i < capacity; ++i) slots[i] = nullptr;
    BuildPrototypes();
}

StageSeq::StageSeq(const StageSeq& other, Enemy** enemySlots)
    : script(other.script), cursor(other.cursor), area(other.area), frame(other.frame), finished(other.finished),
      prototypeCount(other.prototypeCount), slots(enemySlots), capacity(other.capacity) {
    // Only pointers are copied, so both sequences share the same prototypes. The new slots are
    // left as they are, unlike in the other constructor.
    for (int i = 0; i < kMaxPrototypes; ++i) prototypes[i] = other.prototypes[i];
}

StageSeq::~StageSeq() { DeletePrototypes(); }

void StageSeq::Advance() {
    area += 1;
    Restart();
}

void StageSeq::Restart() {
    LoadScript(StageScript(area));
    State().effectsFollowScroll = IsBStage(area);
}

void StageSeq::LoadScript(const StageRecord* first) {
    // Must come before BuildPrototypes, which appends at prototypeCount and would otherwise add to
    // the old list.
    DeletePrototypes();
    script = first;
    cursor = first;
    frame = 0;
    finished = false;
    BuildPrototypes();
}

void StageSeq::BuildPrototypes() {
    // Marking kinds first keeps duplicates out: a script with kinds 7, 3, 7 lists 3 and 7 once
    // each.
    bool used[kMaxPrototypes] = {};
    for (const StageRecord* r = script; !IsEndRecord(*r); ++r)
        if (r->type == kRecordEnemy && r->kind >= 0 && r->kind < kMaxPrototypes) used[r->kind] = true;
    for (int kind = 0; kind < kMaxPrototypes; ++kind)
        if (used[kind]) prototypes[prototypeCount++] = EnemyPrototype(kind);
}

void StageSeq::DeletePrototypes() {
    // Forgets the pointers without freeing them, since the prototypes are shared with other
    // sequences.
    for (int i = 0; i < prototypeCount; ++i) prototypes[i] = nullptr;
    prototypeCount = 0;
}

const Enemy* StageSeq::PrototypeOf(int kind) {
    for (int i = 0; i < prototypeCount; ++i)
        if (prototypes[i]->EnemyKind() == kind) return prototypes[i];
    // A kind only other enemies ask for; kept like the rest until Restart.
    // Full only after 49 distinct kinds: a stray number then borrows the first.
    if (prototypeCount == kMaxPrototypes) return prototypes[0];
    prototypes[prototypeCount] = EnemyPrototype(kind);
    return prototypes[prototypeCount++];
}

bool StageSeq::SpawnEnemy(int kind, Vec2 position, int group) {
    for (int i = 0; i < capacity; ++i) {
        // Null means free, so an enemy's slot has to be nulled when it is deleted.
        if (slots[i]) continue;
        slots[i] = new Enemy(*PrototypeOf(kind), position, group);
        return true;
    }
    return false;
}

int StageSeq::AreaLength() const {
    // Starting at the cursor is enough, because it never moves past the end record.
    const StageRecord* r = cursor;
    while (!IsEndRecord(*r)) ++r;
    return r->time;
}

int StageSeq::GroupSize(int group) const {
    int n = 0;
    for (const StageRecord* r = script; !IsEndRecord(*r); ++r)
        if (r->type == kRecordEnemy && r->param == group) ++n;
    return n;
}

void StageSeq::Run(const StageRecord& r) {
    switch (r.type) {
    case kRecordEnemy:
        // A conditional wave only comes when the wave before it was wiped out.
        if ((r.flag & kEntryConditional) != 0 && !GroupCleared(r.param - 1)) return;
        SpawnEnemy(r.kind, Vec2{r.x, r.y}, r.param);
        return;
    case kRecordCommand:
        switch (r.kind) {
        case kCommandEnd: finished = true; return;
        case kCommandScroll: SetScrollTarget(Vec2{r.x, r.y}); return;
        case kCommandVerticalScale: SetVerticalScaleTarget(r.y); return;
        case kCommandColour:
            // Three decimal digits per channel: 255128000 gives 255, 128 and 0.
            FadeBackground(r.param / 1000000, r.param % 1000000 / 1000, r.param % 1000, r.flag, false);
            return;
        default: return;
        }
    case kRecordBGObj: SpawnBGObj(r.kind, Vec2{r.x, r.y}, false); return;
    default: return;
    }
}

void StageSeq::Step() {
    if (finished) return;
    if (State().loop == 0) {
        for (const StageRecord* r = cursor; r->time <= frame + kWarningFrames && !IsEndRecord(*r); ++r) {
            // Equality announces a record on one frame only: time 250 at frame 150.
            if (r->time == frame + kWarningFrames && IsAnnouncedEntry(*r))
            {
                const Vec2 at{std::clamp(r->x, kLeftEdge, kRightEdge), r->y};
                SpawnEffect(kEffectWarning, at, 0.0f, at);
            }
        }
    }
    // Several records may share a frame, and all of them run in table order.
    while (cursor->time <= frame) {
        Run(*cursor);
        if (finished) break;  // the cursor stays on the end record
        ++cursor;
    }
    if (!finished) {
        int kind;
        // Requested enemies get group -1, apart from the script's numbered groups. On the frame
        // the script ends, requests stay unread.
        Vec2 position;
        while (PopSpawnRequest(kind, position)) SpawnEnemy(kind, position, -1);
    }
    frame += 1;
}

bool IsAnnouncedEntry(const StageRecord& r) {
    return r.type == kRecordEnemy && (r.x < kLeftEdge || (r.flag & kEntryAnnounced) != 0);
}

void LoadStageTallies(const StageSeq& sequence) {
    GameState& state = State();
    state.currentArea = sequence.Area();
    // GroupSize reads the loaded script, so call this after Restart or Advance, not straight after
    // SetArea.
    for (int g = 0; g < kGroupCount; ++g) state.groupQuota[g] = sequence.GroupSize(g);
}
