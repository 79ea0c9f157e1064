/*
 * Builds two fixed tables, one of motion files with the size and facing of each motion and one of
 * pictures, and answers lookups on them. The builders in the unnamed namespace run once, on the
 * first call of the matching accessor, and the result stays in a function-local static. The
 * lookups scan the motion table by file name and then by motion id, so they share one source of
 * sizes and facings. An unknown name is not an error: it gives a null pointer, a zero size or
 * Facing::kNone.
 */
#include "pictures/catalogue.h"

namespace pic {

namespace {

// Gives every listed id the same frame size and keeps the order of the list, for files whose ids
// have gaps.
std::vector<CatalogueMotion> Ids(std::initializer_list<int> ids, int w, int h) {
    std::vector<CatalogueMotion> v;
    for (int id : ids) v.push_back({id, w, h});
    return v;
}

// Both ends are included, so Range(0, 25, 48, 48) yields 26 motions. A from above to yields an
// empty list.
std::vector<CatalogueMotion> Range(int from, int to, int w, int h) {
    std::vector<CatalogueMotion> v;
    for (int id = from; id <= to; ++id) v.push_back({id, w, h});
    return v;
}

// Enemy files: ids 1 emerging, 2 normal, 8 dying, 26 action, 27 second action;
// frames about twice the kind's hit radius across.
CatalogueMotionFile Enemy(const char* file, int size, Facing facing = Facing::kRight) {
    // Passes the facing on explicitly with kRight as default, because a CatalogueMotionFile built
    // without one says kNone, which marks a file that is not an enemy.
    return {file, Ids({2, 1, 8, 26, 27}, size, size), facing};
}

std::vector<CatalogueMotionFile> BuildMotions() {
    std::vector<CatalogueMotionFile> v;
    v.push_back({"Boy.bin", Range(0, 25, 48, 48)});
    v.push_back({"Girl.bin", Range(0, 25, 48, 48)});
    v.push_back({"Space.bin", Range(0, 25, 40, 40)});
    v.push_back({"Gid_Boy.bin", Ids({2, 26}, 24, 24)});
    v.push_back({"Gid_Girl.bin", Ids({2}, 12, 12)});
    // Shot kinds 0..6, twice the kind's radius (kind 0 is a placeholder).
    v.push_back({"Shot.bin", {{0, 24, 24}, {1, 32, 32}, {2, 48, 48}, {3, 40, 40}, {4, 40, 40}, {5, 40, 40}, {6, 48, 48}}});
    // Burst kinds 0..5, sized to the strike radius (kind 3 is a small puff).
    v.push_back({"Burst.bin", {{0, 32, 32}, {1, 100, 100}, {2, 120, 120}, {3, 28, 28}, {4, 40, 40}, {5, 200, 200}}});
    {
        // The range starts at id 0, so position and id coincide and items[0] can be replaced in
        // place with the smaller 16x16 frame. Starting the range at another id would break that
        // match.
        auto items = Range(0, 9, 64, 64);
        items[0] = {0, 16, 16};
        v.push_back({"Item.bin", items});
    }
    {
        // Id 7 is left out and 99 stands apart from the run. The zero sizes say that frames within
        // a motion may differ, so no single size can be checked.
        std::vector<CatalogueMotion> e;
        for (int id = 1; id <= 6; ++id) e.push_back({id, 0, 0});
        for (int id = 8; id <= 46; ++id) e.push_back({id, 0, 0});
        e.push_back({99, 0, 0});
        v.push_back({"Effect.bin", e});
    }
    {
        std::vector<CatalogueMotion> b;
        for (int id = 0; id <= 27; ++id) b.push_back({id, 0, 0});
        v.push_back({"BGObj.bin", b});
    }
    v.push_back({"Bullet.bin", Ids({0, 1}, 20, 20)});
    v.push_back(Enemy("Enemy.bin", 36));
    // Most enemies face right and are mirrored when they face left. The spinner
    // always travels left, the frog is mirrored when it leaps right, the wind
    // spirit swaps its mirroring during its loop, and the bee and the fish are
    // turned along their flight.
    constexpr Facing L = Facing::kLeft, E = Facing::kEither, T = Facing::kTurned;
    // The member initialiser supplies kRight to rows that name no facing: {"En_PodN.bin", 128}
    // becomes five motions of 128x128 facing right, while the En_HachiN.bin row overrides it with
    // T.
    const struct {
        const char* file;
        int size;
        Facing facing = Facing::kRight;
    } enemies[] = {
        {"En_SpinnerN.bin", 36, L}, {"En_PodN.bin", 128},   {"En_EscaperN.bin", 36}, {"En_HachiN.bin", 36, T},
        {"En_RocketN.bin", 36},  {"En_RocketV.bin", 36}, {"En_FreqN.bin", 36},    {"En_FreqV.bin", 36},
        {"En_HoverN.bin", 36},   {"En_CarN.bin", 36},    {"En_FallN.bin", 36},    {"En_MeteoN.bin", 36},
        {"En_MeteoFN.bin", 36},  {"En_VertDN.bin", 36},  {"En_VertUN.bin", 36},   {"En_FlowerN.bin", 36},
        {"En_MushN.bin", 36},    {"En_WindN.bin", 36, E},   {"En_CottonN.bin", 36},  {"En_BombBirdN.bin", 96},
        {"En_PotN.bin", 96},     {"En_Ammo.bin", 36},    {"En_CrabN.bin", 36},    {"En_Hitode.bin", 36},
        {"En_Fuji.bin", 36},     {"En_Fish.bin", 36, T},    {"En_Mine.bin", 96},     {"En_Volcano.bin", 36},
        {"En_Phenix.bin", 36},   {"En_Frame.bin", 36},   {"En_FireMan.bin", 36},  {"En_Frog.bin", 36, L},
        {"En_FireBomb.bin", 64}, {"En_SurpriChu.bin", 36}, {"En_EscapeChu.bin", 36}, {"En_JumpChu.bin", 36},
        {"En_RollChuM.bin", 36}, {"En_ScytheChu.bin", 36}, {"En_RollChuL.bin", 64}, {"En_RollChuS.bin", 32},
        {"En_Penguin.bin", 36},  {"En_Yeti.bin", 36},    {"En_SnowBall.bin", 36}, {"En_IceTetran.bin", 36},
        {"En_IceEdge.bin", 36},  {"En_Windy.bin", 64},   {"En_Snow.bin", 20},
    };
    for (auto& e : enemies) v.push_back(Enemy(e.file, e.size, e.facing));
    return v;
}

std::vector<CataloguePicture> BuildPictures() {
    std::vector<CataloguePicture> v = {
        {"MapChip.bmp", 256, 256},      {"Train.bmp", 256, 256},
        {"Life_Boy.bmp", 24, 24},       {"Life_Girl.bmp", 24, 24},     {"Life_Space.bmp", 24, 24},
        {"Rest_BG.bmp", 160, 16},       {"Rest_Train.bmp", 24, 16},
        {"Title_BG.bmp", 800, 600},     {"Title_BG_Dark.bmp", 800, 600}, {"Title_Logo.bmp", 472, 232},
        {"Title_Boy.bmp", 800, 600},    {"Title_Girl.bmp", 800, 600},  {"Title_Space.bmp", 800, 600},
        {"Title_Boy_Plate.bmp", 336, 72}, {"Title_Girl_Plate.bmp", 336, 72}, {"Title_Space_Plate.bmp", 336, 72},
        {"Icon.bmp", 64, 64},           {"Charge.bmp", 192, 64},
    };
    for (int i = 1; i <= 6; ++i) v.push_back({"Planet_" + std::to_string(i) + ".bmp", 160, 160});
    // The nested loops add ten names, Horizon_1A.bmp and Horizon_1B.bmp up to Horizon_5B.bmp.
    for (int i = 1; i <= 5; ++i)
        for (const char* stage : {"A", "B"}) v.push_back({"Horizon_" + std::to_string(i) + stage + ".bmp", 400, 128});
    return v;
}

}  // namespace

const std::vector<CatalogueMotionFile>& MotionCatalogue() {
    static const std::vector<CatalogueMotionFile> table = BuildMotions();
    return table;
}

const std::vector<CataloguePicture>& PictureCatalogue() {
    static const std::vector<CataloguePicture> table = BuildPictures();
    return table;
}

// The pointer leads into the static table, which is not changed after it is built, so callers may
// keep it and must not free it.
const CatalogueMotionFile* FindMotionFile(const std::string& file) {
    for (auto& f : MotionCatalogue())
        if (f.file == file) return &f;
    return nullptr;
}

// A zero size has two meanings here: the file or id is not listed, or the motion is listed with
// varying frame sizes. Use FindMotionFile to tell an unknown file apart.
CatalogueMotion CatalogueSize(const std::string& file, int id) {
    if (auto* f = FindMotionFile(file))
        for (auto& m : f->motions)
            if (m.id == id) return m;
    return {id, 0, 0};
}

Facing CatalogueFacing(const std::string& file) {
    const CatalogueMotionFile* f = FindMotionFile(file);
    return f ? f->facing : Facing::kNone;
}

}  // namespace pic
