/*
 * Converts motion sets to and from the binary file form. Encoding builds the data block first,
 * noting the position of each reference word, and then puts the header and the relocation table in
 * front of it. Decoding leaves parsing to ParseMotionSet and copies the result into plain
 * structures.
 */
#include "pictures/motion_file.h"

#include <memory>

#include "actor/motion_set.h"

namespace pic {

namespace {
// Writes the low byte first and grows the buffer with zeros when needed, so passing the current
// size as position appends a word.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
constexpr size_t kSetHeader = 16, kDefSize = 12, kFrameSize = 48;
}  // namespace

std::vector<uint8_t> EncodeMotionSet(const MotionSetData& set) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> relocs;
    // Targets and recorded positions both count from the start of the data block, not of the file.
    auto ref = [&](size_t at, size_t target) {
        Put32(data, at, uint32_t(target));
        relocs.push_back(uint32_t(at));
    };
    // With two images and three motions, names start at 16, definitions at 24 and frames at 24 +
    // 36 = 60.
    const size_t names = kSetHeader;
    const size_t defs = names + 4 * set.images.size();
    size_t cursor = defs + kDefSize * set.motions.size();
    data.assign(cursor, 0);
    Put32(data, 0, uint32_t(set.images.size()));
    ref(4, names);
    Put32(data, 8, uint32_t(set.motions.size()));
    ref(12, defs);
    for (size_t i = 0; i < set.motions.size(); ++i) {
        const MotionData& m = set.motions[i];
        size_t d = defs + kDefSize * i;
        Put32(data, d, uint32_t(m.id));
        Put32(data, d + 4, uint32_t(m.frames.size()));
        ref(d + 8, cursor);
        for (const FrameRect& f : m.frames) {
            data.resize(cursor + kFrameSize, 0);
            Put32(data, cursor + 8, uint32_t(f.duration));
            Put32(data, cursor + 24, uint32_t(f.image));
            Put32(data, cursor + 32, uint32_t(f.x));
            Put32(data, cursor + 36, uint32_t(f.y));
            Put32(data, cursor + 40, uint32_t(f.w));
            Put32(data, cursor + 44, uint32_t(f.h));
            cursor += kFrameSize;
        }
    }
    for (size_t i = 0; i < set.images.size(); ++i) {
        ref(names + 4 * i, cursor);
        for (char ch : set.images[i]) data.push_back(uint8_t(ch));
        // The terminating zero and the padding keep the next name aligned: nine characters take
        // twelve bytes.
        data.push_back(0);
        while (data.size() % 4) data.push_back(0);
        cursor = data.size();
    }
    std::vector<uint8_t> file(16, 0);
    Put32(file, 12, uint32_t(relocs.size()));
    for (uint32_t r : relocs) Put32(file, file.size(), r);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

bool DecodeMotionSet(const std::vector<uint8_t>& b, MotionSetData& out, std::string& error) {
    // Clearing first means a failed parse leaves out empty.
    out = MotionSetData{};
    std::unique_ptr<MotionSet> set = ParseMotionSet(b.data(), b.size(), &error);
    if (!set) return false;
    for (int i = 0; i < set->ImageCount(); ++i) out.images.push_back(set->ImageName(i));
    for (int m = 0; m < set->MotionCount(); ++m) {
        const MotionDef& def = set->MotionDefAt(m);
        MotionData motion;
        motion.id = def.id;
        for (int j = 0; j < def.frameCount; ++j) {
            const MotionFrame& f = def.Frame(j);
            motion.frames.push_back(FrameRect{f.image, f.srcX, f.srcY, f.width, f.height, f.duration});
        }
        out.motions.push_back(motion);
    }
    return true;
}

}  // namespace pic
