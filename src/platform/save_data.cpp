#include "platform/save_data.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/data_paths.h"
#include "platform/os.h"

namespace {

// Line values in file order.
void ToLines(const SaveData& d, int64_t (&lines)[kSaveLines]) {
    lines[0] = d.bgmVolume;
    lines[1] = d.seVolume;
    for (int p = 0; p < 2; ++p)
        for (int b = 0; b < 4; ++b) lines[2 + p * 4 + b] = d.masks[p][b];
    for (int i = 0; i < kTopScoreCount; ++i) lines[10 + i] = d.topScores[i];
    for (int i = 0; i < kAreaBestCount; ++i) lines[20 + i] = d.areaBest[i];
    lines[38] = d.furthestReached;
    lines[39] = d.fullScreen ? 1 : 0;
}

// Decimal-to-integer as the usual rules read it; false when the line has no digits.
bool ReadNumber(const std::string& line, int64_t& value) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    if (i >= line.size() || line[i] < '0' || line[i] > '9') return false;
    int64_t v = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        if (v < 100000000000LL) v = v * 10 + (line[i] - '0');  // huge numbers saturate
    value = negative ? -v : v;
    return true;
}

bool IsPadButtonBit(int64_t v) { return v >= 16 && v <= 32768 && (v & (v - 1)) == 0; }

template <typename T>
bool Clamp(int64_t v, int64_t low, int64_t high, T& out) {
    int64_t c = v < low ? low : (v > high ? high : v);
    out = static_cast<T>(c);
    return c == v;
}

// Holds the lock beside the save while it lives. Games on one save take it
// around reading and writing it; nothing else is kept in that file.
class SaveLock {
public:
    explicit SaveLock(const std::string& savePath) : lock(savePath + ".lock") {}

private:
    Os::FileLock lock;
};

}  // namespace

std::string FormatSaveData(const SaveData& data) {
    int64_t lines[kSaveLines];
    ToLines(data, lines);
    std::string text;
    char buffer[32];
    for (int64_t v : lines) {
        std::snprintf(buffer, sizeof buffer, "%lld\r\n", static_cast<long long>(v));
        text += buffer;
    }
    return text;
}

bool ParseSaveData(const std::string& text, SaveData& out) {
    out = SaveData{};
    bool whole = true;
    size_t at = 0;
    for (int line = 0; line < kSaveLines; ++line) {
        if (at >= text.size()) {
            whole = false;  // the rest keep their defaults
            break;
        }
        size_t end = text.find('\n', at);
        std::string content = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        int64_t v = 0;
        if (!ReadNumber(content, v)) {
            whole = false;
            continue;
        }
        if (line == 0) whole &= Clamp(v, 0, 100, out.bgmVolume);
        else if (line == 1) whole &= Clamp(v, 0, 100, out.seVolume);
        else if (line < 10) {
            if (IsPadButtonBit(v)) out.masks[(line - 2) / 4][(line - 2) % 4] = static_cast<uint32_t>(v);
            else whole = false;
        } else if (line < 20) whole &= Clamp(v, 0, kRecordMax, out.topScores[line - 10]);
        else if (line < 38) whole &= Clamp(v, 0, kRecordMax, out.areaBest[line - 20]);
        else if (line == 38) {
            // Compared as unsigned: a negative value is as out of range as a huge one.
            if (v < 0 || v > static_cast<int64_t>(kFurthestReachedMax)) {
                out.furthestReached = kFurthestReachedMax;
                whole = false;
            } else {
                out.furthestReached = static_cast<uint32_t>(v);
            }
        } else out.fullScreen = v != 0;
    }
    return whole;
}

namespace {

// Forty short lines; anything much longer is not ours and only its start matters.
constexpr size_t kMaxSaveBytes = 1u << 20;

// What is there now; Absent when there is nothing.
SaveStatus ReadExisting(const std::string& path, SaveData& out, std::string& error) {
    out = SaveData{};
    std::string text;
    if (!ReadRegularFile(path, kMaxSaveBytes, text)) {
        if (errno == ENOENT) return SaveStatus::Absent;
        error = errno == EINVAL ? path + " is not a regular file" : path + ": " + std::strerror(errno);
        return SaveStatus::Unreadable;
    }
    return ParseSaveData(text, out) ? SaveStatus::Loaded : SaveStatus::Repaired;
}

}  // namespace

SaveStatus ReadSaveData(const std::string& path, SaveData& out, std::string& error, bool create) {
    SaveStatus status = ReadExisting(path, out, error);
    if (status != SaveStatus::Absent || !create) return status;
    // Only a file that is not there at all is made anew, and not over one
    // that another game starting at the same moment has just made.
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) MakeDirectories(path.substr(0, slash));
    SaveLock lock(path);
    status = ReadExisting(path, out, error);
    if (status != SaveStatus::Absent) return status;
    WriteSaveData(path, out, error);
    return SaveStatus::Created;
}

SaveStatus ReadSaveData(const std::string& path, SaveData& out) {
    std::string error;
    return ReadSaveData(path, out, error);
}

SaveData MergeSaveData(const SaveData& mine, const SaveData& base, const SaveData& onDisk) {
    SaveData merged = mine;
    // The scores this game added: its top ten less the ones it read (each as
    // often as it was there), so that two games' equal scores both stay.
    bool used[kTopScoreCount] = {};  // base's scores already matched with one of mine
    uint32_t all[2 * kTopScoreCount];
    int count = 0;
    for (uint32_t score : onDisk.topScores) all[count++] = score;
    for (uint32_t score : mine.topScores) {
        int i = 0;
        while (i < kTopScoreCount && (used[i] || base.topScores[i] != score)) ++i;
        if (i < kTopScoreCount) used[i] = true;
        else all[count++] = score;
    }
    std::sort(all, all + count, std::greater<uint32_t>());
    std::copy(all, all + kTopScoreCount, merged.topScores);
    for (int i = 0; i < kAreaBestCount; ++i) merged.areaBest[i] = std::max(mine.areaBest[i], onDisk.areaBest[i]);
    merged.furthestReached = std::max(mine.furthestReached, onDisk.furthestReached);
    return merged;
}

bool UpdateSaveData(const std::string& path, const SaveData& mine, const SaveData& base, SaveData& written,
                    std::string& error) {
    SaveLock lock(path);
    SaveData onDisk;
    std::string ignored;
    SaveStatus status = ReadExisting(path, onDisk, ignored);
    if (status == SaveStatus::Absent || status == SaveStatus::Unreadable) onDisk = base;
    written = MergeSaveData(mine, base, onDisk);
    return WriteSaveData(path, written, error);
}

bool WriteSaveData(const std::string& path, const SaveData& data, std::string& error) {
    return ReplaceFile(path, FormatSaveData(data), error);
}
