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
// Strict reader: checks the header, that every relocation entry is a 4-byte word
// inside the data block pointing inside it, that the record chain is well formed
// and that every reference word is relocated exactly once.
bool DecodeMotionSet(const std::vector<uint8_t>& bytes, MotionSetData& out, std::string& error);

}  // namespace pic
