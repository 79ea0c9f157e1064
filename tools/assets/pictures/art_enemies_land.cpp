// Enemies of the meadow, the seaside and the volcano.
#include <cmath>

#include "pictures/enemies.h"

namespace pic {

namespace {
constexpr float kRad = 3.14159265f / 180.0f;

void Flames(Canvas& c, float cx, float base, float w, float h, int t, const Ramp& outer, const Ramp& inner) {
    // A flickering flame: three tongues whose heights change per frame.
    const float hs[4][3] = {{1.0f, 0.8f, 0.6f}, {0.8f, 1.0f, 0.7f}, {0.65f, 0.85f, 1.0f}, {0.9f, 0.7f, 0.85f}};
    Mask m(c.w, c.h);
    for (int i = 0; i < 3; ++i) {
        float x = cx + (i - 1) * w * 0.33f;
        float top = base - h * hs[t % 4][i];
        m.Poly({{x - w * 0.3f, base - h * 0.2f}, {x + (i - 1) * 1.5f, top}, {x + w * 0.3f, base - h * 0.2f}});
    }
    m.Ellipse(cx, base - h * 0.22f, w * 0.5f, h * 0.28f);
    Paint(c, m, outer);
    Mask in(c.w, c.h);
    in.Ellipse(cx, base - h * 0.2f, w * 0.3f, h * 0.2f).Poly({{cx - w * 0.2f, base - h * 0.25f}, {cx, base - h * 0.65f * hs[t % 4][1]}, {cx + w * 0.2f, base - h * 0.25f}});
    Paint(c, in, inner, false);
}

void Wing(Canvas& c, V2 root, float len, float deg, const Ramp& r) {
    V2 tip = Rot({root.x + len, root.y}, root, deg);
    V2 mid1 = Rot({root.x + len * 0.5f, root.y - len * 0.28f}, root, deg);
    V2 mid2 = Rot({root.x + len * 0.55f, root.y + len * 0.22f}, root, deg);
    Poly(c, {root, mid1, tip, mid2}, r);
}
}  // namespace

PERMOKA_ENEMY(FlowerN) {
    // A flying flower: petals turning round an angry face, leaves flapping.
    float flap = (t % 2) ? 15.0f : -15.0f;
    Wing(c, {16, 26}, 12, 200 + flap, ramp::Green);
    Wing(c, {20, 26}, 12, -20 - flap, ramp::Green);
    for (int i = 0; i < 6; ++i) {
        float a = (i * 60 + t * 15) * kRad;
        Ball(c, 18 + std::cos(a) * 9, 15 - std::sin(a) * 9, 5.5f, 4, ramp::Pink, i * 60.0f + t * 15);
    }
    Ball(c, 18, 15, 7, 7, ramp::Yellow);
    EnemyEyes(c, 16, 14, 22, 14, 2.0f, id);
}

PERMOKA_ENEMY(MushN) {
    // A hopping mushroom: squashes as it walks, stretches in the hop.
    float sq = id == 26 ? (t ? 1.18f : 0.82f) : (t ? 0.94f : 1.0f);
    float top = 34 - 30 * sq;
    Ball(c, 13, 33, 4, 2.5f, ramp::Brown);
    Ball(c, 23, 33, 4, 2.5f, ramp::Brown);
    Mask stem(c.w, c.h);
    stem.Ellipse(18, 34 - 9 * sq, 7, 9 * sq);
    Paint(c, stem, ramp::Skin);
    EnemyEyes(c, 17, 34 - 10 * sq, 22, 34 - 10 * sq, 1.9f, id);
    Mask cap(c.w, c.h);
    cap.Ellipse(18, top + 11 * sq, 16, 11 * sq).Rect(0, top + 12 * sq, 36, 40, true);
    Paint(c, cap, ramp::Red);
    Disc(c, 11, top + 6 * sq, 2.4f, kWhite);
    Disc(c, 20, top + 3.5f * sq, 2.0f, kWhite);
    Disc(c, 27, top + 8 * sq, 2.2f, kWhite);
}

PERMOKA_ENEMY(WindN) {
    // A wind spirit: a turning swirl with a cheeky face looking out of the
    // picture (the game swaps its mirroring during its loop, so it has no front).
    for (int k = 0; k < 3; ++k) {
        float a0 = t * 30.0f + k * 120.0f;
        for (int i = 0; i < 14; ++i) {
            float a = (a0 + i * 16) * kRad, r = 15 - i * 0.8f;
            Disc(c, 18 + std::cos(a) * r, 18 - std::sin(a) * r, 2.4f - i * 0.1f, kInk);
        }
        for (int i = 0; i < 14; ++i) {
            float a = (a0 + i * 16) * kRad, r = 15 - i * 0.8f;
            Disc(c, 18 + std::cos(a) * r, 18 - std::sin(a) * r, 1.5f - i * 0.07f, i < 5 ? kWhite : kCyan);
        }
    }
    Ball(c, 18, 18, 8, 7.5f, ramp::Cyan);
    EnemyEyes(c, 15, 17, 21, 17, 2.0f, id, 0.0f, 0.3f);
    if (id != 8) Oval(c, 18, 22, 1.5f, 1.0f, kInk);
}

PERMOKA_ENEMY(CottonN) {
    // A cotton puff with small eyes.
    float b = t ? -1.0f : 0.0f;
    Ball(c, 11, 20 + b, 7, 7, ramp::Skin);
    Ball(c, 25, 20 - b, 7, 7, ramp::Skin);
    Ball(c, 18, 24, 9, 6.5f, ramp::Skin);
    Ball(c, 18, 14 + b, 9, 8, ramp::Skin);
    EnemyEyes(c, 16, 17 + b, 22, 17 + b, 1.8f, id);
    Oval(c, 12, 21, 1.5f, 1, kPink);
}

PERMOKA_ENEMY(BombBirdN) {
    // A big bird carrying a bomb; when hit it drops, flapping wildly.
    const bool falling = id == 26;
    const float flaps[3] = {30, 0, -25};
    float w = falling ? (t % 2 ? 70.0f : 40.0f) : flaps[t % 3];
    // Bomb in its claws.
    Ball(c, 50, 72, 14, 14, ramp::Dark);
    Ball(c, 45, 67, 4, 3, ramp::Grey, 30, false);
    Stick(c, 56, 59, 62, 53, 1.5f, ramp::Olive);
    if (falling) Ball(c, 63, 52, 3.5f + (t % 2), 3.5f + (t % 2), ramp::Fire);
    Stick(c, 44, 52, 46, 60, 1.6f, ramp::Orange);
    Stick(c, 56, 52, 54, 60, 1.6f, ramp::Orange);
    Wing(c, {40, 36}, 34, 160 - w, ramp::Indigo);
    Poly(c, {{16, 38}, {4, 30}, {6, 44}}, ramp::Purple);
    Ball(c, 44, 40, 26, 16, ramp::Purple);
    Ball(c, 70, 30, 13, 12, ramp::Purple);
    Poly(c, {{80, 28}, {94, 33}, {80, 38}}, ramp::Yellow);
    Wing(c, {48, 34}, 38, 150 - w * 1.1f, ramp::Blue);
    if (id == 8) XEye(c, 74, 26, 3.5f);
    else Eye(c, 74, 26, falling ? 5 : 4, 0.6f, falling ? -0.4f : 0.2f, !falling);
    if (falling) Ball(c, 62, 16, 2.5f, 3.5f, ramp::Cyan);
}

PERMOKA_ENEMY(PotN) {
    // A flying clay pot with little wings; cotton spills from its mouth. Cracks when hurt.
    const bool cracked = id == 26 || id == 8;
    float flap = (t % 2) ? 25.0f : -10.0f;
    Wing(c, {26, 44}, 24, 160 + flap, ramp::White);
    Mask pot(c.w, c.h);
    pot.Ellipse(48, 58, 30, 28).Rect(30, 22, 36, 16);
    Paint(c, pot, ramp::Orange);
    Ball(c, 48, 24, 22, 7, ramp::Brown);
    Ball(c, 48, 22, 15, 4, ramp::Dark, 0, false);
    Ball(c, 42, 17, 8, 6, ramp::White);
    Ball(c, 53, 15, 7, 6, ramp::White);
    for (int i = 0; i < 3; ++i) Line(c, 22, 52 + i * 9.0f, 74, 52 + i * 9.0f, kBrown, 1.5f);
    EnemyEyes(c, 50, 58, 62, 58, 4.0f, id);
    Wing(c, {70, 44}, 24, 20 - flap, ramp::White);
    if (cracked) {
        Line(c, 36, 34, 42, 48, kInk, 2.0f);
        Line(c, 42, 48, 38, 60, kInk, 2.0f);
        Line(c, 66, 40, 60, 54, kInk, 2.0f);
    }
}

PERMOKA_ENEMY(Ammo) {
    // An ammonite: a coiled shell with tentacles that trail as it lunges.
    const bool lunge = id == 26;
    for (int i = 0; i < 4; ++i) {
        float y = 16 + i * 3.5f;
        float w = std::sin((t * 90 + i * 60) * kRad) * 2;
        if (lunge) Line(c, 22, y, 34, y + w * 0.5f + (i - 1.5f), kRose, 2.0f);
        else Line(c, 24, y, 32, y + 4 + w, kRose, 2.0f);
    }
    Ball(c, 15, 18, 14, 14, ramp::Skin);
    for (int i = 0; i < 30; ++i) {
        float a = (i * 24 + 40) * kRad, r = 12 - i * 0.38f;
        Disc(c, 15 + std::cos(a) * r * 0.95f, 18 - std::sin(a) * r, 0.9f, kBrown);
    }
    Ball(c, 25, 20, 6, 8, ramp::Pink);
    if (id == 8) XEye(c, 26, 17, 2);
    else Eye(c, 26, 17, 2.4f, 0.8f, 0.0f, true);
}

PERMOKA_ENEMY(CrabN) {
    // A red crab; it leaps back with its claws up when it gets angry.
    const bool angry = id == 26;
    float step = (t % 2) ? 1.0f : -1.0f;
    for (int i = 0; i < 3; ++i) {
        float x = 10 + i * 7.0f;
        Stick(c, x, 24, x - 3 + step * ((i % 2) ? 1 : -1), 32, 1.2f, ramp::Red);
    }
    Ball(c, 18, 21, 13, 8, ramp::Red);
    float cy = angry ? 6.0f : 14.0f;
    for (float sx : {5.0f, 31.0f}) {
        Stick(c, sx < 18 ? 9 : 27, 19, sx, cy + 4, 1.5f, ramp::Red);
        Ball(c, sx, cy, 4.5f, 4, ramp::Red);
        Line(c, sx - 1, cy - 1, sx + 3, cy - 4 + (t % 2), kInk, 1.5f);
    }
    Stick(c, 15, 15, 15, 10, 0.8f, ramp::Dark);
    Stick(c, 21, 15, 21, 10, 0.8f, ramp::Dark);
    EnemyEyes(c, 15, 9, 21, 9, 2.2f, id);
    if (angry) Line(c, 14, 24, 22, 24, kInk, 1.5f);
}

PERMOKA_ENEMY(Hitode) {
    // A starfish cartwheeling as it bounces.
    // Coral red, not orange: 2-C's sand and girders are orange.
    Poly(c, Star(18, 18, 16.5f, 7.5f, 5, float(t) * 18.0f), ramp::Hot);
    for (int i = 0; i < 5; ++i) {
        float a = (90 + i * 72 + t * 18) * kRad;
        Disc(c, 18 + std::cos(a) * 9, 18 - std::sin(a) * 9, 1.1f, kCream);
    }
    EnemyEyes(c, 15, 17, 21, 17, 2.1f, id);
}

PERMOKA_ENEMY(Fuji) {
    // A walking barnacle: a volcano-shaped shell that opens to fire.
    float step = (t % 2) ? 1.5f : -1.5f;
    if (id == 2 || id == 1 || id == 8) {
        Stick(c, 11, 28, 9 + step, 33, 1.6f, ramp::Skin);
        Stick(c, 25, 28, 27 - step, 33, 1.6f, ramp::Skin);
    } else {
        Stick(c, 11, 28, 9, 33, 1.6f, ramp::Skin);
        Stick(c, 25, 28, 27, 33, 1.6f, ramp::Skin);
    }
    // Overlapping shell plates, then the opening on top with its two lids.
    Poly(c, {{3, 30}, {9, 12}, {16, 10}, {14, 30}}, ramp::White);
    Poly(c, {{22, 30}, {20, 10}, {27, 12}, {33, 30}}, ramp::White);
    Poly(c, {{12, 30}, {14, 9}, {22, 9}, {24, 30}}, ramp::White);
    Ball(c, 18, 9, 7, 2.8f, ramp::Purple);
    if (id != 26 && id != 27) {
        Poly(c, {{11, 9}, {18, 6}, {18, 10}}, ramp::Grey);
        Poly(c, {{25, 9}, {18, 6}, {18, 10}}, ramp::Grey);
    }
    if (id == 26 || id == 27) {
        float len = id == 27 ? 8.0f : 4.0f + t * 2.0f;
        for (int i = -2; i <= 2; ++i) Line(c, 18, 8, 18 + i * 3.0f, 8 - len + std::abs(i), kPink, 1.5f);
        if (id == 27 && t == 0) Ball(c, 18, 3, 3, 3, ramp::Hot);
    }
    EnemyEyes(c, 15, 20, 21, 20, 2.2f, id);
}

PERMOKA_ENEMY(Fish) {
    // A torpedo fish seen from above, heading right. The game turns it towards
    // its target through every angle, so its two sides are the same: the upper
    // half is drawn, then mirrored. Its tail and side fins beat in turn.
    const float beat = (t % 2) ? 1.0f : 0.0f;
    // A gold fish with red fins, to read on 2-C's blue sea.
    Poly(c, {{10, 18}, {1, 9 + beat * 3}, {4.5f, 18}}, ramp::Red);  // forked tail
    Poly(c, {{22, 13}, {14 - beat * 2, 4 + beat * 2}, {16, 13}}, ramp::Red);  // side fin
    Ball(c, 19.5f, 18, 14.5f, 7.5f, ramp::Gold);
    Line(c, 9, 17.5f, 27, 17.5f, kBrown, 1.2f);  // the dark back line
    Line(c, 12, 13.5f, 22, 13, kCream, 1.0f);
    if (id == 8) XEye(c, 28, 13.8f, 1.8f);
    else Eye(c, 28, 14, 2.3f, 0.8f, 0.0f, true);
    Line(c, 32, 16.5f, 34.5f, 17.6f, kInk, 1.0f);  // grin at the snout
    MirrorTopToBottom(c);
}

PERMOKA_ENEMY(Mine) {
    // A sea mine: a spiked ball whose warning light blinks faster when it is about to blow.
    for (int i = 0; i < 8; ++i) {
        float a = (i * 45 + 22.5f) * kRad;
        Stick(c, 48 + std::cos(a) * 26, 50 - std::sin(a) * 26, 48 + std::cos(a) * 38, 50 - std::sin(a) * 38, 3.5f, ramp::Grey);
        Ball(c, 48 + std::cos(a) * 38, 50 - std::sin(a) * 38, 5, 5, ramp::Grey);
    }
    Ball(c, 48, 50, 30, 30, ramp::Indigo);
    Line(c, 20, 52, 76, 52, kInk, 2.0f);
    Stick(c, 48, 80, 48, 94, 2.0f, ramp::Dark);
    bool lit = id == 26 ? true : (t == 0);
    Ball(c, 48, 18, 8, 6, lit ? ramp::Hot : ramp::Red);
    if (lit) Disc(c, 46, 16, 2, kWhite);
    if (id == 26 && t == 1) {  // the warning light flares
        Oval(c, 48, 18, 11, 9, kCream);
        Ball(c, 48, 18, 8, 6, ramp::Yellow);
    }
    EnemyEyes(c, 38, 42, 58, 42, 6, id);
    if (id == 26) {
        Line(c, 38, 62, 58, 62, kInk, 3);
        for (int i = 0; i < 4; ++i) Line(c, 41 + i * 5.0f, 60, 41 + i * 5.0f, 64, kWhite, 1.5f);
    }
}

PERMOKA_ENEMY(Volcano) {
    // A walking volcano; it rumbles and spits lava when it erupts.
    float step = (t % 2) ? 2.0f : -2.0f;
    Stick(c, 12, 28, 11 + step, 33, 2.2f, ramp::Orange);
    Stick(c, 24, 28, 25 - step, 33, 2.2f, ramp::Orange);
    float shake = id == 26 ? ((t % 2) ? 1.0f : -1.0f) : 0.0f;
    Poly(c, {{2 + shake, 31}, {12 + shake, 10}, {24 + shake, 10}, {34 + shake, 31}}, ramp::Dark);
    Line(c, 8 + shake, 24, 13 + shake, 14, kRed, 1.0f);
    Line(c, 28 + shake, 24, 23 + shake, 14, kRed, 1.0f);
    Mask lava(c.w, c.h);
    lava.Poly({{12 + shake, 10}, {24 + shake, 10}, {22 + shake, 16}, {19 + shake, 13}, {16 + shake, 18}, {14 + shake, 12}});
    Paint(c, lava, ramp::Fire, false);
    if (id == 26) {
        float h = 4.0f + t * 3.0f;
        Ball(c, 18 + shake, 9 - h * 0.5f, 4, h, ramp::Fire);
        Ball(c, 12 + shake, 5 - t, 2, 2, ramp::Fire);
        Ball(c, 25 + shake, 4 - t, 2, 2, ramp::Fire);
    }
    EnemyEyes(c, 15 + shake, 21, 22 + shake, 21, 2.3f, id);
}

PERMOKA_ENEMY(Phenix) {
    // A phoenix: a fiery bird beating its wings.
    const float w[3] = {40, 0, -35};
    Wing(c, {14, 18}, 15, 160 - w[t % 3], ramp::Red);
    Poly(c, {{8, 20}, {0, 14}, {2, 22}, {0, 28}}, ramp::Fire);
    Ball(c, 16, 20, 10, 7, ramp::Fire);
    Ball(c, 26, 14, 6.5f, 6, ramp::Fire);
    Poly(c, {{31, 13}, {36, 16}, {31, 17}}, ramp::Yellow);
    Poly(c, {{24, 8}, {22, 2}, {27, 6}, {29, 1}, {28, 9}}, ramp::Yellow);
    Wing(c, {18, 17}, 17, 150 - w[t % 3] * 1.1f, ramp::Orange);
    if (id == 8) XEye(c, 28, 13, 1.8f);
    else Eye(c, 28, 13, 2.2f, 0.8f, 0.1f, true);
}

PERMOKA_ENEMY(Frame) {
    // A flame wisp, flickering.
    Flames(c, 18, 33, 22, 30, t, ramp::Fire, ramp::Yellow);
    EnemyEyes(c, 16, 24, 22, 24, 2.2f, id);
}

PERMOKA_ENEMY(FireMan) {
    // A man of fire walking on stubby legs.
    const float legs[4] = {22, 0, -22, 0};
    float a = legs[t % 4] * kRad;
    Stick(c, 16, 26, 16 + std::sin(a) * 7, 26 + std::cos(a) * 7, 2.2f, ramp::Red);
    Stick(c, 21, 26, 21 - std::sin(a) * 7, 26 + std::cos(a) * 7, 2.2f, ramp::Red);
    Flames(c, 18, 29, 20, 27, t, ramp::Fire, ramp::Yellow);
    Stick(c, 18, 18, 27 + std::sin(a) * 3, 21, 1.8f, ramp::Fire);
    EnemyEyes(c, 17, 15, 23, 15, 2.2f, id);
    if (id != 8) Line(c, 18, 21, 24, 21, kInk, 1.2f);
}

PERMOKA_ENEMY(Frog) {
    // A fire-bellied frog: crouching, then leaping with its legs stretched.
    if (id == 26) {
        Stick(c, 12, 22, 3, 33, 2.4f, ramp::Green);
        Stick(c, 18, 24, 10, 34, 2.4f, ramp::Green);
        Ball(c, 19, 17, 11, 9, ramp::Green, 25);
        Mask belly(c.w, c.h);
        belly.Ellipse(21, 21, 7, 4.5f, 25);
        Paint(c, belly, ramp::Orange, false);
        Stick(c, 26, 20, 32, 26, 1.8f, ramp::Green);
        EnemyEyes(c, 22, 8, 28, 10, 2.6f, id);
        return;
    }
    float puff = (t % 2) ? 1.0f : 0.0f;
    Ball(c, 9, 29, 7, 5, ramp::Green);
    Ball(c, 19, 24, 12, 9 + puff, ramp::Green);
    Mask belly(c.w, c.h);
    belly.Ellipse(22, 28, 8, 4.5f + puff);
    Paint(c, belly, ramp::Orange, false);
    Ball(c, 26, 32, 4, 2, ramp::Green);
    Ball(c, 15, 14, 4.5f, 4.5f, ramp::Green);
    Ball(c, 25, 14, 4.5f, 4.5f, ramp::Green);
    EnemyEyes(c, 15, 13, 25, 13, 2.4f, id);
    Line(c, 21, 22, 30, 21, kInk, 1.0f);
}

PERMOKA_ENEMY(FireBomb) {
    // A falling fire bomb trailing flames upwards.
    Flames(c, 32, 30, 30, 30 + t * 2.0f, t, ramp::Fire, ramp::Yellow);
    Ball(c, 32, 40, 20, 20, ramp::Dark);
    Ball(c, 24, 32, 5, 4, ramp::Grey, 30, false);
    Mask band(c.w, c.h);
    band.Rect(22, 20, 20, 5);
    Paint(c, band, ramp::Red);
    EnemyEyes(c, 27, 42, 38, 42, 3.6f, id, 0.2f, 0.6f);
}

}  // namespace pic
