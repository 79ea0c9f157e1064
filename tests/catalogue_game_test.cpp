// The data generator's catalogue against what the game itself asks for: the
// motion files its tables name, the motion ids its code plays, the pictures it
// loads by name, and frame sizes that fit the hit radii of its tables. The
// game's own tables are read here, so a changed row shows up at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "actor/charactor.h"
#include "actor/motion_attr.h"
#include "enemy/bullet_def.h"
#include "enemy/burst_def.h"
#include "enemy/enemy_def.h"
#include "pictures/catalogue.h"
#include "player/bgobj_def.h"
#include "player/character_def.h"
#include "player/effect_def.h"
#include "player/guide.h"
#include "player/item_def.h"
#include "player/planet.h"
#include "player/shot.h"

namespace {

// What the code plays: the motion ids the player code, the guide and the enemy
// behaviours pick (their constants live inside their .cpp files).
const std::set<int> kPlayerMotions = [] {
    std::set<int> s;
    for (int id = 0; id <= 25; ++id) s.insert(id);
    return s;
}();
constexpr int kGuideStand = 2;
constexpr int kGuideAdjust = 26;  // only the Boy adjusts his aim
const std::set<int> kEnemyMotions = {1, 2, 8, 26, 27};  // emerging, normal, dying, action, second action

struct FileRequest {
    int actorKind = kActorNone;
    std::set<int> ids;
};

// A frame size the tables tie to a hit radius.
struct SizeRule {
    std::string file;
    int id;
    int radius;
    std::string row;  // which table row asks, for the failure message
};

struct GameRequests {
    std::map<std::string, FileRequest> files;  // by name under bin/
    std::vector<SizeRule> sizes;
    std::vector<std::string> badPaths;  // table paths outside bin/

    void Add(const char* path, int actorKind, int id, int radius, const std::string& row) {
        const std::string p = path ? path : "";
        if (p.rfind("bin/", 0) != 0) {
            badPaths.push_back(row + ": " + p);
            return;
        }
        const std::string file = p.substr(4);
        FileRequest& r = files[file];
        r.actorKind = actorKind;
        r.ids.insert(id);
        if (radius > 0) sizes.push_back({file, id, radius, row});
    }
};

std::string Row(const char* table, int k) { return std::string(table) + "[" + std::to_string(k) + "]"; }

GameRequests Collect() {
    GameRequests g;
    for (int c = 0; c < kCharacterCount; ++c)
        for (int id : kPlayerMotions)
            g.Add(kCharacterDefs[c].motionFile, kActorPlayer, id, kCharacterDefs[c].hitRadius, Row("kCharacterDefs", c));
    for (int c = 0; c < kCharacterCount; ++c) {
        g.Add(kGuideDefs[c].motionFile, kActorGuide, kGuideStand, 0, Row("kGuideDefs", c));
        if (c == kCharacterBoy) g.Add(kGuideDefs[c].motionFile, kActorGuide, kGuideAdjust, 0, Row("kGuideDefs", c));
    }
    // Row 0 of the shot, burst, bullet and item tables only fills the slot: its
    // motion must exist, its radius is a stand-in.
    for (int k = 0; k < kShotKindCount; ++k)
        g.Add(kShotDefs[k].motionFile, kActorShot, kShotDefs[k].kind, k ? kShotDefs[k].radius : 0, Row("kShotDefs", k));
    for (int k = 0; k < kBurstKindCount; ++k)
        g.Add(BurstDefTable[k].motionFile, kActorBurst, k, k ? BurstDefTable[k].radius : 0, Row("BurstDefTable", k));
    for (int k = 0; k < kBulletKindCount; ++k)
        g.Add(BulletDefTable[k].motionFile, kActorBullet, k, k ? BulletDefTable[k].radius : 0, Row("BulletDefTable", k));
    for (int k = 0; k < kItemKinds; ++k)
        g.Add(kItemDefs[k].file, kActorItem, k, k ? kItemDefs[k].radius : 0, Row("kItemDefs", k));
    for (int k = 0; k < kEffectKinds; ++k)
        g.Add(kEffectDefs[k].file, kActorEffect, kEffectDefs[k].motion, 0, Row("kEffectDefs", k));
    for (int k = 0; k < kBGObjKinds; ++k) g.Add(kBGObjDefs[k].file, kActorBGObj, k, 0, Row("kBGObjDefs", k));
    // Enemy row 0 is what an unknown kind wears, so it is sized like the rest.
    for (int k = 0; k < kEnemyKindCount; ++k)
        for (int id : kEnemyMotions)
            g.Add(EnemyDefTable[k].motionFile, kActorEnemy, id, EnemyDefTable[k].radius, Row("EnemyDefTable", k));
    // A motion that ends hands over to its next one: that id is asked for too.
    for (auto& [file, r] : g.files) {
        std::vector<int> todo(r.ids.begin(), r.ids.end());
        while (!todo.empty()) {
            const MotionAttr& a = MotionAttrOf(r.actorKind, todo.back());
            todo.pop_back();
            if (!a.loop && r.ids.insert(a.next).second) todo.push_back(a.next);
        }
    }
    return g;
}

TEST(CatalogueAgainstGame, HoldsEveryMotionFileAndIdTheTablesAndCodeRequest) {
    const GameRequests g = Collect();
    EXPECT_TRUE(g.badPaths.empty()) << "motion paths outside bin/: " << ::testing::PrintToString(g.badPaths);
    for (auto& [file, r] : g.files) {
        SCOPED_TRACE(file);
        const pic::CatalogueMotionFile* f = pic::FindMotionFile(file);
        if (!f) {
            ADD_FAILURE() << "the game loads a file the generator does not write";
            continue;
        }
        std::set<int> listed;
        for (auto& m : f->motions) listed.insert(m.id);
        for (int id : r.ids) EXPECT_TRUE(listed.count(id)) << "the game plays id " << id << ", the file lacks it";
    }
    // The other way: nothing in the catalogue that no table names.
    for (auto& f : pic::MotionCatalogue()) EXPECT_TRUE(g.files.count(f.file)) << f.file << " is read by nothing";
}

TEST(CatalogueAgainstGame, FrameSizesFitTheTablesHitRadii) {
    // About twice the radius across, square: from 2r to 2.5r.
    auto fits = [](const pic::CatalogueMotion& m, int r) { return m.w == m.h && m.w >= 2 * r && m.w <= 2 * r + r / 2; };
    const GameRequests g = Collect();
    ASSERT_FALSE(g.sizes.empty());
    for (const SizeRule& s : g.sizes) {
        const pic::CatalogueMotion m = pic::CatalogueSize(s.file, s.id);
        EXPECT_TRUE(fits(m, s.radius)) << s.row << " (radius " << s.radius << ") plays " << s.file << " id " << s.id
                                       << ", which is " << m.w << "x" << m.h;
    }
}

// Every "Name.bmp" literal under src/: LoadImage calls, tables of picture
// names and the window icon's path alike.
std::set<std::string> PictureNamesInTheSource() {
    namespace fs = std::filesystem;
    const std::regex literal(R"re("(?:img/)?([A-Za-z0-9_]+\.bmp)")re");
    std::set<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(fs::path(PERMOKA_SOURCE_DIR) / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

TEST(CatalogueAgainstGame, ListsEveryPictureTheGameLoadsByName) {
    std::set<std::string> wanted = PictureNamesInTheSource();
    // The terrain's tiles: if the scan misses this one it is reading nothing.
    ASSERT_TRUE(wanted.count("MapChip.bmp")) << "the source scan found no picture names";
    // The planet's name is built from its index.
    for (int i = 1; i <= kPlanetPictures; ++i) wanted.insert("Planet_" + std::to_string(i) + ".bmp");
    std::set<std::string> listed;
    for (auto& p : pic::PictureCatalogue()) listed.insert(p.file);
    for (auto& name : wanted) EXPECT_TRUE(listed.count(name)) << name << " is loaded but not in the catalogue";
}

}  // namespace
