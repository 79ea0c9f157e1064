/*
 * Turns the bytes of a motion-data file into a MotionSet, checking offsets and counts before
 * relying on them. LoadMotionSet reads the whole file and hands it to ParseMotionSet, which marks
 * the relocation table in a BlockReader and only then follows references from the set header to
 * names, motions and frames. Frames collect in one flat list, and each motion's pointer into it is
 * set last, once the list can no longer move.
 */
#include "actor/motion_set.h"

#include <sys/stat.h>

#include <cstdio>
#include <unordered_map>

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kSetHeaderSize = 16;
constexpr size_t kDefSize = 12;
constexpr size_t kFrameSize = 48;

// Walks the data block of one file. Every reference it follows must be a word
// the relocation table lists, and must land inside the block; at the end every
// listed word must have been such a reference.
class BlockReader {
public:
    BlockReader(const uint8_t* block, size_t size) : data(block), size(size), relocated(size, 0), used(size, 0) {}

    bool MarkRelocation(uint32_t offset) {
        // Distinct offsets are required because AllRelocationsUsed compares plain counts.
        if (size_t(offset) + 4 > size || relocated[offset]) return false;
        relocated[offset] = 1;
        ++relocations;
        return true;
    }

    bool Int(size_t at, int32_t& value) const {
        if (at + 4 > size) return false;
        // Building the value byte by byte reads little-endian data on any host and needs no
        // alignment.
        uint32_t v = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                     uint32_t(data[at + 3]) << 24;
        value = static_cast<int32_t>(v);
        return true;
    }

    // A reference to an array of count records of recordSize bytes.
    bool Ref(size_t at, size_t count, size_t recordSize, size_t& target) {
        int32_t value = 0;
        if (!Int(at, value) || !relocated[at]) return false;
        target = static_cast<uint32_t>(value);
        // The target must lie inside the block even when count is 0, so an empty array still needs
        // a valid reference.
        if (target >= size || target + count * recordSize > size) return false;
        // A word followed twice counts once, otherwise references could match relocations while
        // some listed word was never used.
        if (!used[at]) {
            used[at] = 1;
            ++references;
        }
        return true;
    }

    // Ref vouches only for the first byte of a name, so the search for the terminator stops at the
    // block's end.
    bool Name(size_t at, std::string& name) const {
        for (size_t end = at; end < size; ++end) {
            if (data[end] == 0) {
                name.assign(reinterpret_cast<const char*>(data + at), end - at);
                return true;
            }
        }
        return false;
    }

    // Ref counts only listed words, each once, so equal totals mean that every listed word was
    // used.
    bool AllRelocationsUsed() const { return references == relocations; }

private:
    const uint8_t* data;
    size_t size;
    std::vector<uint8_t> relocated;
    std::vector<uint8_t> used;
    size_t relocations = 0;
    size_t references = 0;
};

uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

std::unique_ptr<MotionSet> ParseMotionSet(const uint8_t* bytes, size_t size, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return nullptr;
    };
    if (!bytes || size < kHeaderSize) return fail("shorter than the header");
    size_t relocationCount = Word(bytes + 12);
    size_t tableEnd = kHeaderSize + relocationCount * 4;
    // The first test also covers a count whose product with 4 would wrap a 32-bit size_t. With 3
    // entries in a 100-byte file the table ends at 28 and leaves a 72-byte block.
    if (relocationCount > size / 4 || tableEnd > size) return fail("relocation table runs past the end");
    const uint8_t* block = bytes + tableEnd;
    size_t blockSize = size - tableEnd;
    if (blockSize < kSetHeaderSize) return fail("no room for the set header");

    // All entries must be marked before the first Ref, which refuses an unmarked word.
    BlockReader reader(block, blockSize);
    for (size_t i = 0; i < relocationCount; ++i)
        if (!reader.MarkRelocation(Word(bytes + kHeaderSize + 4 * i)))
            return fail("relocation entry outside the data block or listed twice");

    int32_t imageCount = 0, motionCount = 0;
    size_t namesAt = 0, defsAt = 0;
    // An image count of 0 passes here but fails later, since every motion has a frame and each
    // frame must name a listed image.
    if (!reader.Int(0, imageCount) || !reader.Int(8, motionCount) || imageCount < 0 || motionCount < 1)
        return fail("bad counts in the set header");
    if (!reader.Ref(4, size_t(imageCount), 4, namesAt) || !reader.Ref(12, size_t(motionCount), kDefSize, defsAt))
        return fail("bad set header (unrelocated reference?)");

    auto set = std::make_unique<MotionSet>();
    // Ref has already shown that the arrays fit the block, so the counts that size these
    // allocations are bounded by the file's size.
    set->imageNames.resize(size_t(imageCount));
    for (int32_t i = 0; i < imageCount; ++i) {
        size_t nameAt = 0;
        if (!reader.Ref(namesAt + 4 * size_t(i), 1, 1, nameAt) || !reader.Name(nameAt, set->imageNames[i]))
            return fail("bad image name (unrelocated or not terminated)");
    }

    // Motions may share one frame array: those starting at the same record
    // share the decoded frames too. Overlapping arrays that start elsewhere
    // are decoded again, but never into more frames than the block could
    // hold side by side, so a small file cannot demand gigabytes.
    struct Decoded {
        int firstFrame;
        int count;
    };
    // Keyed by the frame array's offset in the block.
    std::unordered_map<size_t, Decoded> decoded;
    const size_t frameLimit = blockSize / kFrameSize;
    set->defs.resize(size_t(motionCount));
    for (int32_t m = 0; m < motionCount; ++m) {
        size_t defAt = defsAt + kDefSize * size_t(m);
        MotionDef& def = set->defs[m];
        int32_t frameCount = 0;
        size_t framesAt = 0;
        if (!reader.Int(defAt, def.id) || !reader.Int(defAt + 4, frameCount) || frameCount < 1)
            return fail("a motion without frames");
        if (!reader.Ref(defAt + 8, size_t(frameCount), kFrameSize, framesAt))
            return fail("frame array outside the data block (unrelocated reference?)");
        def.frameCount = frameCount;
        auto seen = decoded.find(framesAt);
        // A motion of 3 frames starting where an earlier one of 5 did reuses its first three. If
        // the longer one comes second, it is decoded afresh and replaces the map entry.
        if (seen != decoded.end() && seen->second.count >= frameCount) {
            def.firstFrame = seen->second.firstFrame;
            continue;
        }
        if (set->frames.size() + size_t(frameCount) > frameLimit) return fail("more frames than the block holds");
        def.firstFrame = set->FrameCount();
        decoded[framesAt] = Decoded{def.firstFrame, frameCount};
        for (int32_t f = 0; f < frameCount; ++f) {
            size_t at = framesAt + kFrameSize * size_t(f);
            MotionFrame frame;
            // The results of these reads can be ignored because Ref has checked the whole frame
            // array against the block.
            reader.Int(at + 8, frame.duration);
            if (frame.duration < 1) frame.duration = 1;  // below 1 shows for one tick
            reader.Int(at + 24, frame.image);
            reader.Int(at + 32, frame.srcX);
            reader.Int(at + 36, frame.srcY);
            reader.Int(at + 40, frame.width);
            reader.Int(at + 44, frame.height);
            if (frame.image < 0 || frame.image >= imageCount) return fail("frame names a missing image");
            set->frames.push_back(frame);
        }
    }
    if (!reader.AllRelocationsUsed()) return fail("relocation table lists a word that is no reference");
    // The frame list is complete, so pointers into it stay put from here on.
    for (MotionDef& def : set->defs) def.frames = set->frames.data() + def.firstFrame;
    return set;
}

std::unique_ptr<MotionSet> LoadMotionSet(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;  // a FIFO would hang the open
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error, so ferror must tell them apart before the
    // bytes are parsed.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || bytes.empty()) return nullptr;
    return ParseMotionSet(bytes.data(), bytes.size(), nullptr);
}
