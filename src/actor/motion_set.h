#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One frame of a motion: how long it shows and which rectangle of which image.
struct MotionFrame {
    int duration = 1;  // ticks; below 1 shows for one tick
    int image = 0;     // index into the set's image names
    int srcX = 0;
    int srcY = 0;
    int width = 0;
    int height = 0;
};

// One motion of a set: its id and its frames (at least one).
struct MotionDef {
    int id = 0;
    int frameCount = 0;
    int firstFrame = 0;  // index of frame 0 in the set's flat frame list
    const MotionFrame* frames = nullptr;

    const MotionFrame& Frame(int j) const { return frames[j]; }
};

// The decoded contents of a motion-data file. The file's references are
// resolved into these records at load time, so nothing depends on the width
// of a pointer; read-only once built.
class MotionSet {
public:
    MotionSet() = default;
    MotionSet(const MotionSet&) = delete;  // defs point into frames
    MotionSet& operator=(const MotionSet&) = delete;

    int ImageCount() const { return static_cast<int>(imageNames.size()); }
    const std::string& ImageName(int i) const { return imageNames[i]; }
    int MotionCount() const { return static_cast<int>(defs.size()); }
    const MotionDef& MotionDefAt(int i) const { return defs[i]; }
    int FrameCount() const { return static_cast<int>(frames.size()); }  // over all motions

private:
    friend std::unique_ptr<MotionSet> ParseMotionSet(const uint8_t* bytes, size_t size, std::string* why);

    std::vector<std::string> imageNames;
    std::vector<MotionDef> defs;
    std::vector<MotionFrame> frames;
};

// Reads a motion-data file (a full path, e.g. DataPath("bin/Boy.bin")).
// None when the file cannot be read or is malformed: truncated, a reference
// or relocation entry outside the data block, a relocation that is not a
// reference or a reference that is not relocated, a count that does not fit
// its array, a motion without frames, or a frame naming an image the set
// does not list.
std::unique_ptr<MotionSet> LoadMotionSet(const std::string& path);

// The same checks on a file already in memory; why (if given) says what was
// wrong. The data generator reads its files back through this too
// (tools/assets links this file alone).
std::unique_ptr<MotionSet> ParseMotionSet(const uint8_t* bytes, size_t size, std::string* why);
inline std::unique_ptr<MotionSet> ParseMotionSet(const uint8_t* bytes, size_t size) {
    return ParseMotionSet(bytes, size, nullptr);
}
