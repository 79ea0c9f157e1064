// Enemies of the sky stages (A: starry sky, B: dusk) and the placeholder set.
#include <cmath>

#include "pictures/enemies.h"

namespace pic {

namespace {
constexpr float kRad = 3.14159265f / 180.0f;

std::vector<V2> Turn(std::vector<V2> pts, V2 pivot, float deg) {
    for (auto& p : pts) p = Rot(p, pivot, deg);
    return pts;
}

// A rocket around (18, 18) pointing at deg (0 right, -90 down).
void Rocket(Canvas& c, int id, int t, float deg, const Ramp& body, const Ramp& trim) {
    V2 o{18, 18};
    auto P = [&](float x, float y) { return Rot({x, y}, o, deg); };
    // Exhaust flame flickers behind.
    float fl = 3.0f + float((t * 5) % 3) * 1.5f;
    V2 f = P(8 - fl, 18);
    Ball(c, f.x, f.y, fl, 3.2f, ramp::Fire, deg);
    V2 f2 = P(8 - fl * 0.6f, 18);
    Oval(c, f2.x, f2.y, fl * 0.5f, 1.5f, kCream, deg);
    Poly(c, Turn({{10, 12}, {6, 6}, {6, 13}, {13, 16}}, o, deg), trim);
    Poly(c, Turn({{10, 24}, {6, 30}, {6, 23}, {13, 20}}, o, deg), trim);
    V2 a = P(11, 18), b = P(25, 18);
    Stick(c, a.x, a.y, b.x, b.y, 6.5f, body);
    Poly(c, Turn({{25, 11.8f}, {34, 18}, {25, 24.2f}}, o, deg), trim);
    V2 w = P(20, 18);
    Disc(c, w.x, w.y, 4.6f, kInk);
    Disc(c, w.x, w.y, 3.6f, kSteel);
    // The pilot's angry eye in the porthole.
    V2 d = Rot({1, 0}, {0, 0}, deg);
    if (id == 8) XEye(c, w.x, w.y, 2.2f);
    else Eye(c, w.x, w.y, 2.2f, d.x * 0.8f, d.y * 0.8f, true);
}

// Flame tongues trailing down-left behind a meteor climbing to the right.
void MeteorTail(Canvas& c, int t) {
    const float len[3][3] = {{16, 12, 9}, {13, 16, 11}, {11, 13, 15}};
    Mask outer(c.w, c.h), inner(c.w, c.h);
    for (int i = 0; i < 3; ++i) {
        float y = 13.0f + i * 6.0f, L = len[t % 3][i];
        V2 tip = Rot({20 - L - 6, y + 1}, {20, y}, 9);
        outer.Poly({{20, y - 4}, tip, {20, y + 4}});
        inner.Poly({{20, y - 2}, Rot({20 - L * 0.6f - 4, y + 1}, {20, y}, 9), {20, y + 2}});
    }
    Paint(c, outer, ramp::Fire);
    Fill(c, inner, kCream);
}

// A paper dart pointing at deg.
void Dart(Canvas& c, int id, int t, float deg, const Ramp& r) {
    V2 o{18, 18};
    float flut = (t % 2) ? 1.0f : 0.0f;
    Poly(c, Turn({{34, 18}, {4, 8 - flut}, {10, 18}}, o, deg), ramp::White);
    Poly(c, Turn({{34, 18}, {10, 18}, {2, 27 + flut}}, o, deg), r);
    Poly(c, Turn({{30, 18}, {12, 18}, {10, 23}}, o, deg), ramp::Dark);
    V2 e = Rot({22, 15}, o, deg);
    V2 d = Rot({1, 0}, {0, 0}, deg);
    if (id == 8) XEye(c, e.x, e.y, 2.0f);
    else Eye(c, e.x, e.y, 2.4f, d.x, d.y, true);
}
}  // namespace

PERMOKA_ENEMY(Placeholder) {
    Ball(c, 18, 19 - t, 14, 13, ramp::Red);
    EnemyEyes(c, 16, 16 - t, 24, 16 - t, 3.2f, id);
}

PERMOKA_ENEMY(SpinnerN) {
    // A toy spinning top: its stripes travel round as it spins.
    Stick(c, 18, 3, 18, 9, 2.0f, ramp::Grey);
    Mask cone(c.w, c.h);
    cone.Poly({{4, 16}, {32, 16}, {19, 34}, {17, 34}});
    Paint(c, cone, ramp::Yellow);
    for (int i = 0; i < 4; ++i) {
        float x = 4 + std::fmod(i * 7.0f + t * 1.75f, 28.0f);
        Mask band(c.w, c.h);
        band.Poly({{x, 16}, {x + 3.5f, 16}, {18.6f, 33}, {17.4f, 33}});
        band.Intersect(cone);
        Fill(c, band, kRed);
    }
    Ball(c, 18, 14, 15, 7.5f, ramp::Red);
    for (int i = 0; i < 3; ++i) {
        float x = 6 + std::fmod(i * 9.0f + t * 2.25f, 27.0f);
        Line(c, x, 11, x + 1, 19, kRose, 1.5f);
    }
    EnemyEyes(c, 15, 14, 23, 14, 2.6f, id);
}

PERMOKA_ENEMY(PodN) {
    // A big seed pod: closed while it drops, splitting open once it lands.
    const float wob = (t % 2) ? 1.5f : -1.5f;
    if (id == 26) {
        // Split along its seam, the two halves hinged at the bottom, the angry seed inside.
        float open = 12.0f + 5.0f * t;
        Ball(c, 64, 78, 26, 30, ramp::Yellow);
        for (int i = 0; i < 5; ++i) Ball(c, 46 + i * 9.0f, 104 - (i % 2) * 6.0f, 4, 5, ramp::Orange);
        Ball(c, 64, 70, 13, 13, ramp::Red);
        Eye(c, 64, 70, 7, 0.5f, 0.2f, true);
        for (float side : {-1.0f, 1.0f}) {
            std::vector<V2> shell, inner;
            for (int i = 0; i <= 24; ++i) {
                float a = (-90 + 180.0f * i / 24) * kRad;
                shell.push_back({64 + side * std::cos(a) * 42, 72 + std::sin(a) * 52});
                inner.push_back({64 + side * std::cos(a) * 26, 74 + std::sin(a) * 40});
            }
            for (auto& p : shell) p = Rot(p, {64, 122}, -side * open);
            for (auto& p : inner) p = Rot(p, {64, 122}, -side * open);
            Poly(c, shell, ramp::Green);
            Poly(c, inner, Ramp{kGreen, kLime, kCream, kCream}, false);
        }
        Stick(c, 64, 40, 64, 22, 3, ramp::Olive);
        Ball(c, 72, 20, 10, 4.5f, ramp::Green, 25);
        return;
    }
    Stick(c, 64, 30, 62 + wob, 10, 3, ramp::Olive);
    Ball(c, 74 + wob, 12, 11, 5, ramp::Green, 25);
    Ball(c, 64, 72, 42, 52, ramp::Green, wob);
    for (int i = -2; i <= 2; ++i) {
        float x = 64 + i * 15.0f;
        Line(c, x + wob, 26 + std::abs(i) * 4.0f, x * 0.9f + 6.4f, 118 - std::abs(i) * 4.0f, kForest, 2.0f);
    }
    Ball(c, 64, 24, 12, 6, ramp::Olive);
    EnemyEyes(c, 50, 66, 78, 66, 8, id, 0.4f, 0.3f);
    if (id != 8) Line(c, 54, 86, 74, 86, kInk, 2.5f);
}

PERMOKA_ENEMY(EscaperN) {
    // A one-eyed green alien with wobbly antennae; it backs off when you come close.
    const bool scared = id == 26;
    float bob = (t % 2) ? -1.0f : 0.0f;
    float sway = (t % 4 == 1) ? 2.0f : (t % 4 == 3) ? -2.0f : 0.0f;
    Stick(c, 15, 10 + bob, 11 + sway, 3, 1.0f, ramp::Green);
    Stick(c, 21, 10 + bob, 25 + sway, 3, 1.0f, ramp::Green);
    Ball(c, 11 + sway, 3.5f, 2.2f, 2.2f, ramp::Pink);
    Ball(c, 25 + sway, 3.5f, 2.2f, 2.2f, ramp::Pink);
    for (int i = 0; i < 3; ++i) {
        float x = 10 + i * 8.0f, k = ((t + i) % 2) ? 2.0f : -2.0f;
        Stick(c, x, 26 + bob, x + k - (scared ? 3 : 0), 33, 1.8f, ramp::Green);
    }
    Ball(c, 18, 18 + bob, 13, 11, ramp::Green);
    float er = scared ? 6.0f : 5.0f;
    if (id == 8) XEye(c, 20, 17 + bob, 4);
    else {
        Oval(c, 20, 17 + bob, er + 1, er + 1, kInk);
        Oval(c, 20, 17 + bob, er, er, kWhite);
        Oval(c, 20 + (scared ? -1.5f : 2.0f), 17 + bob, 2.4f, 2.8f, kRed);
        Disc(c, 20 + (scared ? -1.5f : 2.0f), 17 + bob, 1.2f, kInk);
        if (!scared) Line(c, 13, 10 + bob, 27, 13 + bob, kInk, 2.0f);
    }
    if (scared) {
        Ball(c, 31, 9 + bob, 2, 3, ramp::Cyan);
        Line(c, 16, 25 + bob, 24, 25 + bob, kInk, 1.5f);
    }
}

PERMOKA_ENEMY(HachiN) {
    // A bee seen from above, heading right. The game turns it along its flight
    // through every angle, so it is drawn the same on both sides of its middle
    // line and never reads upside down: the upper half is drawn, then mirrored.
    const float flap = t % 2 ? 1.0f : 0.0f;
    Poly(c, {{4, 15.5f}, {0.5f, 18}, {4, 18}}, ramp::Dark);  // the sting
    Mask body(c.w, c.h);
    body.Ellipse(12, 18, 9.5f, 7.5f);
    Paint(c, body, ramp::Yellow);
    for (int i = 0; i < 3; ++i) {
        Mask s(c.w, c.h);
        s.Rect(5.5f + i * 5.0f, 8, 2.5f, 20);
        s.Intersect(body);
        Fill(c, s, kInk);
    }
    Ball(c, 21.5f, 18, 5.5f, 6, ramp::Olive);
    Ball(c, 28.5f, 18, 5.5f, 7, ramp::Orange);
    // Wings: swept back, then spread; the fore wing over the hind one.
    Ball(c, 14 - flap, 9 + flap, 6.5f, 3.2f, ramp::Cyan, 35 - flap * 25);
    Ball(c, 20 + flap, 7.5f - flap, 7.5f, 3.6f, ramp::White, 70 - flap * 30);
    Stick(c, 31, 14, 34.5f, 9, 0.7f, ramp::Dark);
    Disc(c, 34.5f, 8.8f, 1.4f, kInk);
    if (id == 8) XEye(c, 30, 14.5f, 1.6f);
    else Eye(c, 30, 14.8f, 1.9f, 0.8f, 0.0f, true);
    MirrorTopToBottom(c);
}

PERMOKA_ENEMY(RocketN) { Rocket(c, id, t, 0, ramp::White, ramp::Red); }
PERMOKA_ENEMY(RocketV) { Rocket(c, id, t, -90, ramp::Grey, ramp::Purple); }

PERMOKA_ENEMY(FreqN) {
    // A little saucer whose rim lights chase round.
    Ball(c, 18, 14, 8.5f, 8, ramp::Cyan);
    EnemyEyes(c, 16, 14, 22, 14, 2.3f, id);
    Ball(c, 18, 21, 16.5f, 6, ramp::Grey);
    for (int i = 0; i < 4; ++i) {
        bool on = (i + t) % 3 == 0;
        Disc(c, 6 + i * 8.0f, 22, 2.0f, kInk);
        Disc(c, 6 + i * 8.0f, 22, 1.3f, on ? kYellow : kRed);
    }
    Ball(c, 18, 28, 6, 2.5f, ramp::Fire);
}

PERMOKA_ENEMY(FreqV) {
    // A sky jellyfish drifting with a waving fringe.
    for (int i = 0; i < 4; ++i) {
        float x = 8 + i * 6.5f;
        float w = std::sin((t * 90 + i * 70) * kRad) * 2.5f;
        Line(c, x, 20, x + w, 27, kPurple, 2.0f);
        Line(c, x + w, 27, x - w * 0.5f, 34, kPink, 2.0f);
    }
    Mask bell(c.w, c.h);
    bell.Ellipse(18, 16, 15, 13).Rect(0, 21, 36, 20, true);
    Paint(c, bell, ramp::Pink);
    Ball(c, 12, 10, 3, 2, ramp::White, 30, false);
    EnemyEyes(c, 14, 15, 22, 15, 2.4f, id, 0.3f, 0.4f);
}

PERMOKA_ENEMY(HoverN) {
    // A hover craft: thrusts along, then turns its jets downwards to sink.
    const bool down = id == 26;
    float fl = 3.0f + (t % 2) * 2.0f;
    if (down) {
        Ball(c, 10, 28 + fl * 0.5f, 2.8f, fl, ramp::Fire);
        Ball(c, 26, 28 + fl * 0.5f, 2.8f, fl, ramp::Fire);
    } else {
        Ball(c, 4 - fl * 0.3f, 22, fl, 2.6f, ramp::Fire);
    }
    Poly(c, {{3, 18}, {33, 20}, {30, 27}, {6, 27}}, ramp::Orange);
    Line(c, 6, 23, 31, 23.5f, kBrown, 1.0f);
    Stick(c, 8, 28, 28, 28, 1.8f, ramp::Dark);
    Mask dome(c.w, c.h);
    dome.Ellipse(19, 18, 9, 9).Rect(0, 18.5f, 36, 20, true);
    Paint(c, dome, ramp::Cyan);
    EnemyEyes(c, 17, 14, 23, 14, 2.2f, id, 0.6f, down ? 0.8f : 0.1f);
}

PERMOKA_ENEMY(CarN) {
    // A little car with an angry windscreen face; the wheels turn.
    Poly(c, {{2, 25}, {4, 16}, {12, 15}, {16, 8}, {28, 8}, {33, 16}, {34, 25}}, ramp::Red);
    Mask glass(c.w, c.h);
    glass.Poly({{17, 10}, {27, 10}, {31, 16}, {15, 16}});
    Paint(c, glass, ramp::Cyan, false);
    EnemyEyes(c, 21, 13, 27, 13, 2.0f, id, 0.8f, 0.2f);
    Disc(c, 33, 19, 1.5f, kYellow);
    for (float wx : {9.0f, 27.0f}) {
        Ball(c, wx, 27, 6, 6, ramp::Dark);
        Disc(c, wx, 27, 2.5f, kGreyLight);
        float a = t * 45.0f * kRad;
        Line(c, wx - 4.5f * std::cos(a), 27 - 4.5f * std::sin(a), wx + 4.5f * std::cos(a), 27 + 4.5f * std::sin(a), kGrey, 1.2f);
        Line(c, wx + 4.5f * std::sin(a), 27 - 4.5f * std::cos(a), wx - 4.5f * std::sin(a), 27 + 4.5f * std::cos(a), kGrey, 1.2f);
        Disc(c, wx, 27, 1.2f, kInk);
    }
}

PERMOKA_ENEMY(FallN) {
    // A small bomber blimp with a hatch under its belly.
    Poly(c, {{5, 11}, {1, 5}, {4, 5}, {9, 11}}, ramp::Purple);
    Poly(c, {{5, 23}, {1, 29}, {4, 29}, {9, 23}}, ramp::Purple);
    Ball(c, 19, 17, 15, 9, ramp::Blue);
    Line(c, 6, 17, 33, 17, kIndigo, 1.0f);
    Mask gon(c.w, c.h);
    gon.Rect(13, 25, 12, 6);
    Paint(c, gon, ramp::Grey);
    Fill(c, Mask(c.w, c.h).Rect(17, 29, 4, 2), kInk);
    float p = (t % 2) ? 4.0f : 1.5f;
    Ball(c, 2.5f, 17, 1.5f, p, ramp::Grey);
    EnemyEyes(c, 25, 14, 30, 14, 2.3f, id);
}

PERMOKA_ENEMY(MeteoN) {
    // A rock meteor with a flickering tail behind it.
    MeteorTail(c, t);
    Ball(c, 21, 17, 11, 10.5f, ramp::Brown);
    Disc(c, 17, 21, 2.4f, kBrownDark);
    Disc(c, 25, 22, 1.6f, kBrownDark);
    Disc(c, 15, 13, 1.4f, kBrownDark);
    EnemyEyes(c, 21, 15, 27, 15, 2.4f, id);
}

PERMOKA_ENEMY(MeteoFN) {
    // A burning meteor with a mouth: it glows before it spits a bullet.
    MeteorTail(c, t);
    Ball(c, 21, 17, 11, 10.5f, id == 26 && t ? ramp::Yellow : ramp::Fire);
    Ball(c, 20, 17, 7, 6.5f, ramp::Red, 0, false);
    EnemyEyes(c, 20, 13, 27, 13, 2.4f, id);
    if (id == 27) {
        Oval(c, 26, 21, 4, 4, kInk);
        Oval(c, 26, 21, 2.5f, 2.5f, t ? kCream : kYellow);
    } else if (id == 26) {
        Oval(c, 26, 21, 3, 2.4f, kInk);
        Oval(c, 26, 21, 1.6f, 1.3f, kYellow);
    } else {
        Line(c, 22, 21, 29, 21, kInk, 1.5f);
    }
}

PERMOKA_ENEMY(VertDN) { Dart(c, id, t, id == 26 ? -90.0f : 0.0f, ramp::Blue); }
PERMOKA_ENEMY(VertUN) { Dart(c, id, t, id == 26 ? 90.0f : 0.0f, ramp::Orange); }

}  // namespace pic
