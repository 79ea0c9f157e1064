// The picture half of the data generator: the catalogue against the game's own
// tables, every generated file against the formats the game reads, an
// independent read-back of a motion file, and byte-identical regeneration.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "pictures/bmp.h"
#include "pictures/catalogue.h"
#include "pictures/generate.h"
#include "pictures/motion_file.h"
#include "pictures/pictures.h"

namespace {

using pic::DataFiles;

// ---- what the game requests, as its tables give it ----

struct Requested {
    std::string file;
    std::set<int> ids;
    int radius;  // 0: no size rule
};

// Both ends are included, so Span(0, 25) holds 26 ids; if a is greater than b the set is empty.
std::set<int> Span(int a, int b) {
    std::set<int> s;
    for (int i = a; i <= b; ++i) s.insert(i);
    return s;
}

// Enemy definition table: motion file and hit radius of kinds 0..48.
const std::vector<std::pair<std::string, int>> kEnemyRows = {
    {"Enemy.bin", 16},        {"En_SpinnerN.bin", 16},  {"En_PodN.bin", 64},       {"En_EscaperN.bin", 16},
    {"En_HachiN.bin", 16},    {"En_HachiN.bin", 16},    {"En_RocketN.bin", 16},    {"En_RocketV.bin", 16},
    {"En_FreqN.bin", 16},     {"En_FreqV.bin", 16},     {"En_HoverN.bin", 16},     {"En_CarN.bin", 16},
    {"En_FallN.bin", 16},     {"En_MeteoN.bin", 16},    {"En_MeteoFN.bin", 16},    {"En_VertDN.bin", 16},
    {"En_VertUN.bin", 16},    {"En_FlowerN.bin", 16},   {"En_MushN.bin", 16},      {"En_WindN.bin", 16},
    {"En_CottonN.bin", 16},   {"En_BombBirdN.bin", 48}, {"En_PotN.bin", 48},       {"En_Ammo.bin", 16},
    {"En_CrabN.bin", 16},     {"En_Hitode.bin", 16},    {"En_Fuji.bin", 16},       {"En_Fish.bin", 16},
    {"En_Mine.bin", 48},      {"En_Volcano.bin", 16},   {"En_Phenix.bin", 16},     {"En_Frame.bin", 16},
    {"En_FireMan.bin", 16},   {"En_Frog.bin", 16},      {"En_FireBomb.bin", 32},   {"En_SurpriChu.bin", 16},
    {"En_EscapeChu.bin", 16}, {"En_JumpChu.bin", 16},   {"En_RollChuM.bin", 16},   {"En_ScytheChu.bin", 16},
    {"En_RollChuL.bin", 32},  {"En_RollChuS.bin", 16},  {"En_Penguin.bin", 16},    {"En_Yeti.bin", 16},
    {"En_SnowBall.bin", 16},  {"En_IceTetran.bin", 16}, {"En_IceEdge.bin", 16},    {"En_Windy.bin", 32},
    {"En_Snow.bin", 10},
};

// Effect kinds 0..46: the motion each plays.
std::set<int> EffectMotions() {
    // The index is the effect kind and the value its motion id. Kinds 1 and 2 share motion 1 and
    // no kind plays 7, so the 47 entries reduce to 46 distinct ids in the returned set.
    const int motion[47] = {99, 1, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                            24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46};
    return std::set<int>(std::begin(motion), std::end(motion));
}

// Builds 60 entries: 11 listed by hand and one for each of the 49 enemy rows. En_HachiN.bin serves
// two rows and so appears twice, which only repeats the same lookups.
std::vector<Requested> Requests() {
    std::vector<Requested> r = {
        {"Boy.bin", Span(0, 25), 24},   {"Girl.bin", Span(0, 25), 24}, {"Space.bin", Span(0, 25), 18},
        {"Gid_Boy.bin", {2, 26}, 0},    {"Gid_Girl.bin", {2}, 0},      {"Effect.bin", EffectMotions(), 0},
        {"BGObj.bin", Span(0, 27), 0},  {"Bullet.bin", {0, 1}, 0},     {"Shot.bin", Span(0, 6), 0},
        {"Burst.bin", Span(0, 5), 0},   {"Item.bin", Span(0, 9), 0},
    };
    for (auto& [file, radius] : kEnemyRows) r.push_back({file, {1, 2, 8, 26, 27}, radius});
    return r;
}

// Hit radius per motion id where the frame size must follow it.
const std::map<std::string, std::map<int, int>> kRadiusById = {
    {"Shot.bin", {{1, 16}, {2, 24}, {3, 20}, {4, 20}, {5, 20}, {6, 24}}},
    {"Burst.bin", {{1, 50}, {2, 60}, {4, 20}, {5, 100}}},
    {"Item.bin", {{1, 32}, {2, 32}, {3, 32}, {4, 32}, {5, 32}, {6, 32}, {7, 32}, {8, 32}, {9, 32}}},
    {"Bullet.bin", {{1, 10}}},
};

const std::vector<std::string> kPicturesByName = {
    "MapChip.bmp",       "Train.bmp",           "Planet_1.bmp",        "Planet_2.bmp",         "Planet_3.bmp",
    "Planet_4.bmp",      "Planet_5.bmp",        "Planet_6.bmp",        "Life_Boy.bmp",         "Life_Girl.bmp",
    "Life_Space.bmp",    "Rest_BG.bmp",         "Rest_Train.bmp",      "Title_BG.bmp",         "Title_BG_Dark.bmp",
    "Title_Logo.bmp",    "Title_Boy.bmp",       "Title_Girl.bmp",      "Title_Space.bmp",      "Title_Boy_Plate.bmp",
    "Title_Girl_Plate.bmp", "Title_Space_Plate.bmp", "Icon.bmp",     "Charge.bmp",
};

// Ids are checked one way, so a catalogue file may hold more than the game requests. Files are
// pinned exactly: Requests() names 59 distinct ones, and once each has been found, a catalogue
// size of 59 leaves no room for another.
TEST(AssetsCatalogue, HoldsEveryMotionIdTheGameRequests) {
    for (const Requested& q : Requests()) {
        SCOPED_TRACE(q.file);
        const pic::CatalogueMotionFile* f = pic::FindMotionFile(q.file);
        // Fatal, because the loops below read through the pointer.
        ASSERT_NE(f, nullptr);
        std::set<int> ids;
        for (auto& m : f->motions) EXPECT_TRUE(ids.insert(m.id).second) << "id listed twice: " << m.id;
        for (int id : q.ids) EXPECT_TRUE(ids.count(id)) << "missing id " << id;
    }
    // Nothing else: 48 distinct enemy files, the placeholder and the 11 others.
    EXPECT_EQ(pic::MotionCatalogue().size(), 59u);
}

// The size limits use integer division: radius 16 accepts 32 to 40 pixels and radius 10 accepts 20
// to 25. Frames must also be square.
TEST(AssetsCatalogue, FrameSizesFollowTheHitRadius) {
    // About twice the radius across: from 2r to 2.5r.
    auto fits = [](int size, int r) { return size >= 2 * r && size <= 2 * r + r / 2; };
    for (const Requested& q : Requests()) {
        // With radius 0 the check would accept nothing but a size of 0, so files without a size
        // rule are left out.
        if (!q.radius) continue;
        for (int id : q.ids) {
            pic::CatalogueMotion m = pic::CatalogueSize(q.file, id);
            EXPECT_TRUE(fits(m.w, q.radius) && m.w == m.h) << q.file << " id " << id << " is " << m.w << "x" << m.h;
        }
    }
    // These files mix objects of different radii, so each id is checked against its own value. Ids
    // absent from the map, such as 0 in Shot.bin, get no size check here.
    for (auto& [file, radii] : kRadiusById)
        for (auto& [id, r] : radii) {
            pic::CatalogueMotion m = pic::CatalogueSize(file, id);
            EXPECT_TRUE(fits(m.w, r) && m.w == m.h) << file << " id " << id << " is " << m.w << "x" << m.h;
        }
}

TEST(AssetsCatalogue, ListsThePicturesLoadedByName) {
    std::set<std::string> listed;
    for (auto& p : pic::PictureCatalogue()) listed.insert(p.file);
    for (auto& name : kPicturesByName) EXPECT_TRUE(listed.count(name)) << name;
}

// ---- the generated files ----

class AssetsGenerated : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the costly generation is shared by its tests. The outcome
    // is stored rather than asserted, and SetUp reports it for each test.
    static void SetUpTestSuite() {
        files_ = new DataFiles;
        std::string error;
        ok_ = pic::GenerateAll(*files_, error);
        error_ = error;
    }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so no test works on a half-filled
    // file map.
    void SetUp() override { ASSERT_TRUE(ok_) << error_; }

    // Finds a generated picture by its bare name and decodes it. A missing file and an undecodable
    // one both give false, and the decoder's message is dropped, so callers print the picture's
    // name themselves. The end() test must come first, as it guards the use of the iterator.
    static bool Picture(const std::string& name, pic::Canvas& c, std::vector<pic::Rgb>* pal = nullptr) {
        auto it = files_->find("img/" + name);
        std::string error;
        return it != files_->end() && pic::DecodeBmp(it->second, c, pal, error);
    }

    // Static because GoogleTest builds a new fixture object for each test, while these must
    // outlive them all. Tests should only read the map, since a change would be seen by the tests
    // that run later.
    static DataFiles* files_;
    static bool ok_;
    static std::string error_;
};
DataFiles* AssetsGenerated::files_ = nullptr;
bool AssetsGenerated::ok_ = false;
std::string AssetsGenerated::error_;

TEST_F(AssetsGenerated, EveryPictureIsAnEightBitBmpKeyedOnEntryZero) {
    int pictures = 0;
    for (auto& [name, bytes] : *files_) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (name.rfind("img/", 0) != 0) continue;
        SCOPED_TRACE(name);
        ++pictures;
        // 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes make 1078.
        // Being fatal, it also keeps the fixed offsets below inside the buffer.
        ASSERT_GE(bytes.size(), 1078u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(bytes[28], 8);  // bits per pixel, where the colour-key reader looks
        pic::Canvas c;
        std::vector<pic::Rgb> pal;
        std::string error;
        ASSERT_TRUE(pic::DecodeBmp(bytes, c, &pal, error)) << error;
        EXPECT_EQ(pal[0].r, 255);
        EXPECT_EQ(pal[0].g, 0);
        EXPECT_EQ(pal[0].b, 255);
        // The key colour is used for nothing else.
        for (size_t i = 1; i < pal.size(); ++i)
            EXPECT_FALSE(pal[i].r == 255 && pal[i].g == 0 && pal[i].b == 255) << "entry " << i;
        bool visible = false;
        // Canvas pixels are palette indices, so one index other than the key is enough to show
        // that something is drawn.
        for (uint8_t v : c.p) visible |= v != pic::kKey;
        EXPECT_TRUE(visible);
    }
    EXPECT_GE(pictures, 60);
    // The loop above sees only files that exist; this one starts from the catalogue, so a picture
    // that was not generated fails too.
    for (auto& p : pic::PictureCatalogue()) {
        pic::Canvas c;
        ASSERT_TRUE(Picture(p.file, c)) << p.file;
        EXPECT_EQ(c.w, p.w) << p.file;
        EXPECT_EQ(c.h, p.h) << p.file;
    }
}

TEST_F(AssetsGenerated, EveryMotionFileMatchesTheCatalogueAndCutsInsideItsPictures) {
    for (auto& entry : pic::MotionCatalogue()) {
        SCOPED_TRACE(entry.file);
        auto it = files_->find("bin/" + entry.file);
        ASSERT_NE(it, files_->end());
        pic::MotionSetData set;
        std::string error;
        ASSERT_TRUE(pic::DecodeMotionSet(it->second, set, error)) << error;
        // Decoded once per motion file and kept in the order of its image list, because each frame
        // refers to its picture by index.
        std::vector<pic::Canvas> images(set.images.size());
        for (size_t i = 0; i < set.images.size(); ++i) ASSERT_TRUE(Picture(set.images[i], images[i])) << set.images[i];
        std::set<int> ids;
        for (auto& m : set.motions) {
            SCOPED_TRACE("id " + std::to_string(m.id));
            EXPECT_TRUE(ids.insert(m.id).second);
            pic::CatalogueMotion want = pic::CatalogueSize(entry.file, m.id);
            // Identical pictures share a rectangle, so a repeated rectangle is a frame that does not move.
            for (size_t k = 1; k < m.frames.size(); ++k) {
                // Only neighbouring frames are compared, so a sequence A, B, A passes while A, A
                // fails. The step from the last frame back to the first is not compared.
                const pic::FrameRect &a = m.frames[k - 1], &b = m.frames[k];
                EXPECT_FALSE(a.image == b.image && a.x == b.x && a.y == b.y) << "frames " << k - 1 << " and " << k << " are the same";
            }
            for (auto& f : m.frames) {
                EXPECT_GE(f.duration, 1);
                const pic::Canvas& img = images[size_t(f.image)];
                // Fatal because the pixel scan below reads the whole rectangle. Touching the edge
                // is allowed: x 96 with width 32 fits a picture 128 wide.
                ASSERT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= img.w && f.y + f.h <= img.h)
                    << f.x << "," << f.y << " " << f.w << "x" << f.h << " in " << img.w << "x" << img.h;
                // A catalogue width of 0 means no fixed size, so those frames need only lie inside
                // their picture.
                if (want.w) {
                    EXPECT_EQ(f.w, want.w);
                    EXPECT_EQ(f.h, want.h);
                }
                bool visible = false;
                // Both loop conditions test the flag, so the scan ends at the first drawn pixel.
                for (int y = f.y; y < f.y + f.h && !visible; ++y)
                    for (int x = f.x; x < f.x + f.w && !visible; ++x) visible = img.Get(x, y) != pic::kKey;
                EXPECT_TRUE(visible) << "an empty frame";
            }
        }
        // Comparing whole sets catches an id missing from the file as well as one the catalogue
        // does not list.
        std::set<int> listed;
        for (auto& m : entry.motions) listed.insert(m.id);
        EXPECT_EQ(ids, listed);
    }
}

TEST_F(AssetsGenerated, StandWalkAndRunHaveEqualLengthsForKeepFrameSwitching) {
    for (const char* file : {"Boy.bin", "Girl.bin", "Space.bin"}) {
        pic::MotionSetData set;
        std::string error;
        ASSERT_TRUE(pic::DecodeMotionSet(files_->at(std::string("bin/") + file), set, error)) << error;
        std::map<int, size_t> len;
        // Counts frames, not their durations: a frame index kept across a switch between motions
        // 2, 3 and 4 stays valid only if the counts agree.
        for (auto& m : set.motions) len[m.id] = m.frames.size();
        EXPECT_EQ(len[2], len[3]) << file;
        EXPECT_EQ(len[3], len[4]) << file;
    }
}

// The miss opens with a white flash, and the looping motion must not come round
// to it again while the player falls: a miss lasts 150 frames.
TEST_F(AssetsGenerated, TheMissFlashesOnceAtTheHit) {
    for (const char* stem : {"Boy", "Girl", "Space"}) {
        SCOPED_TRACE(stem);
        pic::MotionSetData set;
        std::string error;
        ASSERT_TRUE(pic::DecodeMotionSet(files_->at(std::string("bin/") + stem + ".bin"), set, error)) << error;
        pic::Canvas img;
        ASSERT_TRUE(Picture(std::string(stem) + ".bmp", img));
        // Judges only drawn pixels, so the transparent border does not dilute the result. More
        // than three quarters must be white: of 400 drawn pixels, 301 pass and 300 do not. A frame
        // with nothing drawn is not white.
        auto white = [&](const pic::FrameRect& f) {
            int seen = 0, lit = 0;
            for (int y = f.y; y < f.y + f.h; ++y)
                for (int x = f.x; x < f.x + f.w; ++x)
                    if (img.Get(x, y) != pic::kKey) ++seen, lit += img.Get(x, y) == pic::kWhite;
            return lit * 4 > seen * 3;
        };
        for (auto& m : set.motions) {
            if (m.id != 8) continue;
            ASSERT_FALSE(m.frames.empty());
            EXPECT_TRUE(white(m.frames[0])) << "the hit does not flash";
            int total = 0, flashesAfterTheHit = 0;
            for (size_t k = 0; k < m.frames.size(); ++k) {
                // The frame's own duration is added before the test, so total is the time at which
                // it ends. A white frame ending at 20 still belongs to the hit; one ending at 21
                // counts as a late flash.
                total += m.frames[k].duration;
                if (total > 20 && white(m.frames[k])) ++flashesAfterTheHit;
            }
            // One pass must last the whole miss, otherwise the loop would return to the white
            // first frame.
            EXPECT_GE(total, 150);
            EXPECT_EQ(flashesAfterTheHit, 0) << "the flash comes back during the fall";
        }
    }
}

TEST_F(AssetsGenerated, TrainPictureHoldsTheRectanglesTheTrainCuts) {
    pic::Canvas train;
    ASSERT_TRUE(Picture("Train.bmp", train));
    // Each row is x, y, width, height. The furthest edges are 192 + 48, so the picture must be at
    // least 240 pixels in both directions.
    const int rects[6][4] = {{0, 128, 128, 32}, {0, 160, 128, 32}, {0, 192, 48, 48},
                             {64, 192, 48, 48}, {128, 192, 48, 48}, {192, 192, 48, 48}};
    std::vector<std::vector<uint8_t>> wheels;
    for (auto& r : rects) {
        ASSERT_LE(r[0] + r[2], train.w);
        ASSERT_LE(r[1] + r[3], train.h);
        // Width 48 tells the four wheels from the two 128-wide strips, for which only the bounds
        // are checked.
        if (r[2] != 48) continue;
        std::vector<uint8_t> px;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) px.push_back(train.Get(r[0] + x, r[1] + y));
        wheels.push_back(px);
    }
    // The four wheel frames differ, so the wheels visibly turn.
    for (size_t i = 0; i < wheels.size(); ++i)
        for (size_t j = i + 1; j < wheels.size(); ++j) EXPECT_NE(wheels[i], wheels[j]) << i << " " << j;
}

// ---- an independent read-back of the relocation format ----

uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian. Each byte is widened to unsigned before shifting, since a byte of 128 or more
    // shifted by 24 would not fit a signed int. Nothing is bounds-checked: the caller must know
    // that four bytes exist at the offset.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Walks the structure by hand, collects every reference word it uses and checks
// that the relocation table lists exactly those, and that nothing follows the
// last string of the data block.
void CheckRelocation(const std::vector<uint8_t>& file) {
    // The fatal checks return from this function only, not from the calling test, and they require
    // it to return void.
    ASSERT_GE(file.size(), 16u);
    const uint32_t n = Word(file, 12);
    // The data block starts after the 16-byte header and n table entries of 4 bytes, so with n = 6
    // it starts at byte 40. Offsets inside the block, including the table's entries, count from
    // here.
    const size_t base = 16 + 4 * size_t(n);
    ASSERT_LE(base, file.size());
    const size_t size = file.size() - base;
    auto at = [&](size_t off) { return Word(file, base + off); };
    std::set<uint32_t> table;
    // The set drops repeats, so a size below n reveals a duplicate entry.
    for (uint32_t i = 0; i < n; ++i) table.insert(Word(file, 16 + 4 * size_t(i)));
    EXPECT_EQ(table.size(), n) << "an entry listed twice";
    // The block's first four words are image count, name array, motion count and definition array.
    // The second and fourth are references, at offsets 4 and 12; the counts must stay out of the
    // table.
    std::set<uint32_t> refs = {4, 12};
    size_t end = 16;
    const uint32_t images = at(0), names = at(4), motions = at(8), defs = at(12);
    for (uint32_t i = 0; i < images; ++i) {
        // The name array holds references itself, so each slot needs an entry of its own besides
        // the one for the array.
        refs.insert(uint32_t(names + 4 * i));
        size_t s = at(names + 4 * i);
        ASSERT_LT(s, size);
        while (file[base + s]) ++s;
        // s is at the terminating zero; this rounds the byte after it up to a multiple of 4. A
        // terminator at 45 or 47 gives 48, one at 48 gives 52.
        end = std::max(end, (s + 4) & ~size_t(3));
    }
    for (uint32_t i = 0; i < motions; ++i) {
        // A definition is 12 bytes: id, frame count and a reference to the frames, which take 48
        // bytes each.
        size_t d = defs + 12 * i;
        refs.insert(uint32_t(d + 8));
        ASSERT_GE(at(d + 4), 1u);
        end = std::max(end, size_t(at(d + 8)) + 48 * at(d + 4));
    }
    // Equality works both ways: a reference left out of the table fails, and so does a plain value
    // listed as one.
    EXPECT_EQ(table, refs);
    for (uint32_t r : refs) EXPECT_LT(at(r), size) << "reference at " << r << " points outside";
    // end is the highest byte reached by any string or frame array, whatever order they were
    // written in.
    EXPECT_EQ(end, size) << "bytes after the data block";
}

TEST_F(AssetsGenerated, WrittenMotionFilesListEveryReferenceInTheRelocationTable) {
    for (const char* f : {"bin/Boy.bin", "bin/Effect.bin", "bin/BGObj.bin", "bin/En_Snow.bin"}) {
        SCOPED_TRACE(f);
        CheckRelocation(files_->at(f));
    }
}

TEST(AssetsMotionFile, LaysOutTheRecordsAtTheirOffsets) {
    pic::MotionSetData set;
    set.images = {"A.bmp", "Longer.bmp"};
    // A frame is written as image, x, y, width, height, duration. The second frame of motion 26
    // has six distinct values, so two swapped fields would show up below.
    set.motions = {{7, {{1, 2, 3, 4, 5, 6}}}, {26, {{0, 10, 20, 30, 40, 0}, {1, 11, 21, 31, 41, 9}}}};
    std::vector<uint8_t> b = pic::EncodeMotionSet(set);
    CheckRelocation(b);
    const uint32_t n = Word(b, 12);
    EXPECT_EQ(n, 2u + 2u + 2u);  // set header, two names, two motions
    const size_t base = 16 + 4 * size_t(n);
    auto at = [&](size_t off) { return Word(b, base + off); };
    EXPECT_EQ(at(0), 2u);
    EXPECT_EQ(at(8), 2u);
    // Skips the 12-byte definition of motion 7, so the offsets are tested on a record that is not
    // the first.
    const size_t def1 = at(12) + 12;
    EXPECT_EQ(at(def1), 26u);
    EXPECT_EQ(at(def1 + 4), 2u);
    const size_t frame = at(def1 + 8) + 48;  // the second frame of motion 26
    EXPECT_EQ(at(frame + 8), 9u);    // duration
    EXPECT_EQ(at(frame + 24), 1u);   // image
    EXPECT_EQ(at(frame + 32), 11u);  // srcX
    EXPECT_EQ(at(frame + 36), 21u);  // srcY
    EXPECT_EQ(at(frame + 40), 31u);  // width
    EXPECT_EQ(at(frame + 44), 41u);  // height
    // Follows two references: at(4) gives the name array, and its second slot gives the string,
    // which is read up to its terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[base + at(at(4) + 4)])), "Longer.bmp");

    // The round trip comes on top of the fixed offsets, because a writer and reader sharing the
    // same wrong layout would pass it alone.
    pic::MotionSetData back;
    std::string error;
    ASSERT_TRUE(pic::DecodeMotionSet(b, back, error)) << error;
    EXPECT_EQ(back.images, set.images);
    ASSERT_EQ(back.motions.size(), 2u);
    EXPECT_EQ(back.motions[1].frames[1].h, 41);
}

TEST(AssetsMotionFile, ReaderRejectsABrokenRelocationTable) {
    pic::MotionSetData set;
    set.images = {"A.bmp"};
    set.motions = {{2, {{0, 0, 0, 8, 8, 1}}}};
    const std::vector<uint8_t> good = pic::EncodeMotionSet(set);
    pic::MotionSetData out;
    std::string error;
    ASSERT_TRUE(pic::DecodeMotionSet(good, out, error)) << error;
    // Point the last relocation entry at the frame's duration, a plain value.
    std::vector<uint8_t> wrong = good;
    const uint32_t n = Word(wrong, 12);
    // One image and one motion give n = 4, so the last entry is at byte 28. Overwriting it keeps
    // the count right and the target inside the block; only the kind of word it points at is
    // wrong.
    const size_t last = 16 + 4 * size_t(n - 1);
    // Inside the block, 16 bytes of header and one 4-byte name slot precede the definition, whose
    // frame reference is 8 bytes in. The duration is then 8 bytes into the frame.
    const uint32_t frames = Word(wrong, 16 + 4 * size_t(n) + 16 + 4 + 8);
    uint32_t plain = frames + 8;
    for (int i = 0; i < 4; ++i) wrong[last + i] = uint8_t(plain >> (8 * i));
    EXPECT_FALSE(pic::DecodeMotionSet(wrong, out, error));
    // A table running past the end of the file.
    std::vector<uint8_t> shortTable = good;
    // Changes the low byte of the entry count from 4 to 255, so the table would need 1036 bytes
    // with the header, far more than this one-frame file has.
    shortTable[12] = 0xff;
    EXPECT_FALSE(pic::DecodeMotionSet(shortTable, out, error));
}

// ---- determinism, and the build's own data directory ----

DataFiles ReadDir(const std::string& dir) {
    DataFiles f;
    std::string error;
    // Not fatal, because a function that returns a value cannot use ASSERT; on failure the caller
    // gets whatever was read.
    EXPECT_TRUE(pic::ReadDataDir(dir, f, error)) << error;
    return f;
}

TEST(AssetsDeterminism, TwoRunsWriteByteIdenticalFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directories.
    const fs::path root = fs::temp_directory_path() / ("permoka_pictures_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(WritePictures((root / "a").string(), error)) << error;
    ASSERT_TRUE(WritePictures((root / "b").string(), error)) << error;
    DataFiles a = ReadDir((root / "a").string()), b = ReadDir((root / "b").string());
    // Both trees are in memory by now, so the directories go before the comparisons, which may
    // leave the test early.
    fs::remove_all(root);
    // Two empty results would count as identical, so at least one file is required.
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    // With equal sizes, finding each name of a in b means the names match both ways. The count
    // test comes first because b[name] would insert a missing entry.
    for (auto& [name, bytes] : a) EXPECT_TRUE(b.count(name) && b[name] == bytes) << name;
}

TEST(AssetsBuildData, TheBuildsDataDirectoryHoldsEveryCatalogueFile) {
    // The directory comes from a macro that the build must define. Only the presence of the files
    // is checked here, not their contents, and extra files are accepted.
    DataFiles built = ReadDir(PERMOKA_DATA_DIR);
    for (auto& f : pic::MotionCatalogue()) EXPECT_TRUE(built.count("bin/" + f.file)) << f.file;
    for (auto& p : pic::PictureCatalogue()) EXPECT_TRUE(built.count("img/" + p.file)) << p.file;
}

}  // namespace
