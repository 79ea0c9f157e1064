#include "pictures/motion_file.h"

#include <set>

namespace pic {

namespace {
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
constexpr size_t kSetHeader = 16, kDefSize = 12, kFrameSize = 48;
}  // namespace

std::vector<uint8_t> EncodeMotionSet(const MotionSetData& set) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> relocs;
    auto ref = [&](size_t at, size_t target) {
        Put32(data, at, uint32_t(target));
        relocs.push_back(uint32_t(at));
    };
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
    out = MotionSetData{};
    if (b.size() < 16) return error = "shorter than the header", false;
    const uint32_t n = Get32(b, 12);
    if (size_t(16) + size_t(n) * 4 > b.size()) return error = "relocation table runs past the end", false;
    const size_t base = 16 + size_t(n) * 4;
    std::vector<uint8_t> data(b.begin() + long(base), b.end());
    std::set<uint32_t> relocated;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t r = Get32(b, 16 + 4 * size_t(i));
        if (r % 4 || size_t(r) + 4 > data.size()) return error = "relocation entry outside the data block", false;
        if (!relocated.insert(r).second) return error = "relocation entry listed twice", false;
        if (Get32(data, r) >= data.size()) return error = "reference points outside the data block", false;
    }
    std::set<uint32_t> seen;  // reference words the structure uses
    auto word = [&](size_t at, uint32_t& v) {
        if (at + 4 > data.size()) return false;
        v = Get32(data, at);
        return true;
    };
    auto refAt = [&](size_t at, uint32_t& v) {
        if (!word(at, v) || !relocated.count(uint32_t(at))) return false;
        seen.insert(uint32_t(at));
        return true;
    };
    uint32_t imageCount, namesRef, motionCount, defsRef;
    if (!word(0, imageCount) || !refAt(4, namesRef) || !word(8, motionCount) || !refAt(12, defsRef))
        return error = "bad set header (unrelocated reference?)", false;
    if (imageCount > 1024 || motionCount > 4096) return error = "implausible counts", false;
    for (uint32_t i = 0; i < imageCount; ++i) {
        uint32_t s;
        if (!refAt(namesRef + 4 * size_t(i), s)) return error = "image name reference not relocated", false;
        std::string name;
        size_t p = s;
        while (p < data.size() && data[p]) name.push_back(char(data[p++]));
        if (p >= data.size()) return error = "image name not terminated", false;
        out.images.push_back(name);
    }
    for (uint32_t i = 0; i < motionCount; ++i) {
        size_t d = defsRef + kDefSize * size_t(i);
        uint32_t id, count, framesRef;
        if (!word(d, id) || !word(d + 4, count) || !refAt(d + 8, framesRef))
            return error = "bad motion record (unrelocated reference?)", false;
        if (count < 1 || size_t(framesRef) + size_t(count) * kFrameSize > data.size())
            return error = "frame array outside the data block", false;
        MotionData m;
        m.id = int32_t(id);
        for (uint32_t j = 0; j < count; ++j) {
            size_t f = framesRef + kFrameSize * size_t(j);
            FrameRect r;
            r.duration = int32_t(Get32(data, f + 8));
            r.image = int32_t(Get32(data, f + 24));
            r.x = int32_t(Get32(data, f + 32));
            r.y = int32_t(Get32(data, f + 36));
            r.w = int32_t(Get32(data, f + 40));
            r.h = int32_t(Get32(data, f + 44));
            if (r.image < 0 || uint32_t(r.image) >= imageCount) return error = "frame names a missing image", false;
            m.frames.push_back(r);
        }
        out.motions.push_back(m);
    }
    if (seen != relocated) return error = "relocation table lists a word that is no reference", false;
    return true;
}

}  // namespace pic
