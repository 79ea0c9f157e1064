/*
 * Builds a data block first, noting the offset of each word that refers to another place in it,
 * then puts a 16-byte header and the table of those offsets in front. The result carries the bytes
 * together with the positions a test needs to overwrite a single word. WriteFixture stores such
 * bytes under FixtureDir for loaders that take a path. Offsets passed to Word and SetWord count
 * from the start of the data block, so they hold whatever the length of the relocation table.
 */
#pragma once
// Hand-made motion files for the actor tests: a well-formed file built from a
// few motions, with the positions of its words so a test can break one.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

struct FixtureFrame {
    int duration = 1;
    int image = 0;
    int x = 0, y = 0, w = 16, h = 16;
};

struct FixtureMotion {
    int id = 0;
    std::vector<FixtureFrame> frames;
};

// The relocation count sits at file offset 12, the table starts at 16 and the data block follows
// it. With seven relocations, block is 16 + 4 * 7 = 44.
struct MotionFile {
    std::vector<uint8_t> bytes;
    size_t block = 0;            // file offset of the data block
    size_t namesArray = 0;       // data-block offsets of the records
    size_t defsArray = 0;
    size_t firstFrame = 0;       // of motion 0
    std::vector<uint32_t> relocations;

    // Assembled byte by byte as little-endian, so host byte order and alignment do not matter.
    // There is no bounds check: four bytes must exist at the offset.
    uint32_t Word(size_t blockOffset) const {
        const uint8_t* p = bytes.data() + block + blockOffset;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    void SetWord(size_t blockOffset, uint32_t value) { PutWord(block + blockOffset, value); }
    // Changes only the bytes; the relocations vector keeps the values as built, so a test can
    // still look up an original entry.
    void SetRelocation(size_t index, uint32_t value) { PutWord(16 + 4 * index, value); }
    void SetRelocationCount(uint32_t value) { PutWord(12, value); }
    void PutWord(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    }
};

// extraRelocations are listed after the real ones (to build broken tables).
inline MotionFile BuildMotionFile(const std::vector<std::string>& images, const std::vector<FixtureMotion>& motions,
                                  const std::vector<uint32_t>& extraRelocations = {}) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> relocs;
    auto put = [&](size_t at, uint32_t v) {
        if (data.size() < at + 4) data.resize(at + 4);
        for (int i = 0; i < 4; ++i) data[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    // Writes a block-relative reference and records where it stands. The order of these calls
    // fixes the table order: entry 0 is offset 4, entry 1 is offset 12.
    auto ref = [&](size_t at, size_t target) {
        put(at, uint32_t(target));
        relocs.push_back(uint32_t(at));
    };
    MotionFile file;
    // Reserves the set header, which is filled in once the positions of both arrays are known.
    data.resize(16);
    file.namesArray = data.size();
    data.resize(data.size() + 4 * images.size());
    std::vector<size_t> names;
    for (const std::string& name : images) {
        names.push_back(data.size());
        data.insert(data.end(), name.begin(), name.end());
        data.push_back(0);
    }
    while (data.size() % 4) data.push_back(0);
    file.defsArray = data.size();
    data.resize(data.size() + 12 * motions.size());
    put(0, uint32_t(images.size()));
    ref(4, file.namesArray);
    put(8, uint32_t(motions.size()));
    ref(12, file.defsArray);
    for (size_t i = 0; i < images.size(); ++i) ref(file.namesArray + 4 * i, names[i]);
    for (size_t m = 0; m < motions.size(); ++m) {
        size_t frames = data.size();
        if (m == 0) file.firstFrame = frames;
        // A frame record takes 48 bytes; the words not written below stay zero.
        data.resize(frames + 48 * motions[m].frames.size());
        for (size_t f = 0; f < motions[m].frames.size(); ++f) {
            const FixtureFrame& fr = motions[m].frames[f];
            size_t at = frames + 48 * f;
            put(at + 8, uint32_t(fr.duration));
            put(at + 24, uint32_t(fr.image));
            put(at + 32, uint32_t(fr.x));
            put(at + 36, uint32_t(fr.y));
            put(at + 40, uint32_t(fr.w));
            put(at + 44, uint32_t(fr.h));
        }
        size_t def = file.defsArray + 12 * m;
        put(def, uint32_t(motions[m].id));
        put(def + 4, uint32_t(motions[m].frames.size()));
        ref(def + 8, frames);
    }
    relocs.insert(relocs.end(), extraRelocations.begin(), extraRelocations.end());
    file.bytes.resize(16 + 4 * relocs.size());
    file.block = file.bytes.size();
    file.relocations = relocs;
    file.SetRelocationCount(uint32_t(relocs.size()));
    for (size_t i = 0; i < relocs.size(); ++i) file.SetRelocation(i, relocs[i]);
    file.bytes.insert(file.bytes.end(), data.begin(), data.end());
    return file;
}

// One temporary directory per test process, removed when the process ends.
inline const std::filesystem::path& FixtureDir() {
    struct Dir {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("permoka_actor_tests_" + std::to_string(getpid()));
        ~Dir() {
            // The error_code overload keeps a failed cleanup from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static Dir dir;
    return dir.path;
}

inline std::string WriteFixture(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path& dir = FixtureDir();
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    // Opening with "wb" truncates, so a name can be reused, and an empty vector still leaves an
    // empty file.
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    return path;
}
