#pragma once
#include <cstdint>

// One timed record of an area script, 28 bytes as the tables are laid out.
struct StageRecord {
    int32_t time;   // frame of the area at which it runs
    int32_t type;   // StageRecordType
    int32_t kind;   // enemy kind, command, or background-object kind
    int32_t param;  // enemy: group; colour command: rrrgggbbb
    int32_t flag;   // enemy: kEntry* bits; colour command: fade frames
    float x;
    float y;
};
static_assert(sizeof(StageRecord) == 28, "the script records are 28 bytes");

enum StageRecordType : int32_t {
    kRecordEnemy = 0,
    kRecordCommand = 1,
    kRecordBGObj = 3,
};

// An enemy record's flag bits.
enum StageEntryFlag : int32_t {
    kEntryConditional = 1,  // only if the group before was wiped out
    kEntryAnnounced = 2,    // a "!" where it enters, ahead of it, on the first loop
};

enum StageCommand : int32_t {
    kCommandEnd = 0,
    kCommandScroll = 1,
    kCommandVerticalScale = 2,
    kCommandColour = 3,
};

constexpr int kStageAreaCount = 15;

inline bool IsEndRecord(const StageRecord& r) { return r.type == kRecordCommand && r.kind == kCommandEnd; }

// The first record of an area's script (0..14); every script ends with an end
// record. Any other area gets a script of just an end record at frame 0, so a
// stray number finishes at once instead of reading past the tables.
const StageRecord* StageScript(int area);
// Records of the script, end record included.
int StageScriptSize(int area);
// "1-A" .. "5-C"; "?" outside 0..14.
const char* AreaLabel(int area);
