// The enemy motion files: the table of which routine draws which file, and how
// many frames each motion has.
#include <string>

#include "pictures/art.h"
#include "pictures/catalogue.h"
#include "pictures/enemies.h"

namespace pic {

namespace {

struct Anim {
    int frames = 0, duration = 0;  // 0 frames: same as the normal motion
};

// One row per motion file. stem gives the file name and is also the key for the rim colour; draw
// paints all motions and tells them apart by the id it receives. The four Anims belong to motions
// 2, 1, 26 and 27, in that order.
struct EnemyArt {
    const char* stem;
    EnemyDraw draw;
    Anim normal, emerge, action, action2;
};

// The order of the columns is that of the fields in EnemyArt. Empty braces mean zero frames and
// lead to the fallbacks in BuildEnemies. En_Frog, for one, has an action of one frame lasting 8
// and no second action, so motion 27 gets the same timing as 26.
const EnemyArt kEnemies[] = {
    {"Enemy", DrawPlaceholder, {2, 12}, {}, {}, {}},
    {"En_SpinnerN", DrawSpinnerN, {4, 3}, {}, {}, {}},
    {"En_PodN", DrawPodN, {2, 16}, {}, {3, 8}, {}},
    {"En_EscaperN", DrawEscaperN, {4, 6}, {}, {2, 5}, {}},
    {"En_HachiN", DrawHachiN, {2, 2}, {}, {}, {}},
    {"En_RocketN", DrawRocketN, {3, 3}, {}, {}, {}},
    {"En_RocketV", DrawRocketV, {3, 3}, {}, {}, {}},
    {"En_FreqN", DrawFreqN, {3, 6}, {}, {}, {}},
    {"En_FreqV", DrawFreqV, {4, 7}, {}, {}, {}},
    {"En_HoverN", DrawHoverN, {2, 3}, {}, {2, 3}, {}},
    {"En_CarN", DrawCarN, {4, 4}, {}, {}, {}},
    {"En_FallN", DrawFallN, {2, 4}, {}, {}, {}},
    {"En_MeteoN", DrawMeteoN, {3, 4}, {}, {}, {}},
    {"En_MeteoFN", DrawMeteoFN, {3, 4}, {}, {2, 4}, {2, 6}},
    {"En_VertDN", DrawVertDN, {2, 5}, {}, {2, 4}, {}},
    {"En_VertUN", DrawVertUN, {2, 5}, {}, {2, 4}, {}},
    {"En_FlowerN", DrawFlowerN, {4, 4}, {}, {}, {}},
    {"En_MushN", DrawMushN, {2, 10}, {}, {2, 6}, {}},
    {"En_WindN", DrawWindN, {4, 3}, {}, {}, {}},
    {"En_CottonN", DrawCottonN, {2, 14}, {}, {}, {}},
    {"En_BombBirdN", DrawBombBirdN, {3, 6}, {}, {3, 3}, {}},
    {"En_PotN", DrawPotN, {2, 6}, {}, {2, 6}, {}},
    {"En_Ammo", DrawAmmo, {2, 10}, {}, {2, 5}, {}},
    {"En_CrabN", DrawCrabN, {2, 6}, {}, {2, 4}, {}},
    {"En_Hitode", DrawHitode, {4, 4}, {}, {}, {}},
    {"En_Fuji", DrawFuji, {2, 8}, {}, {2, 6}, {2, 4}},
    {"En_Fish", DrawFish, {2, 6}, {}, {}, {}},
    {"En_Mine", DrawMine, {2, 20}, {}, {2, 4}, {}},
    {"En_Volcano", DrawVolcano, {2, 10}, {}, {3, 4}, {}},
    {"En_Phenix", DrawPhenix, {3, 5}, {}, {}, {}},
    {"En_Frame", DrawFrame, {4, 4}, {}, {}, {}},
    {"En_FireMan", DrawFireMan, {4, 6}, {}, {}, {}},
    {"En_Frog", DrawFrog, {2, 20}, {}, {1, 8}, {}},
    {"En_FireBomb", DrawFireBomb, {3, 3}, {}, {}, {}},
    {"En_SurpriChu", DrawSurpriChu, {4, 4}, {2, 12}, {1, 8}, {}},
    {"En_EscapeChu", DrawEscapeChu, {4, 4}, {}, {}, {}},
    {"En_JumpChu", DrawJumpChu, {2, 10}, {}, {1, 8}, {}},
    {"En_RollChuM", DrawRollChuM, {4, 3}, {}, {4, 2}, {}},
    {"En_ScytheChu", DrawScytheChu, {2, 10}, {}, {2, 4}, {}},
    {"En_RollChuL", DrawRollChuL, {4, 4}, {}, {}, {}},
    {"En_RollChuS", DrawRollChuS, {4, 3}, {}, {}, {}},
    {"En_Penguin", DrawPenguin, {4, 8}, {2, 10}, {2, 6}, {2, 4}},
    {"En_Yeti", DrawYeti, {2, 16}, {}, {2, 8}, {1, 12}},
    {"En_SnowBall", DrawSnowBall, {4, 4}, {}, {}, {}},
    {"En_IceTetran", DrawIceTetran, {2, 10}, {}, {2, 4}, {1, 8}},
    {"En_IceEdge", DrawIceEdge, {2, 30}, {}, {}, {}},
    {"En_Windy", DrawWindy, {2, 16}, {}, {3, 5}, {}},
    {"En_Snow", DrawSnow, {3, 4}, {}, {}, {}},
};

// One frame as the game sees it: drawn facing right, mirrored for a file whose
// pictures face left.
// A ring outside the ink for the enemies that were measured to sink into a
// backdrop they fly over (tools/contrast): a light rim on dusk and dark
// underpasses, a second ink ring on snow and pale skies.
uint8_t RimOf(const char* stem) {
    static const struct {
        const char* stem;
        uint8_t rim;
    } kRims[] = {
        {"En_ScytheChu", kPink}, {"En_VertDN", kPale},  {"En_VertUN", kPale},    {"En_HoverN", kTan},
        {"En_CarN", kPale},      {"En_FallN", kPale},   {"En_FireBomb", kYellow}, {"En_Volcano", kOrange},
        {"En_Windy", kInk},      {"En_SnowBall", kInk}, {"En_Yeti", kInk},        {"En_IceTetran", kInk},
        {"En_Snow", kInk},       {"En_CottonN", kInk},
    };
    // The names are compared as text, because equal string literals need not share an address. An
    // enemy not in the table gets kKey, which Draw takes as no rim.
    for (const auto& r : kRims)
        if (std::string(r.stem) == stem) return r.rim;
    return kKey;
}

Canvas Draw(const EnemyArt& e, int size, int id, int t, bool facesLeft) {
    Canvas c(size, size);
    e.draw(c, id, t);
    // The rim goes on after the enemy is complete, so it surrounds the finished shape, ink
    // included.
    if (const uint8_t rim = RimOf(e.stem); rim != kKey) Outline(c, rim);
    return facesLeft ? MirrorX(c) : c;
}

std::vector<Frame> Render(const EnemyArt& e, int size, int id, Anim a, bool facesLeft) {
    std::vector<Frame> f;
    // The frame index t goes to the routine while the duration is the same for the whole motion.
    for (int t = 0; t < a.frames; ++t) f.push_back({Draw(e, size, id, t, facesLeft), a.duration});
    return f;
}

}  // namespace

V2 Pt(float x, float y) { return {x, y}; }

// Id 8 is the dying motion and gets crossed eyes; the other ids get open ones looking towards lx,
// ly. The second eye is drawn first and a little smaller, so where they meet the first one lies on
// top.
void EnemyEyes(Canvas& c, float x1, float y1, float x2, float y2, float r, int id, float lx, float ly) {
    if (id == 8) {
        XEye(c, x1, y1, r * 0.8f);
        XEye(c, x2, y2, r * 0.8f);
        return;
    }
    // Brows slant down towards the middle of the face.
    Eye(c, x2, y2, r * 0.9f, lx, ly, x2 > x1 ? -1 : 1);
    Eye(c, x1, y1, r, lx, ly, x2 > x1 ? 1 : -1);
}

void MirrorTopToBottom(Canvas& c) {
    // Row y takes its pixels from row h - 1 - y: with a height of 32, row 16 copies 15 and row 31
    // copies 0. What the lower half held before is lost, so call this before drawing anything that
    // belongs only there.
    for (int y = c.h / 2; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.Set(x, y, c.Get(x, c.h - 1 - y));
}

void BuildEnemies(DataFiles& out) {
    for (const EnemyArt& e : kEnemies) {
        const std::string file = std::string(e.stem) + ".bin";
        // The catalogue width for motion 2 serves as both width and height, and for all motions of
        // the file.
        const int size = CatalogueSize(file, 2).w;
        const bool left = CatalogueFacing(file) == Facing::kLeft;
        MotionBuilder mb(e.stem, 512);
        mb.Add(2, Render(e, size, 2, e.normal, left));
        // Only the frame count and duration fall back to the normal motion. The routine still
        // receives id 1, so it can draw a different pose.
        mb.Add(1, Render(e, size, 1, e.emerge.frames ? e.emerge : e.normal, left));
        // Dying: the hurt face, flashing (the game spins it).
        Canvas hurt = Draw(e, size, 8, 0, left);
        // The flash is made from the finished picture, so both frames have the same rim and
        // facing.
        mb.Add(8, {{hurt, 3}, {Flash(hurt), 3}});
        // The fallbacks form a chain: the second action uses the action's timing, and that uses
        // the normal one. For En_SpinnerN, motions 26 and 27 both come out as four frames of 3.
        Anim act = e.action.frames ? e.action : e.normal;
        mb.Add(26, Render(e, size, 26, act, left));
        mb.Add(27, Render(e, size, 27, e.action2.frames ? e.action2 : act, left));
        mb.Finish(out);
    }
}

}  // namespace pic
