// Review sheet: mock battle scenes of every world, then every motion of every
// motion file frame by frame, read back through the file formats as the game
// reads them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pictures/bmp.h"
#include "pictures/generate.h"
#include "pictures/motion_file.h"
#include "pictures/pictures.h"
#include "pictures/png.h"
#include "pictures/text.h"

namespace pic {

namespace {

// Three scene panels fit across: the third starts at 20 + 2 * 810 = 1640 and ends at 2440.
constexpr int kSheetW = 2460;
// Sheet-only palette entries, above the game's.
constexpr uint8_t kSheetBg = 200, kCheckA = 201, kCheckB = 202, kBand = 203, kSceneBase = 210;

// Both maps are keyed without the img/ or bin/ prefix, so an image name stored in a motion set can
// be looked up in images directly.
struct Loaded {
    std::map<std::string, Canvas> images;
    std::map<std::string, MotionSetData> sets;
};

// Stops at the first file that fails to decode and puts its name before the decoder's message.
// Both prefixes are four characters long, which is why substr(4) serves both. Names with another
// prefix are ignored.
bool Load(const DataFiles& files, Loaded& l, std::string& error) {
    for (auto& [name, bytes] : files) {
        if (name.rfind("img/", 0) == 0) {
            Canvas c;
            if (!DecodeBmp(bytes, c, nullptr, error)) return error = name + ": " + error, false;
            l.images[name.substr(4)] = c;
        } else if (name.rfind("bin/", 0) == 0) {
            MotionSetData s;
            if (!DecodeMotionSet(bytes, s, error)) return error = name + ": " + error, false;
            l.sets[name.substr(4)] = s;
        }
    }
    return true;
}

// Finds a motion's frame and the image it is cut from. The returned rectangle and *img point into
// l, so l must stay unchanged while they are used. On a null return *img is left as it was.
const FrameRect* FindFrame(const Loaded& l, const std::string& file, int id, int frame, const Canvas** img) {
    auto it = l.sets.find(file);
    if (it == l.sets.end()) return nullptr;
    for (auto& m : it->second.motions)
        if (m.id == id) {
            // Frame numbers wrap, so callers can pass a running counter: frame 25 of a four-frame
            // motion shows frame 1.
            const FrameRect& r = m.frames[size_t(frame) % m.frames.size()];
            auto im = l.images.find(it->second.images[size_t(r.image)]);
            if (im == l.images.end()) return nullptr;
            *img = &im->second;
            return &r;
        }
    return nullptr;
}

// Key-coloured pixels are skipped, leaving what is already drawn visible. Mirroring reverses only
// the column read inside the rectangle: with r.w = 4, target column 0 takes source column 3. Parts
// beyond the target are clipped by Canvas::Set.
void BlitRect(Canvas& dst, const Canvas& src, const FrameRect& r, int x, int y, bool mirrored = false) {
    for (int j = 0; j < r.h; ++j)
        for (int i = 0; i < r.w; ++i) {
            uint8_t v = src.Get(r.x + (mirrored ? r.w - 1 - i : i), r.y + j);
            if (v != kKey) dst.Set(x + i, y + j, v);
        }
}

// Draws a motion frame centred at (cx, cy), as actors are placed.
void Actor(Canvas& dst, const Loaded& l, const std::string& file, int id, int frame, int cx, int cy, bool mirrored = false) {
    const Canvas* img = nullptr;
    // A missing file, motion or image draws nothing, so a scene still renders with the rest of its
    // cast.
    if (const FrameRect* r = FindFrame(l, file, id, frame, &img)) BlitRect(dst, *img, *r, cx - r->w / 2, cy - r->h / 2, mirrored);
}

void Text(Canvas& c, const std::string& s, int px, int x, int y, uint8_t fill = kWhite) {
    std::string err;
    TextStyle st{{fill}, kBlack, 1, kKey};
    Label(c, s, px, x, y, st, err);
}

struct SceneDef {
    const char* name;
    Rgb sky;
    int strips;  // first strip id or 0
    std::vector<int> skyObjects;
    std::vector<std::string> enemies;
    int planet;
};

// Paints one 800x600 panel from back to front, so the order of the calls decides what covers what.
// It works on a canvas of its own, which keeps sprites that cross the panel's edge out of the
// neighbouring panels.
void Scene(Canvas& sheet, int ox, int oy, const SceneDef& s, uint8_t skyIndex, const Loaded& l) {
    Canvas c(800, 600, skyIndex);
    // Seeding from the panel's position gives the panels different scatterings without taking a
    // seed from the clock.
    Rng rng(uint32_t(ox * 7 + oy));
    if (s.planet) {
        auto it = l.images.find("Planet_" + std::to_string(s.planet) + ".bmp");
        if (it != l.images.end()) Blit(c, it->second, 560, 40);
    }
    for (int i = 0; i < 26; ++i)
        for (int k : s.skyObjects) Actor(c, l, "BGObj.bin", k, i, rng.Int(0, 800), rng.Int(0, 460));
    if (s.strips)
        for (int k = s.strips; k < s.strips + 3; ++k) {
            const Canvas* img = nullptr;
            // The start is zero or negative, so the strip reaches the left edge, and k shifts each
            // layer by a different amount. The y value is the strip's top: one 128 high starts at
            // 535, and its lower half falls mostly off the canvas.
            if (const FrameRect* r = FindFrame(l, "BGObj.bin", k, 0, &img))
                for (int x = -(k * 97 % r->w); x < 800; x += r->w) BlitRect(c, *img, *r, x, 599 - r->h / 2);
        }
    auto train = l.images.find("Train.bmp");
    auto trainPart = [&](int x, int y, int w, int h, int dx, int dy) {
        if (train != l.images.end()) BlitRect(c, train->second, {0, x, y, w, h, 1}, dx, dy);
    };
    // The source column cycles through four cells 64 apart, while the target moves on by 64 each
    // time. Copies past x = 800 are clipped.
    for (int i = 0; i < 16; ++i) trainPart(64 * (i % 4), 192, 48, 48, 64 * i, 384 + 138);
    for (int j = 0; j < 7; ++j) trainPart(0, 128, 128, 32, 128 * j, 384 + 144);
    Actor(c, l, "Burst.bin", 1, 3, 520, 330);
    Actor(c, l, "Effect.bin", 8, 0, 300, 420);
    Actor(c, l, "Effect.bin", 22, 0, 420, 250);
    Actor(c, l, "Effect.bin", 29, 0, 560, 280);
    int n = int(s.enemies.size());
    for (int i = 0; i < n; ++i) {
        // Spreads the enemies over 520 pixels and staggers odd ones. With six enemies, i = 1 gives
        // x = 260 + 104 - 30 = 334 and y = 120 + 110 + 40 = 270. With seven, the last would be at
        // 780 and is held at 760. The max keeps a single enemy from dividing by zero.
        int x = 260 + (i * 520) / std::max(1, n - 1) - (i % 2) * 30;
        int y = 120 + (i % 3) * 110 + (i % 2) * 40;
        Actor(c, l, s.enemies[size_t(i)], 2, i, std::min(x, 760), y, true);
    }
    Actor(c, l, "Boy.bin", 3, 1, 120, 496);
    Actor(c, l, "Girl.bin", 10, 0, 200, 380);
    Actor(c, l, "Space.bin", 6, 0, 60, 300);
    Actor(c, l, "Gid_Boy.bin", 2, 0, 220, 496);
    Actor(c, l, "Item.bin", 5, 0, 400, 470);
    Actor(c, l, "Shot.bin", 1, 0, 260, 470);
    Actor(c, l, "Shot.bin", 3, 0, 280, 360);
    Actor(c, l, "Shot.bin", 6, 0, 140, 250);
    // Drawn after the actors so that this part of the train overlaps them, unlike the two rows of
    // parts above.
    for (int j = 0; j < 7; ++j) trainPart(0, 160, 128, 32, 128 * j, 384 + 112);
    if (s.strips)
        for (int i = 0; i < 12; ++i) Actor(c, l, "BGObj.bin", 11 + i % 2, i, rng.Int(0, 800), rng.Int(0, 600));
    for (int i = 0; i < 9; ++i) Actor(c, l, "Bullet.bin", 1, i, 330 + (i % 3) * 150 + i * 7, 160 + (i / 3) * 120);
    Blit(sheet, c, ox, oy);
    Text(sheet, s.name, 16, ox + 6, oy + 6);
}

}  // namespace

// Keys are built as img/name or bin/name, the form Load expects. Entries are added to out without
// clearing it first.
bool ReadDataDir(const std::string& dir, DataFiles& out, std::string& error) {
    namespace fs = std::filesystem;
    for (const char* sub : {"img", "bin"}) {
        std::error_code ec;
        for (auto& e : fs::directory_iterator(fs::path(dir) / sub, ec)) {
            std::ifstream f(e.path(), std::ios::binary);
            out[std::string(sub) + "/" + e.path().filename().string()] =
                std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
        }
        // When a directory cannot be opened the iterator equals the end, so the loop body does not
        // run and the failure shows only in ec.
        if (ec) return error = "cannot read " + (fs::path(dir) / sub).string() + ": " + ec.message(), false;
    }
    return true;
}

}  // namespace pic

// Takes files from dataDir, or generates them in memory when dataDir is empty, then lays out and
// writes the sheet. Both sources go through the same Load, so the picture shows what the encoded
// files hold.
bool WriteContactSheet(const std::string& dataDir, const std::string& pngPath, std::string& error) {
    using namespace pic;
    DataFiles files;
    if (dataDir.empty() ? !GenerateAll(files, error) : !ReadDataDir(dataDir, files, error)) return false;
    Loaded l;
    if (!Load(files, l, error)) return false;
    // Checked before any drawing because Text drops the error it gets from Label.
    std::string fontError;
    if (FindGameFont(fontError).empty()) return error = fontError, false;

    std::vector<Rgb> pal(Palette().begin(), Palette().end());
    pal[kSheetBg] = {44, 44, 52};
    pal[kCheckA] = {96, 96, 106};
    pal[kCheckB] = {120, 120, 130};
    pal[kBand] = {24, 24, 30};
    const std::vector<SceneDef> scenes = {
        {"1-A  stars", {0, 0, 0}, 0, {1, 2, 3}, {"En_EscaperN.bin", "En_HachiN.bin", "En_RocketN.bin", "En_FreqN.bin", "En_RocketV.bin", "En_FreqV.bin"}, 1},
        {"1-B  dusk", {56, 104, 148}, 0, {3}, {"En_HoverN.bin", "En_CarN.bin", "En_FallN.bin", "En_MeteoN.bin", "En_MeteoFN.bin", "En_VertDN.bin", "En_VertUN.bin"}, 0},
        {"4-B  dusk", {64, 32, 48}, 0, {3, 5}, {"En_HoverN.bin", "En_FallN.bin", "En_MeteoFN.bin", "En_VertUN.bin", "En_SpinnerN.bin", "En_PodN.bin"}, 0},
        {"1-C  meadow", {150, 190, 230}, 13, {1, 2}, {"En_FlowerN.bin", "En_MushN.bin", "En_WindN.bin", "En_CottonN.bin", "En_BombBirdN.bin", "En_PotN.bin"}, 0},
        {"2-C  seaside", {31, 137, 196}, 16, {1, 2}, {"En_Ammo.bin", "En_CrabN.bin", "En_Hitode.bin", "En_Fuji.bin", "En_Fish.bin", "En_Mine.bin"}, 0},
        {"3-C  volcano", {136, 112, 112}, 19, {1, 2}, {"En_Volcano.bin", "En_Phenix.bin", "En_Frame.bin", "En_FireMan.bin", "En_Frog.bin", "En_FireBomb.bin"}, 0},
        {"4-C  night of mice", {32, 0, 16}, 22, {1, 2, 5}, {"En_SurpriChu.bin", "En_EscapeChu.bin", "En_JumpChu.bin", "En_RollChuM.bin", "En_ScytheChu.bin", "En_RollChuL.bin", "En_RollChuS.bin"}, 0},
        {"5-C  snowfield", {127, 127, 230}, 25, {1, 2, 5}, {"En_Penguin.bin", "En_Yeti.bin", "En_SnowBall.bin", "En_IceTetran.bin", "En_IceEdge.bin", "En_Windy.bin", "En_Snow.bin"}, 0},
    };
    // Each scene needs its own sky entry, since the sheet has one palette. Scene i uses index 210
    // + i, so the list must stay short enough to end at 255.
    for (size_t i = 0; i < scenes.size(); ++i) pal[kSceneBase + i] = scenes[i].sky;

    // Measure the motion section first.
    struct Cell {
        std::string file;
        int id;
        int x, y;
    };
    // Rounds the number of scene rows up: eight scenes make three rows, so the motions start at 40
    // + 3 * 620 = 1900. This pass only records positions, because the sheet's height must be known
    // before its canvas is created.
    int y = 40 + int((scenes.size() + 2) / 3) * 620;
    std::vector<std::pair<int, std::string>> headers;
    std::vector<Cell> cells;
    std::vector<std::pair<std::string, std::pair<int, int>>> idLabels;
    for (auto& [file, set] : l.sets) {
        headers.push_back({y, file});
        y += 28;
        // Motions flow left to right as blocks: the id label, then its frames.
        int x = 8, rowH = 0;
        for (auto& m : set.motions) {
            int blockW = 44, blockH = 16;
            for (auto& r : m.frames) blockW += std::max(r.w, 8) + 4, blockH = std::max(blockH, r.h);
            // The test on x keeps a block that is wider than the sheet from wrapping when it
            // already starts a row. Its excess is clipped when drawn.
            if (x + blockW > kSheetW && x > 8) {
                y += rowH + 10;
                x = 8;
                rowH = 0;
            }
            idLabels.push_back({std::to_string(m.id), {x, y}});
            int fx = x + 44;
            for (size_t f = 0; f < m.frames.size(); ++f) {
                // Packs motion id and frame into one number, 26003 for frame 3 of motion 26, which
                // the drawing loop splits again. This holds for frame numbers below 1000.
                cells.push_back({file, m.id * 1000 + int(f), fx, y});
                fx += std::max(m.frames[f].w, 8) + 4;
            }
            x += std::min(blockW, kSheetW) + 14;
            rowH = std::max(rowH, blockH);
        }
        y += rowH + 14;
    }
    Canvas sheet(kSheetW, y + 20, kSheetBg);
    for (size_t i = 0; i < scenes.size(); ++i)
        Scene(sheet, 20 + int(i % 3) * 810, 20 + int(i / 3) * 620, scenes[i], uint8_t(kSceneBase + i), l);
    for (auto& [hy, name] : headers) {
        FillRect(sheet, 0, hy, kSheetW, 22, kBand);
        Text(sheet, name, 15, 8, hy + 3, kYellow);
    }
    for (auto& [label, pos] : idLabels) Text(sheet, "id " + label, 12, pos.first, pos.second, kPale);
    for (auto& cell : cells) {
        const Canvas* img = nullptr;
        const FrameRect* r = FindFrame(l, cell.file, cell.id / 1000, cell.id % 1000, &img);
        if (!r) continue;
        // A checkerboard of 4-pixel squares goes under the frame first, so that key-coloured areas
        // can be told from painted ones.
        for (int j = 0; j < r->h; ++j)
            for (int i = 0; i < r->w; ++i) sheet.Set(cell.x + i, cell.y + j, ((i / 4 + j / 4) % 2) ? kCheckA : kCheckB);
        BlitRect(sheet, *img, *r, cell.x, cell.y);
    }
    std::vector<uint8_t> png = EncodePng(sheet, pal);
    std::ofstream f(pngPath, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // A failed open leaves the stream in a failed state, so this check catches it as well as a
    // failed write.
    if (!f) return error = "cannot write " + pngPath, false;
    return true;
}
