#pragma once
#include <cstdint>
#include <string>

// savedata.bin: settings and records as 40 decimal lines, each ending CR LF:
// volumes, each player's Jump/Shot/Angle/Pause pad bits, the ten top scores,
// 18 area bests, the furthest point reached and the full-screen flag.

constexpr int kSaveLines = 40;
constexpr int kTopScoreCount = 10;
constexpr int kAreaBestCount = 18;
constexpr uint32_t kFurthestReachedMax = 2997;
constexpr uint32_t kRecordMax = 999999999;  // no score can exceed this

struct SaveData {
    int bgmVolume = 100;
    int seVolume = 100;
    uint32_t masks[2][4] = {{64, 16, 512, 32768}, {64, 16, 512, 32768}};  // Jump, Shot, Angle, Pause
    uint32_t topScores[kTopScoreCount] = {1000000, 900000, 800000, 700000, 600000,
                                          500000, 400000, 300000, 200000, 100000};
    uint32_t areaBest[kAreaBestCount] = {40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000,
                                         40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000, 40000};
    uint32_t furthestReached = 0;
    bool fullScreen = true;
};

enum class SaveStatus {
    Loaded,    // a whole, valid file
    Created,   // there was none: written with the defaults
    Absent,    // there was none and none was to be made: the defaults
    Repaired,  // short, damaged or odd: what could not be used took its default
    Unreadable,  // there is one but it cannot be read (permissions, not a file): defaults,
                 // and it must not be written over
};

// The 40 lines of the file, as written.
std::string FormatSaveData(const SaveData& data);
// Reads the text of a save file. Lines are read as decimal numbers (leading
// blanks, sign, digits; the rest of the line is ignored). A line that is
// missing or holds no number takes its default, as does a pad bit that is not
// a single pad-button bit; volumes are clamped to 0..100, records to
// 0..999999999 and the furthest point to 2997. Returns false when anything had
// to be repaired.
bool ParseSaveData(const std::string& text, SaveData& out);

// Reads path into out. Only a file that does not exist is created (with the
// defaults, under the lock below, unless another game made it first), and only
// when create is set; one that is there but cannot be opened, or is no regular
// file (a directory, a FIFO, a device), is Unreadable and left alone, with the
// reason in error. Never blocks on a FIFO.
SaveStatus ReadSaveData(const std::string& path, SaveData& out, std::string& error, bool create = true);
SaveStatus ReadSaveData(const std::string& path, SaveData& out);
// Writes a temporary file of a unique name beside path (created exclusively,
// never through a link), flushes it to disk and renames it over path, so a
// crash mid-write never leaves a damaged file and two games saving at once
// never trip over each other. The file keeps the mode the old one had.
// Temporaries left behind by a game that was killed are removed. false and a
// reason on failure (the old file is then untouched).
bool WriteSaveData(const std::string& path, const SaveData& data, std::string& error);


// What a game writes when another one may have written the file since this
// one read it (base: what it read; onDisk: what the file holds now): the
// settings are mine (the last writer's); of the records none is ever lost. The
// top ten are the file's with the scores this game added to base, sorted, the
// best ten; each area's best and the furthest point reached are the larger.
SaveData MergeSaveData(const SaveData& mine, const SaveData& base, const SaveData& onDisk);

// The game's save: holding a lock on path + ".lock" (a file kept beside the
// save, so that the rename of the save itself never moves the lock), reads the
// file as it is now, merges (above) and writes the result; written is what was
// written. A file that is missing or cannot be read now counts as base. The
// lock is waited for a few seconds at most; a game stopped while holding it
// only costs the merge its protection, never the save.
bool UpdateSaveData(const std::string& path, const SaveData& mine, const SaveData& base, SaveData& written,
                    std::string& error);
