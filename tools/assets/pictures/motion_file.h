#pragma once
// The game's motion-data files: a 16-byte header whose fourth word counts the
// relocation entries, the relocation table (positions of every reference word
// inside the data block) and the data block itself.
#include <cstdint>
#include <string>
#include <vector>

namespace pic {

struct FrameRect {
    int image = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int duration = 1;
};

struct MotionData {
    int id = 0;
    std::vector<FrameRect> frames;
};

struct MotionSetData {
    std::vector<std::string> images;  // names relative to img/
    std::vector<MotionData> motions;
};

std::vector<uint8_t> EncodeMotionSet(const MotionSetData& set);
// Reads a file back with the game's own reader (ParseMotionSet, in
// src/actor/motion_set.h): what it accepts is what the game accepts. Durations
// below 1 come back as 1, as the game plays them.
bool DecodeMotionSet(const std::vector<uint8_t>& bytes, MotionSetData& out, std::string& error);

}  // namespace pic
